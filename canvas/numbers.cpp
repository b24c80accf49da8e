// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "canvas/constants.h"

namespace canvas {

double degreesToRadians(double degrees) {
    return degrees * kPi / kDegreesPerHalfTurn;
}

bool isTenthTick(double simTimeS) {
    const double hundredths = simTimeS * 100;
    // nearbyint rounds half to even in the default rounding mode; without the rounding, tick 11
    // (10.999999999999998) would truncate to 10 and pass.
    const long long rounded = static_cast<long long>(std::nearbyint(hundredths));
    return rounded % 10 == 0;
}

namespace {

NumberLocale& currentLocale() {
    static NumberLocale locale;
    return locale;
}

// The magnitude of a finite value as 15 significant decimal digits and the number of digits
// before the decimal point (zero or negative for magnitudes below 1). Locale-independent.
struct Decimal15 {
    std::string digits;
    int integerDigits = 0;
    bool zero = true;
};

Decimal15 toDecimal15(double value) {
    Decimal15 d;
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0 || !std::isfinite(magnitude)) {
        d.digits.assign(1, '0');
        d.integerDigits = 1;
        return d;
    }
    std::array<char, 64> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude,
                                   std::chars_format::scientific, 14);
    // "d.dddddddddddddde+XX"
    const char* end = res.ptr;
    const char* p = buf.data();
    for (; p != end && *p != 'e'; ++p) {
        if (*p != '.') d.digits.push_back(*p);
    }
    d.integerDigits = (p != end ? std::atoi(p + 1) : 0) + 1;
    d.zero = false;
    return d;
}

// All digits of the number in fixed notation, with the count of integer digits (at least 0).
struct FixedDigits {
    std::string digits;
    std::size_t integerDigits = 0;
};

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
    return first == std::string::npos ? "0" : integerPart.substr(first);
}

std::string grouped(const std::string& integerPart, const std::string& separator) {
    std::string out;
    const std::size_t n = integerPart.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += integerPart[i];
    }
    return out;
}

}  // namespace

const NumberLocale& numberLocale() {
    return currentLocale();
}

void setNumberLocale(NumberLocale locale) {
    currentLocale() = std::move(locale);
}

std::string textOfInteger(long long value) {
    return std::to_string(value);
}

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

std::string formatFixed(double value, int decimals, const NumberLocale& locale) {
    const Decimal15 d = toDecimal15(value);
    FixedDigits f = toFixedDigits(d);
    const std::size_t keep = f.integerDigits + static_cast<std::size_t>(decimals);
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
        if (carry) {
            f.digits.insert(f.digits.begin(), '1');
            ++f.integerDigits;
        }
    }
    const std::string integerPart = stripLeadingZeros(f.digits.substr(0, f.integerDigits));
    const std::string fraction = f.digits.substr(f.integerDigits);
    const bool showsZero = f.digits.find_first_not_of('0') == std::string::npos;
    std::string out = (value < 0 && !showsZero) ? "-" : "";
    out += grouped(integerPart, locale.groupSeparator);
    if (decimals > 0) out += locale.decimalSeparator + fraction;
    return out;
}

}  // namespace canvas
