// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers as the screens show them: display texts in the user's locale.
#pragma once

#include <string>

namespace canvas {

// The separators that numbers shown to the student use.
struct NumberLocale {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
};

// The locale every display text uses; the binding sets it from the user's locale at start.
const NumberLocale& numberLocale();
void setNumberLocale(NumberLocale locale);
// Or where it comes from, asked the first time a text needs it: a browser takes milliseconds to
// start its number library, which the title screen, showing no number, need not wait for.
void setNumberLocaleSource(NumberLocale (*source)());

// A positive finite value rounded to 15 significant decimal digits, half to even on its exact
// binary value: digits "d1d2...d15" stand for d1.d2...d15 x 10^exponent. The same on every
// platform, whatever its C library and locale.
struct SignificantDigits {
    std::string digits;
    int exponent = 0;
};
SignificantDigits significantDigits15(double magnitude);

// Decimal digits, a leading "-" when negative, no group separators.
std::string textOfInteger(long long value);

// 15 significant digits, trailing zeros and a bare separator dropped, no group separators.
std::string textOfDouble(double value, const NumberLocale& locale = numberLocale());

// The patterns "#,##0.00" (decimals 2) and "#,##0.000" (decimals 3): 15 significant digits
// first, then the decimal digits rounded half away from zero, groups of three. A value that
// shows as zero carries no minus sign.
std::string formatFixed(double value, int decimals, const NumberLocale& locale = numberLocale());

inline std::string format2(double value) {
    return formatFixed(value, 2);
}
inline std::string format3(double value) {
    return formatFixed(value, 3);
}

}  // namespace canvas
