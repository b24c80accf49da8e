// SPDX-License-Identifier: GPL-3.0-or-later
// Laying out a screen's controls: place, caption, font, and the accessible name a bar or a box
// takes from the label beside it, so that a screen reader announces what the student sees. A
// screen's constructor is its layout table, one call per control.
#pragma once

#include <cstdint>
#include <string>

#include "canvas/controls.h"

namespace canvas {

// A scroll bar's range and steps, and its value as laid out.
struct BarRange {
    std::int16_t min = 0;
    std::int16_t max = 0;
    std::int16_t smallChange = 1;
    std::int16_t largeChange = 1;
    std::int16_t value = 0;
};

void layOut(Label& label, TwipsRect place, std::string caption, const FontSpec& font);
void layOut(CommandButton& button, TwipsRect place, std::string caption, const FontSpec& font);
// Named after `beside`, which must be laid out already.
void layOut(TextBox& box, TwipsRect place, const Label& beside, const FontSpec& font);
void layOut(HScrollBar& bar, TwipsRect place, const Label& beside, BarRange range);
// An image showing the picture of that name, stretched to its place.
void layOut(Image& image, TwipsRect place, std::string pictureName);

}  // namespace canvas
