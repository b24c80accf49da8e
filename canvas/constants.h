// SPDX-License-Identifier: GPL-3.0-or-later
// Constants shared by the three simulations and by the binding.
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
// Simulated seconds added by each timer tick.
inline constexpr double kTimeStepS = 0.01;
// Milliseconds between timer ticks during a run.
inline constexpr int kTickIntervalMs = 100;

// Drawing and layout unit: 1/1440 inch, 15 per device-independent pixel.
inline constexpr double kTwipsPerPixel = 15.0;
// A point is 20 twips.
inline constexpr double kTwipsPerPoint = 20.0;

// Every window has the same client area, in twips.
inline constexpr int kClientWidthTwips = 10875;
inline constexpr int kClientHeightTwips = 7995;

}  // namespace canvas
