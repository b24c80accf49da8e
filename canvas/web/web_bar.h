// SPDX-License-Identifier: GPL-3.0-or-later
// A scroll bar of the page as the core's rules (canvas/scroll_bar.h) work it: the page hands over
// the pointer, the repeat timeouts, the wheel and the keys, and shows the layout it gets back. No
// arithmetic is left to the page but where on the bar the pointer is.
#pragma once

#include <array>

#include "canvas/controls.h"
#include "canvas/device_pixels.h"
#include "canvas/scroll_bar.h"

namespace canvas::web {

// The DOM's names of the keys a bar answers, in the order of canvas::BarKey.
inline constexpr std::array<const char*, kBarKeys> kBarKeyNames = {
    "ArrowRight", "ArrowLeft", "PageDown", "PageUp", "Home", "End"};

class WebBar {
  public:
    // size: the bar's element, CSS pixels.
    WebBar(HScrollBar& model, DipSize size);

    // The bar as it is to be shown: the thumb where a drag has it.
    BarLayout layout() const;
    // Whether the part held is to look pressed: the pointer over it, or the thumb dragged.
    bool looksPressed(BarPart part) const;

    // The pointer, in CSS pixels from the bar's top-left corner. A press returns the
    // milliseconds to its first repeat, a repeat those to the next: 0 when there is none. A
    // finger counts by where it lies along the bar alone: a touch a little above or below a thin
    // bar is on it, and stays on it until it moves off either end of the part held.
    int press(double x, double y, bool touch);
    void moveTo(double x, double y);
    void release(double x, double y);
    int repeat();
    // The press ends without effect: the pointer was taken away, or the bar disabled.
    void cancel();

    // A wheel event's deltaX, deltaY and deltaMode.
    void wheel(double deltaX, double deltaY, int deltaMode);
    // One of kBarKeyNames, by its place there; any other is ignored.
    void key(int code);

  private:
    int rowOf(double y) const;

    HScrollBar& model_;
    DipSize size_;
    BarPress press_;
    WheelTurns wheel_;
    bool touch_ = false;
};

}  // namespace canvas::web
