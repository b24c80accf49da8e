// SPDX-License-Identifier: GPL-3.0-or-later
// A surface that keeps every drawing call, so tests can read what a screen drew.
#pragma once

#include <string>
#include <vector>

#include "canvas/surface.h"

namespace canvas {

struct DrawCall {
    enum class Kind { Line, FillRect, Circle, Arc, Text };
    Kind kind = Kind::Line;
    // Line and FillRect: x1, y1, x2, y2. Circle and Arc: cx, cy, radius. Text: x, y.
    float a = 0, b = 0, c = 0, d = 0;
    double startRad = 0, endRad = 0;
    Rgb colour;
    int penWidth = 0;
    double sizePt = 0;
    std::string text;
    friend bool operator==(const DrawCall&, const DrawCall&) = default;
};

class RecordingSurface final : public Surface {
  public:
    void line(float x1, float y1, float x2, float y2, Rgb colour, int penWidth) override;
    void fillRect(float x1, float y1, float x2, float y2, Rgb colour) override;
    void circle(float cx, float cy, float radius, Rgb colour, int penWidth) override;
    void arc(float cx, float cy, float radius, double startRad, double endRad, Rgb colour,
             int penWidth) override;
    void text(float x, float y, const std::string& utf8, Rgb colour, double sizePt) override;

    const std::vector<DrawCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

  private:
    std::vector<DrawCall> calls_;
};

}  // namespace canvas
