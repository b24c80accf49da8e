// SPDX-License-Identifier: GPL-3.0-or-later
// A surface that sends every drawing call to two others: the page's pixels and the record it
// redraws from, a retained image and a recorder in the tests.
#pragma once

#include <string>

#include "canvas/surface.h"

namespace canvas {

class TeeSurface final : public Surface {
  public:
    TeeSurface(Surface& a, Surface& b) : a_(a), b_(b) {}
    void line(float x1, float y1, float x2, float y2, Rgb c, int pen) override {
        a_.line(x1, y1, x2, y2, c, pen);
        b_.line(x1, y1, x2, y2, c, pen);
    }
    void fillRect(float x1, float y1, float x2, float y2, Rgb c) override {
        a_.fillRect(x1, y1, x2, y2, c);
        b_.fillRect(x1, y1, x2, y2, c);
    }
    void circle(float cx, float cy, float r, Rgb c, int pen) override {
        a_.circle(cx, cy, r, c, pen);
        b_.circle(cx, cy, r, c, pen);
    }
    void arc(float cx, float cy, float r, double start, double end, Rgb c, int pen) override {
        a_.arc(cx, cy, r, start, end, c, pen);
        b_.arc(cx, cy, r, start, end, c, pen);
    }
    void text(float x, float y, const std::string& t, Rgb c, double sizePt) override {
        a_.text(x, y, t, c, sizePt);
        b_.text(x, y, t, c, sizePt);
    }

  private:
    Surface& a_;
    Surface& b_;
};

}  // namespace canvas
