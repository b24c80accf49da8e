// SPDX-License-Identifier: GPL-3.0-or-later
#include "physics/trigonometry.h"

#include <cmath>
#include <cstddef>

#include "physics/constants.h"

namespace canvas {

namespace {

// An unevaluated sum hi + lo with |lo| at most half an ulp of hi: about 106 bits, enough that
// rounding the result to a double gives the nearest double. Only additions, subtractions,
// multiplications and divisions, each rounded once, so every platform computes the same bits.
struct Wide {
    double hi;
    double lo;
};

Wide twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    const double err = (a - (s - bb)) + (b - bb);
    return {s, err};
}

Wide quickTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// Dekker's exact product, without fused multiply-add.
Wide twoProduct(double a, double b) {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    const double ca = kSplitter * a;
    const double aHi = ca - (ca - a);
    const double aLo = a - aHi;
    const double cb = kSplitter * b;
    const double bHi = cb - (cb - b);
    const double bLo = b - bHi;
    const double p = a * b;
    const double err = ((aHi * bHi - p) + aHi * bLo + aLo * bHi) + aLo * bLo;
    return {p, err};
}

Wide add(Wide a, Wide b) {
    const Wide s = twoSum(a.hi, b.hi);
    const Wide t = twoSum(a.lo, b.lo);
    Wide u = quickTwoSum(s.hi, s.lo + t.hi);
    return quickTwoSum(u.hi, u.lo + t.lo);
}

Wide negate(Wide a) {
    return {-a.hi, -a.lo};
}

Wide multiply(Wide a, Wide b) {
    const Wide p = twoProduct(a.hi, b.hi);
    return quickTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

Wide divide(Wide a, Wide b) {
    const double q1 = a.hi / b.hi;
    Wide r = add(a, negate(multiply(b, {q1, 0})));
    const double q2 = r.hi / b.hi;
    r = add(r, negate(multiply(b, {q2, 0})));
    const double q3 = r.hi / b.hi;
    return add(quickTwoSum(q1, q2), {q3, 0});
}

double rounded(Wide a) {
    return a.hi + a.lo;
}

// pi/2 as three doubles; the first two end in enough zero bits that their products with a
// quadrant count below 2^20 are exact.
constexpr double kHalfPi1 = 0x1.921fb54400000p+0;
constexpr double kHalfPi2 = 0x1.0b4611a600000p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;

// x = quadrant x pi/2 + r, |r| at most a little over pi/4.
struct Reduced {
    long quadrant;
    Wide r;
};

Reduced reduce(double x) {
    const double n = std::nearbyint(x * kTwoOverPi);
    // Exact: n x kHalfPi1 has at most 53 bits and lies within a factor 2 of x.
    const double t1 = x - n * kHalfPi1;
    Wide r = twoSum(t1, -(n * kHalfPi2));
    r = add(r, negate(twoProduct(n, kHalfPi3)));
    return {static_cast<long>(n), r};
}

// The Taylor coefficients (-1)^k / (2k+1)! and (-1)^k / (2k)! as pairs of doubles, as far as the
// first term left out stays below 2^-110 of the sum for |r| up to pi/4.
constexpr Wide kSineCoefficients[] = {
    {0x1.0000000000000p+0, 0x0.0p+0},
    {-0x1.5555555555555p-3, -0x1.5555555555555p-57},
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {-0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-73},
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
    {-0x1.ae64567f544e4p-26, 0x1.c062e06d1f209p-80},
    {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
    {-0x1.ae7f3e733b81fp-41, -0x1.1d8656b0ee8cbp-97},
    {0x1.952c77030ad4ap-49, 0x1.ac981465ddc6cp-103},
    {-0x1.2f49b46814157p-57, -0x1.2650f61dbdcb4p-112},
    {0x1.71b8ef6dcf572p-66, -0x1.d043ae40c4647p-120},
    {-0x1.761b41316381ap-75, 0x1.3423c7d91404fp-130},
    {0x1.3f3ccdd165fa9p-84, -0x1.58ddadf344487p-139},
    {-0x1.d1ab1c2dccea3p-94, -0x1.054d0c78aea14p-149},
};
constexpr Wide kCosineCoefficients[] = {
    {0x1.0000000000000p+0, 0x0.0p+0},
    {-0x1.0000000000000p-1, 0x0.0p+0},
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},
    {-0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
    {-0x1.27e4fb7789f5cp-22, -0x1.cbbc05b4fa99ap-76},
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
    {-0x1.93974a8c07c9dp-37, -0x1.05d6f8a2efd1fp-92},
    {0x1.ae7f3e733b81fp-45, 0x1.1d8656b0ee8cbp-101},
    {-0x1.6827863b97d97p-53, -0x1.eec01221a8b0bp-107},
    {0x1.e542ba4020225p-62, 0x1.ea72b4afe3c2fp-120},
    {-0x1.0ce396db7f853p-70, 0x1.aebcdbd20331cp-124},
    {0x1.f2cf01972f578p-80, -0x1.9ada5fcc1ab14p-135},
    {-0x1.88e85fc6a4e5ap-89, 0x1.71c37ebd16540p-143},
    {0x1.0a18a2635085dp-98, 0x1.b9e2e28e1aa54p-153},
};

// The polynomial with these coefficients in u = r^2, by Horner's rule.
template <std::size_t N>
Wide polynomial(const Wide (&coefficients)[N], Wide u) {
    Wide p = coefficients[N - 1];
    for (std::size_t k = N - 1; k-- > 0;) p = add(multiply(p, u), coefficients[k]);
    return p;
}

Wide sineOf(Wide r) {
    return multiply(r, polynomial(kSineCoefficients, multiply(r, r)));
}

Wide cosineOf(Wide r) {
    return polynomial(kCosineCoefficients, multiply(r, r));
}

// The sine (quarterTurns = 0) or cosine (quarterTurns = 1) of x: the cosine is the sine a quarter
// turn further on.
Wide sineTurned(double x, long quarterTurns) {
    const Reduced red = reduce(x);
    switch ((red.quadrant + quarterTurns) & 3) {
        case 0:
            return sineOf(red.r);
        case 1:
            return cosineOf(red.r);
        case 2:
            return negate(sineOf(red.r));
        default:
            return negate(cosineOf(red.r));
    }
}

}  // namespace

double sine(double x) {
    return rounded(sineTurned(x, 0));
}

double cosine(double x) {
    return rounded(sineTurned(x, 1));
}

double tangent(double x) {
    return rounded(divide(sineTurned(x, 0), sineTurned(x, 1)));
}

double degreesToRadians(double degrees) {
    return degrees * kPi / kDegreesPerHalfTurn;
}

}  // namespace canvas
