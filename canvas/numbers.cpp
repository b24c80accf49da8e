// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/numbers.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace canvas {

namespace {

// A non-negative integer in base 10^9, least significant limb first: just enough arithmetic to
// write a double's exact value in decimal.
class Decimal {
  public:
    // The do-while stores one limb even for zero, so limbs_ is not empty and digits() can read its
    // back.
    explicit Decimal(std::uint64_t value) {
        do {
            limbs_.push_back(static_cast<std::uint32_t>(value % kBase));
            value /= kBase;
        } while (value != 0);
    }

    // Multiplies by factor^count, factor^chunk at a time; factor^chunk stays below 2^32 so that a
    // limb times it fits in 64 bits.
    void multiplyByPower(std::uint32_t factor, int count) {
        // 2^31 = 2147483648 and 5^13 = 1220703125 both fit, while 5^14 = 6103515625 would not. The
        // 13 is chosen for 5, so a larger factor needs its own chunk.
        const int chunk = factor == 2 ? 31 : 13;
        while (count > 0) {
            const int n = count < chunk ? count : chunk;
            std::uint64_t multiplier = 1;
            for (int i = 0; i < n; ++i) multiplier *= factor;
            multiply(multiplier);
            count -= n;
        }
    }

    std::string digits() const {
        std::string out = std::to_string(limbs_.back());
        // The top limb goes out bare and each lower one is padded to nine digits: limbs {5, 1}
        // read "1000000005". The index starts one below the top and stops before it can wrap, so a
        // single limb skips the loop.
        for (std::size_t i = limbs_.size() - 1; i-- > 0;) {
            const std::string limb = std::to_string(limbs_[i]);
            out.append(kLimbDigits - limb.size(), '0');
            out += limb;
        }
        return out;
    }

  private:
    static constexpr std::uint64_t kBase = 1000000000;
    static constexpr std::size_t kLimbDigits = 9;

    void multiply(std::uint64_t multiplier) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = limb * multiplier + carry;
            limb = static_cast<std::uint32_t>(product % kBase);
            carry = product / kBase;
        }
        // The final carry can exceed one limb: 2147483647 is appended as 147483647, then 2.
        while (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
            carry /= kBase;
        }
    }

    std::vector<std::uint32_t> limbs_;
};

}  // namespace

// Expands the double to its full decimal digits and cuts once, so no floating-point step adds an
// error of its own. Callers must keep zero out: it would come back with exponent -53.
SignificantDigits significantDigits15(double magnitude) {
    constexpr std::size_t kDigits = 15;
    constexpr int kMantissaBits = 53;
    // magnitude = mantissa x 2^binaryExponent exactly.
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    // frexp gives a fraction in [0.5, 1) and a double holds at most 53 significant bits, so the
    // scaled value is a whole number and the cast loses nothing.
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, kMantissaBits));
    const int binaryExponent = exponent - kMantissaBits;
    // magnitude = exact x 10^decimalExponent, with exact an integer.
    Decimal exact(mantissa);
    int decimalExponent = 0;
    if (binaryExponent >= 0) {
        exact.multiplyByPower(2, binaryExponent);
    } else {
        // m / 2^k = m x 5^k / 10^k
        exact.multiplyByPower(5, -binaryExponent);
        decimalExponent = binaryExponent;
    }
    std::string all = exact.digits();
    SignificantDigits out;
    // For 0.5 the mantissa is 2^52 and the power of two -53; 2^52 x 5^53 has 53 digits, so the
    // exponent is 53 - 53 - 1 = -1.
    out.exponent = static_cast<int>(all.size()) + decimalExponent - 1;
    if (all.size() <= kDigits) {
        all.resize(kDigits, '0');
        out.digits = all;
        return out;
    }
    // Half to even on the exact value, as printf and to_chars round in the default mode.
    const char next = all[kDigits];
    const bool beyondHalf = all.find_first_not_of('0', kDigits + 1) != std::string::npos;
    const bool odd = (all[kDigits - 1] - '0') % 2 == 1;
    // A tie looks at the fifteenth digit: 1000000000000005 keeps its even 0, while
    // 1000000000000015 goes up to end in 2.
    const bool up = next > '5' || (next == '5' && (beyondHalf || odd));
    all.resize(kDigits);
    if (up) {
        std::size_t i = kDigits;
        while (i > 0 && all[i - 1] == '9') all[--i] = '0';
        // All fifteen digits were nines and are now zeros: a 1 goes in front, the last zero drops
        // off, and the value gains a power of ten.
        if (i == 0) {
            all.insert(all.begin(), '1');
            all.resize(kDigits);
            ++out.exponent;
        } else {
            ++all[i - 1];
        }
    }
    out.digits = all;
    return out;
}

namespace {

NumberLocale& currentLocale() {
    static NumberLocale locale;
    return locale;
}

// Asked once, for the first text that needs the locale, then dropped.
NumberLocale (*&pendingSource())() {
    // Handed out by reference, so callers set and clear the pointer through the call; null means
    // there is nothing to ask.
    static NumberLocale (*source)() = nullptr;
    return source;
}

// The magnitude of a finite value as 15 significant decimal digits and the number of digits
// before the decimal point (zero or negative for magnitudes below 1). Locale-independent.
struct Decimal15 {
    std::string digits;
    // 4 for 1234.5, 0 for 0.5 and -1 for 0.05.
    int integerDigits = 0;
    bool zero = true;
};

// The sign is dropped here, so callers take it from the value itself. Infinities and NaN come back
// as zero.
Decimal15 toDecimal15(double value) {
    Decimal15 d;
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0 || !std::isfinite(magnitude)) {
        d.digits.assign(1, '0');
        d.integerDigits = 1;
        return d;
    }
    const SignificantDigits s = significantDigits15(magnitude);
    d.digits = s.digits;
    d.integerDigits = s.exponent + 1;
    d.zero = false;
    return d;
}

// All digits of the number in fixed notation, with the count of integer digits (at least 0).
struct FixedDigits {
    std::string digits;
    std::size_t integerDigits = 0;
};

// Keeps digits at least integerDigits long, so callers can split it there: 0.05 becomes "05..."
// with no integer digits, and 1e20 is padded from 15 digits to 21.
FixedDigits toFixedDigits(const Decimal15& d) {
    FixedDigits f;
    if (d.integerDigits <= 0) {
        f.digits = std::string(static_cast<std::size_t>(-d.integerDigits), '0') + d.digits;
        f.integerDigits = 0;
    } else {
        f.digits = d.digits;
        f.integerDigits = static_cast<std::size_t>(d.integerDigits);
        if (f.digits.size() < f.integerDigits) f.digits.resize(f.integerDigits, '0');
    }
    return f;
}

std::string stripLeadingZeros(const std::string& integerPart) {
    const auto first = integerPart.find_first_not_of('0');
    // An empty integer part, from a magnitude below 1, also ends up as "0".
    return first == std::string::npos ? "0" : integerPart.substr(first);
}

std::string grouped(const std::string& integerPart, const std::string& separator) {
    std::string out;
    const std::size_t n = integerPart.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A separator goes in where the digits left are a multiple of three: "1234567" breaks
        // before the 2 and the 5. The test on i keeps "123" from starting with one.
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += integerPart[i];
    }
    return out;
}

}  // namespace

const NumberLocale& numberLocale() {
    if (NumberLocale(*source)() = pendingSource()) {
        // Cleared before the call, so a source that itself asks for the locale gets the current
        // one instead of recursing.
        pendingSource() = nullptr;
        currentLocale() = source();
    }
    return currentLocale();
}

void setNumberLocale(NumberLocale locale) {
    // A source still waiting would otherwise replace this locale at the next numberLocale().
    pendingSource() = nullptr;
    currentLocale() = std::move(locale);
}

void setNumberLocaleSource(NumberLocale (*source)()) {
    pendingSource() = source;
}

std::string textOfInteger(long long value) {
    return std::to_string(value);
}

// Rounding to 15 digits hides binary noise: 0.1 + 0.2 gives "0.3". There is no exponent form, so
// 1e20 is written out in full.
std::string textOfDouble(double value, const NumberLocale& locale) {
    const Decimal15 d = toDecimal15(value);
    if (d.zero) return "0";
    FixedDigits f = toFixedDigits(d);
    std::string integerPart = stripLeadingZeros(f.digits.substr(0, f.integerDigits));
    std::string fraction = f.digits.substr(f.integerDigits);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string out = value < 0 ? "-" : "";
    out += integerPart;
    if (!fraction.empty()) out += locale.decimalSeparator + fraction;
    return out;
}

// Rounds twice on purpose of the pattern: 1.005 is stored slightly below that, becomes
// 1.00500000000000 at 15 digits, and so shows as "1.01" with two decimals. `decimals` must not be
// negative, as it is cast to an unsigned count.
std::string formatFixed(double value, int decimals, const NumberLocale& locale) {
    const Decimal15 d = toDecimal15(value);
    FixedDigits f = toFixedDigits(d);
    const std::size_t keep = f.integerDigits + static_cast<std::size_t>(decimals);
    // Makes sure the digit that decides the rounding exists, even when the number has fewer digits
    // than asked for.
    if (f.digits.size() < keep + 1) f.digits.resize(keep + 1, '0');
    const bool roundUp = f.digits[keep] >= '5';
    f.digits.resize(keep);
    if (roundUp) {
        std::size_t i = keep;
        bool carry = true;
        while (carry && i > 0) {
            --i;
            if (f.digits[i] == '9') {
                f.digits[i] = '0';
            } else {
                ++f.digits[i];
                carry = false;
            }
        }
        // The carry ran past the first digit: 9.996 to two decimals turns "999" into "000", then
        // "1000" with two integer digits, shown as "10.00".
        if (carry) {
            f.digits.insert(f.digits.begin(), '1');
            ++f.integerDigits;
        }
    }
    const std::string integerPart = stripLeadingZeros(f.digits.substr(0, f.integerDigits));
    const std::string fraction = f.digits.substr(f.integerDigits);
    // Tested after rounding, because -0.004 only becomes zero once cut to two decimals.
    const bool showsZero = f.digits.find_first_not_of('0') == std::string::npos;
    std::string out = (value < 0 && !showsZero) ? "-" : "";
    out += grouped(integerPart, locale.groupSeparator);
    if (decimals > 0) out += locale.decimalSeparator + fraction;
    return out;
}

}  // namespace canvas
