// SPDX-License-Identifier: GPL-3.0-or-later
// A surface that keeps every drawing call, so tests can read what a screen drew.
#pragma once

#include <string>
#include <vector>

#include "canvas/surface.h"

namespace testing_support {

struct DrawCall {
    enum class Kind { Line, FillRect, Circle, Arc, Text };
    Kind kind = Kind::Line;
    // Line: from (x1, y1) to (x2, y2); FillRect: between those two corners.
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Circle and Arc: the centre and the radius.
    float cx = 0, cy = 0, radius = 0;
    // Text: the top-left corner.
    float x = 0, y = 0;
    double startRad = 0, endRad = 0;
    canvas::Rgb colour;
    int penWidth = 0;
    double sizePt = 0;
    std::string text;
    friend bool operator==(const DrawCall&, const DrawCall&) = default;
};

class RecordingSurface final : public canvas::Surface {
  public:
    void line(float x1, float y1, float x2, float y2, canvas::Rgb colour, int penWidth) override;
    void fillRect(float x1, float y1, float x2, float y2, canvas::Rgb colour) override;
    void circle(float cx, float cy, float radius, canvas::Rgb colour, int penWidth) override;
    void arc(float cx, float cy, float radius, double startRad, double endRad, canvas::Rgb colour,
             int penWidth) override;
    void text(float x, float y, const std::string& utf8, canvas::Rgb colour,
              double sizePt) override;

    const std::vector<DrawCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

  private:
    std::vector<DrawCall> calls_;
};

// The calls of a recording that still stand on the picture: a call in the background colour
// cancels every call of the same shape still standing (a segment either way round, or lying on
// the erasing segment), and the rest stand in their order.
std::vector<const DrawCall*> survivingCalls(const std::vector<DrawCall>& calls,
                                            canvas::Rgb background);
// Draws a recorded call again on a surface.
void replay(canvas::Surface& surface, const DrawCall& call);

}  // namespace testing_support
