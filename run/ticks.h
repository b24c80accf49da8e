// SPDX-License-Identifier: GPL-3.0-or-later
// A run's clock: how much simulated time a timer tick adds, and how often the timer fires.
#pragma once

namespace canvas {

// Simulated seconds added by each timer tick.
inline constexpr double kTimeStepS = 0.01;
// Milliseconds between timer ticks during a run.
inline constexpr int kTickIntervalMs = 100;

// True on the ticks whose simulated time t is a whole tenth of a second: (t x 100) Mod 10 = 0,
// with both operands rounded half to even before the integer remainder.
bool isTenthTick(double simTimeS);

}  // namespace canvas
