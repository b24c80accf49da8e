// SPDX-License-Identifier: GPL-3.0-or-later
// What the lesson's graphs share (the run's graph, the series' graph): their text's size and
// width in the picture's face, axes of nice steps, and lines and texts placed in
// device-independent pixels, handed to the surface in twips and single precision.
#pragma once

#include <string>

#include "canvas/surface.h"

namespace canvas::graph {

// Text size, points: an em of 12 device-independent pixels.
inline constexpr double kTextPt = 9;
// Ticks on an axis: about this many steps over its span.
inline constexpr double kSteps = 5;

double twips(double dip);

// The width of a text in the picture's face, device-independent pixels.
double textWidth(const std::string& text);

// The smallest of 1, 2 and 5 times a power of ten that is at least `x` (> 0), found by
// multiplying and dividing by ten, the same on every platform.
double niceCeiling(double x);

// An axis of whole nice steps: its ticks stand at (k - below) x step for k from 0 to steps, so
// that 0 is a tick whenever the axis crosses it.
struct Axis {
    double step = 1;
    int steps = 1;
    int below = 0;  // the steps under 0
    double start() const { return -below * step; }
    double end() const { return (steps - below) * step; }
    double tick(int k) const { return (k - below) * step; }
};

// From 0 to at least `reach` (> 0).
Axis axisReaching(double reach);
// From at most min(0, low) to at least max(0, high); a span of nothing reaches 1 above it.
Axis axisSpanning(double low, double high);

void line(Surface& s, double x1, double y1, double x2, double y2, Rgb colour, int pen);
void text(Surface& s, double x, double y, const std::string& utf8);

}  // namespace canvas::graph
