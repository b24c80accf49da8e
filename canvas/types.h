// SPDX-License-Identifier: GPL-3.0-or-later
// Plain value types shared by the control models and the drawing surface.
#pragma once

#include <cstdint>
#include <string>

namespace canvas {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kYellow{255, 255, 0};
// Every simulation picture has this background; drawing in it erases.
inline constexpr Rgb kBackground{0, 255, 255};

// A point on a picture, twips from the top-left corner of its interior, y downward.
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// What one tick of a simulation's run does.
enum class TickStep {
    Move,       // the figure moves on
    EndRun,     // the run is over: the controls go back to idle
    StopTimer,  // nothing can move: the timer stops and the controls stay as they are
};

// A control's place inside its window's client area, in twips.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A font as the layout gives it: its size and style. Every control draws in the program's own
// bundled face (canvas/faces.h), whatever the layout once named.
struct FontSpec {
    double sizePt = 8.25;
    bool bold = false;
    bool italic = false;
};

}  // namespace canvas
