// SPDX-License-Identifier: GPL-3.0-or-later
#include "physics/trigonometry.h"

#include <gtest/gtest.h>

#include <cmath>


namespace {

// Names the function under test, so one table of cases can cover all three.
enum class Function { Sine, Cosine, Tangent };

// The default branch takes Tangent, so control returns a value on each path.
double evaluate(Function f, double x) {
    switch (f) {
        case Function::Sine:
            return canvas::sine(x);
        case Function::Cosine:
            return canvas::cosine(x);
        default:
            return canvas::tangent(x);
    }
}

struct NearestCase {
    Function function;
    double x;
    double nearest;  // the double nearest to the exact value, worked out to 200 bits
};

class NearestDouble : public ::testing::TestWithParam<NearestCase> {};

// The comparison is exact, so a result one ulp away fails. On failure x is printed in hexadecimal,
// which shows its exact bits.
TEST_P(NearestDouble, OfTheExactValue) {
    const NearestCase& c = GetParam();
    EXPECT_EQ(evaluate(c.function, c.x), c.nearest) << std::hexfloat << c.x;
}

// Traced for sine(3.1416): the reduction takes n = 2 quarter turns and leaves r = 3.1416 - pi,
// about 7.35e-6. Quadrant 2 negates the sine of r, giving about -7.35e-6. Nearly all leading
// digits cancel there, so a bit lost from pi/2 would show in the result.
INSTANTIATE_TEST_SUITE_P(
    Cases, NearestDouble,
    ::testing::Values(
        // Where the desktop's C library is one ulp off.
        NearestCase{Function::Sine, 0x1.feb763e840292p-5, 0x1.fe62b6ae243f9p-5},
        NearestCase{Function::Cosine, 0x1.e756ea55d8072p-4, 0x1.fc615c3d37df1p-1},
        NearestCase{Function::Tangent, 0x1.0b9530f0d55c6p-4, 0x1.0bf6ce4f31f67p-4},
        // Plane angles of 15, 34 and 35 degrees, where the web build's C library is one ulp off.
        NearestCase{Function::Sine, 0x1.0c154c985f070p-2, 0x1.090803c857b6fp-2},
        NearestCase{Function::Cosine, 0x1.2fd3df575aa17p-1, 0x1.a87782d10bbcdp-1},
        NearestCase{Function::Tangent, 0x1.38c3840719882p-1, 0x1.6681e1a89accfp-1},
        // Near the multiples of a quarter turn, where the reduction must keep every bit.
        NearestCase{Function::Sine, 3.1416, -0x1.ed025dc749a7dp-18},
        NearestCase{Function::Cosine, 4.7124, 0x1.71c1c6554562bp-17},
        NearestCase{Function::Sine, 6.2832, 0x1.ed025dc710842p-17},
        NearestCase{Function::Tangent, 1.5707999999999998, -0x1.09dc73bd3f496p+18},
        // Negative and larger angles.
        NearestCase{Function::Cosine, -2.5, -0x1.9a2f7ef858b7dp-1},
        NearestCase{Function::Sine, 100.0, -0x1.03425b78c4db8p-1},
        NearestCase{Function::Cosine, 1e5, -0x1.ffac3841b3da7p-1}));

TEST(TrigonometryOfThePlane, EqualsTheDesktopCLibraryOnEveryAngle) {
#ifdef __GLIBC__
    // Whole degrees only. The tangent stays finite at 90 because theta is slightly more than pi/2.
    for (int degrees = 0; degrees <= 90; ++degrees) {
        const double theta = canvas::degreesToRadians(degrees);
        EXPECT_EQ(canvas::sine(theta), std::sin(theta)) << degrees;
        EXPECT_EQ(canvas::cosine(theta), std::cos(theta)) << degrees;
        EXPECT_EQ(canvas::tangent(theta), std::tan(theta)) << degrees;
    }
#else
    // Other C libraries may differ in the last bit, so the comparison is skipped there.
    GTEST_SKIP() << "the desktop's C library is not this build's";
#endif
}

TEST(Trigonometry, ZeroDegreesIsExact) {
    // Theta is exactly 0, so the reduced angle is 0 and the cosine's series leaves just its first
    // term, 1.
    const double theta = canvas::degreesToRadians(0);
    EXPECT_EQ(canvas::sine(theta), 0.0);
    EXPECT_EQ(canvas::cosine(theta), 1.0);
    EXPECT_EQ(canvas::tangent(theta), 0.0);
}

// With pi taken as 3.1416, theta exceeds pi/2 by about 3.673e-6. The cosine is therefore that
// small amount, negative, and the tangent is large and negative instead of infinite.
TEST(Trigonometry, NinetyDegreesIsJustPastARightAngle) {
    const double theta = canvas::degreesToRadians(90);
    // Multiplying by 3.1416 before dividing by 180 gives this double; another order of operations
    // could round differently.
    EXPECT_EQ(theta, 1.5707999999999998);
    EXPECT_EQ(canvas::sine(theta), 0.9999999999932537);
    EXPECT_EQ(canvas::cosine(theta), -3.6732051031245293e-6);
    EXPECT_EQ(canvas::tangent(theta), -272241.80842573324);
}

}  // namespace
