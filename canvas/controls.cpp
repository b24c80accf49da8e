// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/controls.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "canvas/contract.h"

namespace canvas {

// Carries out the controls' state changes, events and drawing. Setters store the new value before
// they notify, so an observer that reads the control back finds it current. Clicks, the user's bar
// movements and timer ticks are dropped while the control is disabled, whereas the program's own
// writes go through. Drawing goes straight to the attached surface and notifies nobody.
void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    notify();
}

void Control::setAccessibleDescription(std::string description) {
    if (accessibleDescription_ == description) return;
    accessibleDescription_ = std::move(description);
    notify();
}

void CommandButton::setCaption(std::string caption) {
    caption_ = std::move(caption);
    notify();
}

void CommandButton::click() {
    // An empty std::function throws when called, so a button without a handler must be tested for.
    if (Enabled() && onClick) onClick();
}

void HScrollBar::configure(std::int16_t min, std::int16_t max, std::int16_t smallChange,
                           std::int16_t largeChange, std::int16_t value) {
    min_ = min;
    max_ = max;
    smallChange_ = smallChange;
    largeChange_ = largeChange;
    // std::clamp needs min <= max; the caller must pass an ordered range.
    value_ = std::clamp(value, min_, max_);
    notify();
}

void HScrollBar::setValue(int value) {
    // Clamped as int before narrowing: 40000 on a 0..32767 bar becomes 32767, where narrowing
    // first would wrap it to a negative number.
    const auto kept = static_cast<std::int16_t>(std::clamp<int>(value, min_, max_));
    if (kept == value_) return;
    value_ = kept;
    // The observer runs before the Change handler. Either may set the same value again without
    // looping, as the test above returns early.
    notify();
    if (onChange) onChange();
}

void HScrollBar::userSetValue(int value) {
    if (Enabled()) setValue(value);
}

void HScrollBar::userStepSmall(int direction) {
    // The sum is an int and can't wrap; setValue clamps it. From 98 with a step of 5 and Max 100
    // the bar stops at 100, and a further step raises no Change.
    if (Enabled()) setValue(value_ + direction * smallChange_);
}

void HScrollBar::userStepLarge(int direction) {
    if (Enabled()) setValue(value_ + direction * largeChange_);
}

void HScrollBar::setAccessibleValueText(std::string text) {
    if (accessibleValueText_ == text) return;
    accessibleValueText_ = std::move(text);
    notify();
}

void TextBox::setText(std::string text) {
    text_ = std::move(text);
    notify();
}

void Label::setCaption(std::string caption) {
    caption_ = std::move(caption);
    notify();
}

void Timer::setInterval(int intervalMs) {
    if (intervalMs_ == intervalMs) return;
    intervalMs_ = intervalMs;
    notify();
}

void Timer::fire() {
    // Tested at each tick, so one that arrives after the timer was disabled does nothing.
    if (ticking() && onTimer) onTimer();
}

void PictureBox::line(double x1, double y1, double x2, double y2, Rgb colour) {
    surface_->line(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                   static_cast<float>(y2), colour, DrawWidth);
    // The position keeps the unrounded doubles. Of the drawing calls only line moves it.
    CurrentX = x2;
    CurrentY = y2;
}

void PictureBox::fillRect(double x1, double y1, double x2, double y2, Rgb colour) {
    surface_->fillRect(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                       static_cast<float>(y2), colour);
}

void PictureBox::circle(double cx, double cy, double radius, Rgb colour) {
    surface_->circle(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(radius),
                     colour, DrawWidth);
}

void PictureBox::arc(double cx, double cy, double radius, Rgb colour, double startRad,
                     double endRad) {
    constexpr double kFullTurn = 2 * std::numbers::pi;
    const bool inRange =
        startRad >= 0 && startRad <= kFullTurn && endRad >= 0 && endRad <= kFullTurn;
    // Both ends are allowed, and a NaN fails the test. The limit uses full-precision pi, so 2 *
    // kPi = 6.2832 lies just outside it.
    if (!MOVAREL_EXPECT(inRange, "arc angle outside 0..2pi")) return;
    surface_->arc(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(radius),
                  startRad, endRad, colour, DrawWidth);
}

// Leaves the current position alone: a second print without a move lands on the first.
void PictureBox::print(const std::string& utf8) {
    surface_->text(static_cast<float>(CurrentX), static_cast<float>(CurrentY), utf8, ForeColor,
                   FontSize);
}

}  // namespace canvas
