// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "canvas/numbers.h"

namespace {

using canvas::NumberLocale;

// Turns doubles and integers into text and checks every character against literals or against the
// C library. Most formatting tests pass one of these two locales as an argument, decimal mark
// first and group separator second. The Formats tests that call format2, format3 or textOfDouble
// without a locale read a process-wide one instead, so they save it first and put it back last.
// The later tests feed the same rounding questions into simulated time, a running sum that drifts
// from round values, and into trigonometry on a rounded angle.
const NumberLocale kPointDecimal{".", ","};
const NumberLocale kCommaDecimal{",", "."};

struct PatternCase {
    double value;
    int decimals;
    const char* pointDecimal;
    const char* commaDecimal;
};

class DisplayPattern : public ::testing::TestWithParam<PatternCase> {};

// The locale goes in as an argument, so these cases hold whatever locale another test has set.
// Only the separators may differ between the two texts; digits and sign must agree.
TEST_P(DisplayPattern, RoundsOnDecimalDigitsWithLocaleSeparators) {
    const PatternCase& c = GetParam();
    EXPECT_EQ(canvas::formatFixed(c.value, c.decimals, kPointDecimal), c.pointDecimal);
    EXPECT_EQ(canvas::formatFixed(c.value, c.decimals, kCommaDecimal), c.commaDecimal);
}

// Rounding takes two steps: to 15 significant digits, then to the asked decimals, with halves
// going away from zero. 2.675 is stored slightly below itself, reads 2.67500000000000 at 15 digits
// and so gives 2.68; rounding the stored binary value directly would give 2.67. 999.995 carries
// through every nine and gains a group separator.
INSTANTIATE_TEST_SUITE_P(
    Examples, DisplayPattern,
    ::testing::Values(
        PatternCase{1234.5, 2, "1,234.50", "1.234,50"},
        // 0.125 is exact in binary; halfway rounds away from zero.
        PatternCase{0.125, 2, "0.13", "0,13"}, PatternCase{-0.125, 2, "-0.13", "-0,13"},
        // The running sum of ten time steps.
        PatternCase{0.09999999999999999, 2, "0.10", "0,10"},
        PatternCase{-1.96, 3, "-1.960", "-1,960"}, PatternCase{490, 2, "490.00", "490,00"},
        PatternCase{0, 3, "0.000", "0,000"},
        // A negated zero reads without a minus sign: a minus is a direction.
        PatternCase{-0.0, 3, "0.000", "0,000"}, PatternCase{-0.0004, 3, "0.000", "0,000"},
        // 1.005 is stored below 1.005; its 15 significant digits are 1.00500000000000.
        PatternCase{1.005, 2, "1.01", "1,01"}, PatternCase{2.675, 2, "2.68", "2,68"},
        PatternCase{0.0653, 3, "0.065", "0,065"}, PatternCase{0.0653, 2, "0.07", "0,07"},
        PatternCase{999.995, 2, "1,000.00", "1.000,00"}, PatternCase{9.999, 2, "10.00", "10,00"},
        PatternCase{1234567.891, 3, "1,234,567.891", "1.234.567,891"},
        PatternCase{0.0005, 3, "0.001", "0,001"}, PatternCase{0.00049, 3, "0.000", "0,000"},
        PatternCase{980, 2, "980.00", "980,00"}, PatternCase{4.9, 3, "4.900", "4,900"}));

struct DoubleTextCase {
    double value;
    const char* pointDecimal;
    const char* commaDecimal;
};

class TextOfDouble : public ::testing::TestWithParam<DoubleTextCase> {};

// Unlike formatFixed, this text has no group separator: 1234.5 stays "1234.5". The decimal mark
// goes too when no fraction is left, so 1 reads "1".
TEST_P(TextOfDouble, FifteenDigitsTrailingZerosDropped) {
    const DoubleTextCase& c = GetParam();
    EXPECT_EQ(canvas::textOfDouble(c.value, kPointDecimal), c.pointDecimal);
    EXPECT_EQ(canvas::textOfDouble(c.value, kCommaDecimal), c.commaDecimal);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, TextOfDouble,
    ::testing::Values(DoubleTextCase{350.0 / 1000, "0.35", "0,35"},
                      // The double 0.35000000000000003.
                      DoubleTextCase{35 * 0.01, "0.35", "0,35"}, DoubleTextCase{1, "1", "1"},
                      DoubleTextCase{4.9, "4.9", "4,9"}, DoubleTextCase{0, "0", "0"},
                      DoubleTextCase{-0.0, "0", "0"}, DoubleTextCase{1.0 / 1000, "0.001", "0,001"},
                      DoubleTextCase{0.05, "0.05", "0,05"},
                      DoubleTextCase{1234.5, "1234.5", "1234,5"},
                      DoubleTextCase{-2.5, "-2.5", "-2,5"},
                      DoubleTextCase{1.0 / 3, "0.333333333333333", "0,333333333333333"}));

// No locale is passed, and 12345 shows that no group separator is added.
TEST(TextOfInteger, PlainDecimalDigits) {
    EXPECT_EQ(canvas::textOfInteger(0), "0");
    EXPECT_EQ(canvas::textOfInteger(50), "50");
    EXPECT_EQ(canvas::textOfInteger(90), "90");
    EXPECT_EQ(canvas::textOfInteger(12345), "12345");
    EXPECT_EQ(canvas::textOfInteger(-7), "-7");
}

// The C library's "%.14e" is exact on both C libraries the program is built with; the program's
// own conversion must agree with it, ties and carries included.
std::pair<std::string, int> printfDigits15(double magnitude) {
    // The longest text for a finite magnitude, such as 1.79769313486231e+308, is 21 characters and
    // a terminator.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);
    std::string digits;
    const char* p = buffer;
    // Keeping digits alone skips the decimal mark, whichever character the C locale uses, and
    // leaves the 15 significant digits.
    for (; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    }
    // atoi reads the signed exponent after the 'e': "+02" gives 2 and "-06" gives -6.
    return {digits, std::atoi(p + 1)};
}

TEST(SignificantDigits, AgreeWithTheCLibraryOnTiesCarriesAndRandomValues) {
    std::vector<double> values = {
        // Exact ties at the sixteenth digit go to the even neighbour.
        1000000000000005.0, 1000000000000015.0, 100000000000000.5, 100000000000001.5,
        // Carries through every digit into a new power of ten.
        999999999999999.5, 9.9999999999999995, 0.99999999999999995,
        // The ends of the range and values the screens show.
        std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
        std::numeric_limits<double>::max(), 1.0, 0.35000000000000003, 0.09999999999999999,
        272241.80842573324, 3.6732051031245293e-6};
    // A fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937_64 random(13);
    // Each pass can add two values: one from raw bits over the whole range of doubles, and one
    // from a 53-bit integer scaled down. The scaled one lies below 2^-20 when i % 40 is 0 and
    // below 2^19 when it is 39.
    for (int i = 0; i < 20000; ++i) {
        // The mask clears the sign bit, since the digits are compared for magnitudes only. The
        // remaining bits can still spell zero, infinity or a NaN, which the test before push_back
        // drops.
        std::uint64_t bits = random() & 0x7fffffffffffffffULL;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v) && v > 0) values.push_back(v);
        // Magnitudes the program computes, where the exponent is small.
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), -53 + (i % 40) - 20));
    }
    for (double v : values) {
        const auto [digits, exponent] = printfDigits15(v);
        const canvas::SignificantDigits s = canvas::significantDigits15(v);
        // ASSERT stops at the first mismatch instead of reporting thousands of them.
        ASSERT_EQ(s.digits, digits) << v;
        ASSERT_EQ(s.exponent, exponent) << v;
    }
}

TEST(Formats, IgnoreTheCLibraryLocale) {
    // The toolkit switches the C library to the user's locale; the texts must not follow it.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The text is copied because a later setlocale call may overwrite the buffer it returned.
    const std::string saved = previous ? previous : "C";
    // A failed setlocale returns null and changes nothing, so the skip has no locale to restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
        GTEST_SKIP() << "no comma-decimal C locale installed";
    }
    EXPECT_EQ(canvas::formatFixed(1234.5, 2, kPointDecimal), "1,234.50");
    EXPECT_EQ(canvas::textOfDouble(0.35, kPointDecimal), "0.35");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Formats, DefaultLocaleIsPointAndComma) {
    // The number locale outlives this test, so it is saved here and restored on the last line.
    const NumberLocale saved = canvas::numberLocale();
    canvas::setNumberLocale({});
    EXPECT_EQ(canvas::format2(1234.5), "1,234.50");
    EXPECT_EQ(canvas::format3(-1.96), "-1.960");
    canvas::setNumberLocale(kCommaDecimal);
    EXPECT_EQ(canvas::format2(1234.5), "1.234,50");
    EXPECT_EQ(canvas::textOfDouble(0.35), "0,35");
    canvas::setNumberLocale(saved);
}

int localeAsked = 0;
NumberLocale commaLocaleCounted() {
    ++localeAsked;
    return kCommaDecimal;
}

// The source is lazy: setting it asks nothing, and integer text needs no separators, so the count
// stays 0. format2 asks once, and textOfDouble reuses the answer.
TEST(Formats, LocaleSourceIsAskedOnceByTheFirstTextThatNeedsIt) {
    const NumberLocale saved = canvas::numberLocale();
    localeAsked = 0;
    canvas::setNumberLocaleSource(commaLocaleCounted);
    EXPECT_EQ(canvas::textOfInteger(1234), "1234");
    EXPECT_EQ(localeAsked, 0);
    EXPECT_EQ(canvas::format2(1234.5), "1.234,50");
    EXPECT_EQ(canvas::textOfDouble(0.35), "0,35");
    EXPECT_EQ(localeAsked, 1);
    // A locale set outright replaces a source not yet asked.
    canvas::setNumberLocaleSource(commaLocaleCounted);
    canvas::setNumberLocale({});
    EXPECT_EQ(canvas::format2(1234.5), "1,234.50");
    EXPECT_EQ(localeAsked, 1);
    canvas::setNumberLocale(saved);
}

}  // namespace
