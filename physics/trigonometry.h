// SPDX-License-Identifier: GPL-3.0-or-later
// Sine, cosine and tangent of an angle in radians, computed by the program itself. The C
// libraries of the desktop and of the web build differ in the last bit for some of the plane's
// angles, and a last bit moves a coordinate; these give the same double on every platform: the
// one nearest to the exact value, as the desktop's C library gives for every angle the screens
// use. Valid for |x| below 10^6.
#pragma once

namespace canvas {

// d degrees in radians, multiplied first and divided second, with pi taken as 3.1416.
double degreesToRadians(double degrees);

double sine(double x);
double cosine(double x);
double tangent(double x);

}  // namespace canvas
