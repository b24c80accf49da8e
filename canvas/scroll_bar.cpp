// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/scroll_bar.h"

#include <algorithm>
#include <cmath>

namespace canvas {

namespace {

// n / d to the nearest integer, halves up, for n >= 0 and d > 0.
std::int64_t roundedQuotient(std::int64_t n, std::int64_t d) {
    // Adding half of d before the truncating division rounds to nearest: 5 / 2 gives 12 / 4 = 3. A
    // negative n would truncate the wrong way, so callers pass offsets from Min or clamped
    // positions.
    return (2 * n + d) / (2 * d);
}

// Where the thumb's left edge stands after a drag of `distance` pixels, from the start of its
// travel, in 1/span of a pixel: exact, so that the edge and the value are each rounded once.
std::int64_t draggedPosition(const BarLayout& bar, int distance) {
    const std::int64_t span = bar.max - bar.min;
    // With range 0..90, value 10, travel 27 and a drag of 9 pixels, this is 270 + 810 = 1080: 12
    // pixels when divided by the span, value 40 when divided by the travel.
    const std::int64_t at = (bar.value - bar.min) * std::int64_t{bar.travel} + distance * span;
    // The lower bound also keeps the position valid for roundedQuotient.
    return std::clamp<std::int64_t>(at, 0, span * bar.travel);
}

bool thumbMoves(const BarLayout& bar) {
    // Both quantities become divisors in the drag functions, so either being zero must be caught
    // first.
    return bar.max > bar.min && bar.travel > 0;
}

BarStep stepFor(BarPart part) {
    switch (part) {
        case BarPart::LeftArrow:
            return {BarStep::Size::Small, -1};
        case BarPart::RightArrow:
            return {BarStep::Size::Small, +1};
        case BarPart::LeftTrack:
            return {BarStep::Size::Large, -1};
        case BarPart::RightTrack:
            return {BarStep::Size::Large, +1};
        case BarPart::None:
        case BarPart::Thumb:
            break;
    }
    // The default step has size None, which takeStep ignores.
    return {};
}

}  // namespace

BarLayout layOutBar(int width, int height, int min, int max, int largeChange, int value) {
    BarLayout bar;
    bar.width = std::max(width, 0);
    bar.height = std::max(height, 0);
    bar.min = min;
    // A reversed range collapses to Min alone, since std::clamp needs its bounds in order.
    bar.max = std::max(max, min);
    bar.value = std::clamp(value, bar.min, bar.max);
    bar.arrow = std::min(kBarArrowPx, bar.width / 2);
    bar.track = bar.width - 2 * bar.arrow;
    const std::int64_t span = bar.max - bar.min;
    const std::int64_t large = std::max(largeChange, 0);
    // An empty range fills the track and avoids dividing 0 by 0 when the large change is also 0.
    // For a track of 53, span 90 and large change 5, the share is 265 / 95, rounded to 3, which
    // the minimum raises to 26.
    const std::int64_t proportional =
        span == 0 ? bar.track : roundedQuotient(bar.track * large, span + large);
    // On a track shorter than the smallest thumb the lower bound drops to the track, so the thumb
    // fills it and travel is 0.
    bar.thumb = static_cast<int>(std::clamp<std::int64_t>(
        proportional, std::min(kBarSmallestThumbPx, bar.track), bar.track));
    bar.travel = bar.track - bar.thumb;
    bar.thumbLeft = bar.arrow;
    if (span > 0) {
        bar.thumbLeft += static_cast<int>(
            roundedQuotient((bar.value - bar.min) * std::int64_t{bar.travel}, span));
    }
    return bar;
}

BarLayout layOutBar(const HScrollBar& bar, int width, int height) {
    return layOutBar(width, height, bar.Min(), bar.Max(), bar.LargeChange(), bar.Value());
}

BarPart barPartAt(const BarLayout& bar, int x, int y) {
    // Right and bottom edges are exclusive: a bar 81 wide ends at x = 80.
    if (x < 0 || y < 0 || x >= bar.width || y >= bar.height) return BarPart::None;
    if (x < bar.arrow) return BarPart::LeftArrow;
    if (x >= bar.width - bar.arrow) return BarPart::RightArrow;
    if (x < bar.thumbLeft) return BarPart::LeftTrack;
    if (x < bar.thumbLeft + bar.thumb) return BarPart::Thumb;
    return BarPart::RightTrack;
}

int draggedThumbLeft(const BarLayout& bar, int distance) {
    if (!thumbMoves(bar)) return bar.thumbLeft;
    return bar.arrow +
           static_cast<int>(roundedQuotient(draggedPosition(bar, distance), bar.max - bar.min));
}

int valueAfterDrag(const BarLayout& bar, int distance) {
    if (!thumbMoves(bar)) return bar.value;
    // Rounding starts from the exact position, not the drawn pixel, so an unmoved thumb keeps its
    // value even where several values share one pixel.
    return bar.min + static_cast<int>(roundedQuotient(draggedPosition(bar, distance), bar.travel));
}

void takeStep(HScrollBar& bar, BarStep step) {
    if (step.size == BarStep::Size::Small) bar.userStepSmall(step.direction);
    if (step.size == BarStep::Size::Large) bar.userStepLarge(step.direction);
}

void takeKey(HScrollBar& bar, BarKey key) {
    switch (key) {
        case BarKey::Right:
            return bar.userStepSmall(+1);
        case BarKey::Left:
            return bar.userStepSmall(-1);
        case BarKey::PageDown:
            return bar.userStepLarge(+1);
        case BarKey::PageUp:
            return bar.userStepLarge(-1);
        case BarKey::Home:
            return bar.userSetValue(bar.Min());
        case BarKey::End:
            // End leaves the switch for the shared last statement, which goes to Max.
            break;
    }
    bar.userSetValue(bar.Max());
}

BarStep BarPress::press(const BarLayout& bar, int x, int y) {
    held_ = barPartAt(bar, x, y);
    // The layout is copied so that a drag is measured from the bar as pressed, even if its value
    // changes meanwhile.
    pressedOn_ = bar;
    pressX_ = x;
    x_ = x;
    y_ = y;
    return stepFor(held_);
}

void BarPress::moveTo(int x, int y) {
    x_ = x;
    y_ = y;
}

bool BarPress::overHeldPart(const BarLayout& now) const {
    // Outside the bar barPartAt also returns None, so without the first test an idle press would
    // match there.
    return held_ != BarPart::None && barPartAt(now, x_, y_) == held_;
}

BarStep BarPress::repeat(const BarLayout& now) const {
    if (!repeats() || !overHeldPart(now)) return {};
    return stepFor(held_);
}

std::optional<int> BarPress::release() {
    // Read before held_ is cleared, because dragging() depends on it.
    const bool dragged = dragging();
    held_ = BarPart::None;
    if (!dragged) return std::nullopt;
    return valueAfterDrag(pressedOn_, x_ - pressX_);
}

int WheelTurns::turn(double amount, WheelUnit unit) {
    // 600 divides evenly by 100, 3 and 120, so the integer divisions below lose nothing.
    constexpr std::int64_t kPartsPerNotch = 600;
    // The most one turn counts: more notches than any bar has values.
    constexpr double kMostParts = 65536.0 * kPartsPerNotch;
    double perUnit = 0;
    // The least turn that is a whole notch by itself, in parts; none for Qt's eighths.
    double least = 0;
    switch (unit) {
        case WheelUnit::Pixels:
            perUnit = kPartsPerNotch / kWheelNotchPx;
            least = kWheelLeastNotchPx * perUnit;
            break;
        case WheelUnit::Lines:
            perUnit = kPartsPerNotch / kWheelNotchLines;
            least = perUnit;
            break;
        case WheelUnit::Pages:
            perUnit = kPartsPerNotch;
            least = perUnit;
            break;
        case WheelUnit::Eighths:
            perUnit = kPartsPerNotch / kWheelNotchEighths;
            break;
    }
    const double parts = amount * perUnit;
    // NaN or infinity is dropped here, before rounding, and leaves the gathered parts untouched.
    if (!std::isfinite(parts)) return 0;
    // For pixels the threshold is 32 * 6 = 192 parts, so 86 and 300 pixels each give one notch.
    if (least > 0 && std::abs(parts) >= least) {
        parts_ = 0;
        return parts > 0 ? 1 : -1;
    }
    parts_ += std::llround(std::clamp(parts, -kMostParts, kMostParts));
    const std::int64_t notches = parts_ / kPartsPerNotch;
    // Division truncates towards zero, so the remainder keeps its sign: -900 parts give -1 notch
    // and leave -300, which an opposite turn can cancel.
    parts_ -= notches * kPartsPerNotch;
    return static_cast<int>(notches);
}

}  // namespace canvas
