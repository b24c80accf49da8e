// SPDX-License-Identifier: GPL-3.0-or-later
// Sine and cosine from additions and multiplications only, so that every build (glibc, the
// browser's libc) gets the same last bit: the C libraries' sin and cos differ there for some
// angles, and a picture drawn from them would differ by a pixel now and then.
#pragma once

namespace canvas::pixels {

struct SinCos {
    double sin = 0;
    double cos = 1;
};

// Within a few units in the last place of the exact values for |x| up to 1e6 radians.
SinCos sinCos(double x);

}  // namespace canvas::pixels
