// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/layout.h"

namespace canvas {

// Each overload places one control, then fills in what it shows or how it is announced. Labels and
// buttons carry their own caption, while boxes and bars borrow their accessible name from a label.
void layOut(Label& label, TwipsRect place, std::string caption, const FontSpec& font) {
    label.place(place);
    label.setCaption(std::move(caption));
    label.setFont(font);
}

void layOut(CommandButton& button, TwipsRect place, std::string caption, const FontSpec& font) {
    button.place(place);
    button.setCaption(std::move(caption));
    button.setFont(font);
}

void layOut(TextBox& box, TwipsRect place, const Label& beside, const FontSpec& font) {
    box.place(place);
    box.setFont(font);
    // The caption is read during this call, so a label captioned afterwards would not have
    // supplied the name.
    box.setAccessibleName(beside.Caption());
}

void layOut(HScrollBar& bar, TwipsRect place, const Label& beside, BarRange range) {
    bar.place(place);
    bar.configure(range.min, range.max, range.smallChange, range.largeChange, range.value);
    bar.setAccessibleName(beside.Caption());
}

void layOut(Image& image, TwipsRect place, std::string pictureName) {
    image.place(place);
    image.pictureName = std::move(pictureName);
}

}  // namespace canvas
