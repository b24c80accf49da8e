// SPDX-License-Identifier: GPL-3.0-or-later
// The quantities the bars set, said one way on every screen: the number the box beside a bar
// shows, and the words a screen reader says for the bar's value and in a picture's description,
// the same number in the user's locale with its unit.
#pragma once

#include <string>

#include "canvas/controls.h"
#include "canvas/layout.h"

namespace canvas {

// A mass bar, on both screens that have two: it holds the mass plus 1, from 0 to 100 kg, and
// starts at 50 kg. The screens' physics and the set-up's words read the mass through these.
inline constexpr int kMassBarOffset = 1;
inline constexpr BarRange kMassBarRange{
    .min = 1, .max = 101, .smallChange = 1, .largeChange = 5, .value = 51};
constexpr int massOfBar(int position) { return position - kMassBarOffset; }

// "50 kg".
std::string massWords(int kilograms);
// "30 grados", and "1 grado".
std::string angleWords(int degrees);
// A coefficient has no unit: "0,3".
std::string coefficientWords(double coefficient);

// Each writes the number into the box beside `bar` and its words as the bar's value text.
void showMass(HScrollBar& bar, TextBox& box, int kilograms);
void showAngle(HScrollBar& bar, TextBox& box, int degrees);
void showCoefficient(HScrollBar& bar, TextBox& box, double coefficient);

}  // namespace canvas
