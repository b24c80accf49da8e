// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/quantities.h"

#include "canvas/numbers.h"

namespace canvas {

namespace {

// Turns a bar's quantity into two texts, the bare number for the box and the number with any unit
// for the bar's accessible value. Each public setter formats both and hands them to one helper,
// which writes the box first, then the bar.
void show(HScrollBar& bar, TextBox& box, std::string number, std::string words) {
    box.setText(std::move(number));
    bar.setAccessibleValueText(std::move(words));
}

}  // namespace

std::string massWords(int kilograms) {
    return textOfInteger(kilograms) + " kg";
}

std::string angleWords(int degrees) {
    // Singular only for exactly 1; 0 and -1 both take "grados".
    return textOfInteger(degrees) + (degrees == 1 ? " grado" : " grados");
}

std::string coefficientWords(double coefficient) {
    return textOfDouble(coefficient);
}

void showMass(HScrollBar& bar, TextBox& box, int kilograms) {
    show(bar, box, textOfInteger(kilograms), massWords(kilograms));
}

void showAngle(HScrollBar& bar, TextBox& box, int degrees) {
    show(bar, box, textOfInteger(degrees), angleWords(degrees));
}

void showCoefficient(HScrollBar& bar, TextBox& box, double coefficient) {
    show(bar, box, textOfDouble(coefficient), coefficientWords(coefficient));
}

}  // namespace canvas
