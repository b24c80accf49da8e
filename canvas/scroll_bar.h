// SPDX-License-Identifier: GPL-3.0-or-later
// A scroll bar's rules, the same on every binding: where its arrows, track and thumb are, which
// part a point is on, which value a thumb drag gives, when a held arrow or track steps, and how a
// wheel turns it. Everything is whole device-independent pixels, values and milliseconds, so a
// page can take the same numbers as plain integers. A binding draws the parts where the layout
// puts them and feeds the pointer to a BarPress; the steps it returns go to the model.
#pragma once

#include <cstdint>
#include <optional>

#include "canvas/controls.h"

namespace canvas {

// Each arrow's width and the thumb's smallest length, device-independent pixels: the desktop's
// usual style draws both so, and a 26 pixel thumb is as long as the highest of our bars, 25
// pixels, is high, so it stays as easy to catch as a square.
inline constexpr int kBarArrowPx = 14;
inline constexpr int kBarSmallestThumbPx = 26;
// A held arrow or track steps once at the press, again after kBarFirstRepeatMs, then every
// kBarRepeatMs until it is let go.
inline constexpr int kBarFirstRepeatMs = 500;
inline constexpr int kBarRepeatMs = 50;

// Where a bar's parts are, in device-independent pixels from its left edge, for its range and
// value. The track runs between the arrows, from `arrow` to `width - arrow`.
struct BarLayout {
    int width = 0;
    int height = 0;
    int min = 0;
    int max = 0;
    int value = 0;
    // Each arrow's width.
    int arrow = 0;
    int track = 0;
    int thumb = 0;
    // How far the thumb's left edge moves from Min to Max: the track less the thumb.
    int travel = 0;
    int thumbLeft = 0;
};

// The thumb is as long as the large change's share of the range plus the large change, at least
// kBarSmallestThumbPx and at most the track; it stands at the value's share of its travel, to the
// nearest pixel. Arrows are kBarArrowPx wide, or half the width of a narrower bar.
BarLayout layOutBar(int width, int height, int min, int max, int largeChange, int value);
BarLayout layOutBar(const HScrollBar& bar, int width, int height);

enum class BarPart { None, LeftArrow, LeftTrack, Thumb, RightTrack, RightArrow };

// The part under a point of the bar; None outside the bar.
BarPart barPartAt(const BarLayout& bar, int x, int y);

// The thumb dragged `distance` pixels to the right (left when negative) from where the layout
// has it, stopping at the ends of its travel: its left edge, to the nearest pixel, and the value
// it gives, to the nearest value. A drag of no distance gives back the layout's value, and one to
// an end gives Min or Max.
int draggedThumbLeft(const BarLayout& bar, int distance);
int valueAfterDrag(const BarLayout& bar, int distance);

// What a press does to the value: a small or a large step, left (-1) or right (+1).
struct BarStep {
    enum class Size { None, Small, Large };
    Size size = Size::None;
    int direction = 0;

    bool operator==(const BarStep&) const = default;
};

// Takes the step as the user's, so that it respects Enabled and raises Change.
void takeStep(HScrollBar& bar, BarStep step);

// The keys a focused bar answers, as its arrows and track: Right and Left step by the small
// change, Page Down and Page Up by the large change, Home and End go to the ends.
enum class BarKey { Right, Left, PageDown, PageUp, Home, End };
inline constexpr int kBarKeys = 6;
// Takes the key's change as the user's.
void takeKey(HScrollBar& bar, BarKey key);

// One press of the bar's primary button, from down to up. An arrow steps by the small change, the
// track by the large change towards the pointer; each steps once at the press and at each repeat
// while the pointer is over the part pressed, as the bar now stands: the pointer that leaves the
// part stops the repeats and one that comes back resumes them, and a held track stops paging once
// the thumb reaches the pointer. The thumb follows the pointer and sets the value once, on release.
class BarPress {
  public:
    // The button goes down at (x, y) on the bar as laid out; returns the step to take at once.
    BarStep press(const BarLayout& bar, int x, int y);
    // The pointer moves while the button is held.
    void moveTo(int x, int y);
    // A repeat is due (kBarFirstRepeatMs after the press, then every kBarRepeatMs): the step to
    // take, with the bar laid out as it stands now.
    BarStep repeat(const BarLayout& now) const;
    // The button comes up: the value a thumb drag ends at; nothing for the other parts.
    std::optional<int> release();
    // The press ends without effect (the bar was disabled, the pointer was taken away).
    void cancel() { held_ = BarPart::None; }

    BarPart held() const { return held_; }
    // Whether the pointer is over the part held, with the bar laid out as it stands now.
    bool overHeldPart(const BarLayout& now) const;
    bool repeats() const { return held_ != BarPart::None && held_ != BarPart::Thumb; }
    bool dragging() const { return held_ == BarPart::Thumb; }
    // Where the dragged thumb's left edge is drawn.
    int dragThumbLeft() const { return draggedThumbLeft(pressedOn_, x_ - pressX_); }

  private:
    BarPart held_ = BarPart::None;
    BarLayout pressedOn_;
    int pressX_ = 0;
    int x_ = 0;
    int y_ = 0;
};

// How a wheel's turn is measured: the units of a DOM wheel event's deltaMode (pixels, lines,
// pages), and Qt's eighths of a degree.
enum class WheelUnit { Pixels = 0, Lines = 1, Pages = 2, Eighths = 3 };
// What finer turns add up to before they make a notch, in each unit: Qt's 15 degrees, and a page's
// usual notch of three lines or a hundred pixels.
inline constexpr int kWheelNotchPx = 100;
inline constexpr int kWheelNotchLines = 3;
inline constexpr int kWheelNotchEighths = 120;
// The smallest page event that is a whole notch by itself, whatever its size. A real wheel's
// notch comes in one event, and its size in pixels is the engine's and the zoom's (WebKitGTK's is
// 86 pixels, Firefox's three lines 114 pixels to a page that reads a delta first, and fewer
// pixels when the page is zoomed in), so any event of at least kWheelLeastNotchPx, one line or
// one page is one notch; a touchpad's finer stream adds up.
inline constexpr int kWheelLeastNotchPx = 32;

// A wheel's turns gathered into notches, each one small step. In a page's units an event of at
// least the least notch is one notch, and forgets what finer turns had gathered; finer turns add
// up until they make a notch, and what is left over waits for the next turn. Qt's eighths of a
// degree are the same for every wheel, so they only add up: 240 eighths are two notches. Turns
// are counted exactly, in 600ths of a notch (a sixth of a pixel, a 200th of a line).
class WheelTurns {
  public:
    // Adds a turn of `amount` towards larger values (negative: smaller); returns the notches it
    // completes, signed, at most a bar's whole range of values either way.
    int turn(double amount, WheelUnit unit);

  private:
    std::int64_t parts_ = 0;
};

}  // namespace canvas
