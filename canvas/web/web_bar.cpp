// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/web/web_bar.h"

#include <cmath>

namespace canvas::web {

namespace {

// The pixel a coordinate lies in; outside every bar when it is not a number or far off.
int pixelOf(double css) {
    constexpr double kFar = 1e6;
    // The test is negated so that NaN, which fails every comparison, is turned away too. It must
    // come before the cast, since converting a double outside int's range is undefined.
    if (!(std::fabs(css) < kFar)) return -1;
    // Rounds down rather than towards zero: -0.5 becomes -1, outside the bar, where a bare cast
    // would give 0, its first pixel.
    return static_cast<int>(std::floor(css));
}

}  // namespace

WebBar::WebBar(HScrollBar& model, DipSize size) : model_(model), size_(size) {}

BarLayout WebBar::layout() const {
    BarLayout bar = layOutBar(model_, size_.width, size_.height);
    // A drag leaves the model's value alone until release(), so the thumb's place has to come from
    // the press meanwhile.
    if (press_.dragging()) bar.thumbLeft = press_.dragThumbLeft();
    return bar;
}

bool WebBar::looksPressed(BarPart part) const {
    if (press_.held() != part) return false;
    return press_.dragging() || press_.overHeldPart(layout());
}

int WebBar::rowOf(double y) const {
    // A finger's row is fixed at mid-height, so its y never matters.
    return touch_ ? size_.height / 2 : pixelOf(y);
}

int WebBar::press(double x, double y, bool touch) {
    if (!model_.Enabled() || press_.held() != BarPart::None) return 0;
    // Set before rowOf() is called below, and kept for the moves and the release of the same
    // press.
    touch_ = touch;
    takeStep(model_, press_.press(layout(), pixelOf(x), rowOf(y)));
    return press_.repeats() ? kBarFirstRepeatMs : 0;
}

void WebBar::moveTo(double x, double y) {
    press_.moveTo(pixelOf(x), rowOf(y));
}

void WebBar::release(double x, double y) {
    if (press_.held() == BarPart::None) return;
    // The last position is taken in first, so that the value dropped is the one under the pointer
    // at release.
    press_.moveTo(pixelOf(x), rowOf(y));
    if (const std::optional<int> dropped = press_.release()) model_.userSetValue(*dropped);
}

int WebBar::repeat() {
    if (!press_.repeats()) return 0;
    takeStep(model_, press_.repeat(layout()));
    return kBarRepeatMs;
}

void WebBar::cancel() {
    press_.cancel();
}

void WebBar::wheel(double deltaX, double deltaY, int deltaMode) {
    if (deltaMode < static_cast<int>(WheelUnit::Pixels) ||
        deltaMode > static_cast<int>(WheelUnit::Pages)) {
        return;
    }
    // Turning the wheel down moves the thumb right; a sideways turn counts when there is no other.
    int notches = wheel_.turn(deltaY != 0 ? deltaY : deltaX, static_cast<WheelUnit>(deltaMode));
    for (; notches > 0; --notches) model_.userStepSmall(+1);
    for (; notches < 0; ++notches) model_.userStepSmall(-1);
}

void WebBar::key(int code) {
    if (code >= 0 && code < kBarKeys) takeKey(model_, static_cast<BarKey>(code));
}

}  // namespace canvas::web
