// SPDX-License-Identifier: GPL-3.0-or-later
// The retained drawing surface behind a PictureBox. Coordinates are twips from the top-left corner
// of the picture's interior, y downward, in single precision; pen widths are device-independent
// pixels. Implementations: the Qt image of the binding, the recorder for tests, the null surface.
#pragma once

#include <string>

#include "canvas/types.h"

namespace canvas {

class Surface {
  public:
    virtual ~Surface() = default;
    virtual void line(float x1, float y1, float x2, float y2, Rgb colour, int penWidth) = 0;
    // Fills the rectangle between two opposite corners, outline and inside in one colour.
    virtual void fillRect(float x1, float y1, float x2, float y2, Rgb colour) = 0;
    virtual void circle(float cx, float cy, float radius, Rgb colour, int penWidth) = 0;
    // Counter-clockwise as seen on the screen from startRad to endRad, 0 pointing right; passes
    // through 0 when startRad exceeds endRad. Both angles lie within 0..2pi.
    virtual void arc(float cx, float cy, float radius, double startRad, double endRad, Rgb colour,
                     int penWidth) = 0;
    // Text in UTF-8 with its top-left corner at (x, y); the background stays unpainted.
    virtual void text(float x, float y, const std::string& utf8, Rgb colour, double sizePt) = 0;
};

// Draws nothing; a picture without a binding draws here.
class NullSurface final : public Surface {
  public:
    void line(float, float, float, float, Rgb, int) override {}
    void fillRect(float, float, float, float, Rgb) override {}
    void circle(float, float, float, Rgb, int) override {}
    void arc(float, float, float, double, double, Rgb, int) override {}
    void text(float, float, const std::string&, Rgb, double) override {}
};

}  // namespace canvas
