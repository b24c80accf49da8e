// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers the three simulations' physics is written with.
#pragma once

namespace canvas {

// pi as the simulations use it everywhere, never the full-precision value.
inline constexpr double kPi = 3.1416;
inline constexpr double kDegreesPerHalfTurn = 180.0;
// Gravitational acceleration, m/s^2, as every result takes it (not 9.81).
inline constexpr double kG = 9.8;
// g / 2, 2 g and g / 100, each written as one number where a formula uses it.
inline constexpr double kHalfG = 4.9;
inline constexpr double kTwiceG = 19.6;
inline constexpr double kHundredthG = 0.098;

}  // namespace canvas
