// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/pixels/sin_cos.h"

#include <cmath>

namespace canvas::pixels {

namespace {

// pi/2 split into three parts of 33 significant bits each, so that k * part is exact for the
// k that |x| <= 1e6 gives, and the reduction loses nothing.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624871116645580e-21;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;

// Taylor series on |r| <= pi/4, where the first omitted terms are below 1e-19.
double sinNear0(double r) {
    const double r2 = r * r;
    double sum = 1.0 / 355687428096000.0;  // 1/17!
    sum = sum * r2 - 1.0 / 1307674368000.0;
    sum = sum * r2 + 1.0 / 6227020800.0;
    sum = sum * r2 - 1.0 / 39916800.0;
    sum = sum * r2 + 1.0 / 362880.0;
    sum = sum * r2 - 1.0 / 5040.0;
    sum = sum * r2 + 1.0 / 120.0;
    sum = sum * r2 - 1.0 / 6.0;
    return r + r * r2 * sum;
}

double cosNear0(double r) {
    const double r2 = r * r;
    double sum = -1.0 / 6402373705728000.0;  // -1/18!
    sum = sum * r2 + 1.0 / 20922789888000.0;
    sum = sum * r2 - 1.0 / 87178291200.0;
    sum = sum * r2 + 1.0 / 479001600.0;
    sum = sum * r2 - 1.0 / 3628800.0;
    sum = sum * r2 + 1.0 / 40320.0;
    sum = sum * r2 - 1.0 / 720.0;
    sum = sum * r2 + 1.0 / 24.0;
    return 1.0 - 0.5 * r2 + r2 * r2 * sum;
}

}  // namespace

SinCos sinCos(double x) {
    // x = k pi/2 + r; floor is exact on every platform.
    const double k = std::floor(x * kTwoOverPi + 0.5);
    const double r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
    const double s = sinNear0(r);
    const double c = cosNear0(r);
    switch (static_cast<long long>(k) & 3) {
        case 0:
            return {s, c};
        case 1:
            return {c, -s};
        case 2:
            return {-s, -c};
        default:
            return {-c, s};
    }
}

}  // namespace canvas::pixels
