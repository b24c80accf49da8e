// SPDX-License-Identifier: GPL-3.0-or-later
// Where the pixels of one drawing call of a PixelSurface can lie, at any device pixel ratio of at
// least kSmallestReachRatio: an area in device-independent pixels that holds the centre of every
// device pixel the call sets. Two calls whose reaches do not meet set no pixel in common at any
// such ratio, which ShapeRecord relies on to forget an erasure that erases nothing.
#pragma once

#include <string>

namespace canvas::pixels {

// The smallest device pixel ratio the reaches hold for: text sets pixels up to a device pixel
// beyond its outlines, at most a device-independent pixel at this ratio. Below it a pen of one
// pixel would leave gaps, so no picture is drawn at a smaller ratio.
inline constexpr double kSmallestReachRatio = 1;

struct Reach {
    // Everywhere stands for a call with arguments that are not finite numbers, whose pixels are
    // not worth working out; Nowhere for one that sets no pixel at all (a text without ink).
    enum class Kind { Everywhere, Nowhere, Band, Ring, Box };
    Kind kind = Kind::Everywhere;
    // Band: within `radius` of the segment from (x1, y1) to (x2, y2). Box: the rectangle from
    // (x1, y1) to (x2, y2), x1 <= x2 and y1 <= y2.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double radius = 0;
    // Ring: at a distance from (x1, y1) within inner..outer.
    double inner = 0, outer = 0;

    // The rectangle around the whole reach (empty for Nowhere: its left lies right of its right).
    struct Bounds {
        double left, top, right, bottom;
    };
    Bounds bounds() const;
};

// The reaches of the calls of canvas/surface.h, coordinates in twips, pens in
// device-independent pixels, as PixelSurface draws them.
Reach lineReach(float x1, float y1, float x2, float y2, int penWidth);
Reach fillRectReach(float x1, float y1, float x2, float y2);
Reach circleReach(float cx, float cy, float radius, int penWidth);
Reach arcReach(float cx, float cy, float radius, int penWidth);
Reach textReach(float x, float y, const std::string& utf8, double sizePt);

// Whether two reaches may share a point; false only when they certainly do not.
bool mayMeet(const Reach& a, const Reach& b);

}  // namespace canvas::pixels
