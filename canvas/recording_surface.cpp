// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/recording_surface.h"

namespace canvas {

// Appends one record per drawing call, in call order, and draws nothing; the list grows until it
// is cleared. Fields a call has no use for are stored as zero or empty, so that comparing two
// records member by member depends only on what was drawn.
void RecordingSurface::line(float x1, float y1, float x2, float y2, Rgb colour, int penWidth) {
    calls_.push_back({DrawCall::Kind::Line, x1, y1, x2, y2, 0, 0, colour, penWidth, 0, {}});
}

void RecordingSurface::fillRect(float x1, float y1, float x2, float y2, Rgb colour) {
    calls_.push_back({DrawCall::Kind::FillRect, x1, y1, x2, y2, 0, 0, colour, 0, 0, {}});
}

void RecordingSurface::circle(float cx, float cy, float radius, Rgb colour, int penWidth) {
    calls_.push_back({DrawCall::Kind::Circle, cx, cy, radius, 0, 0, 0, colour, penWidth, 0, {}});
}

void RecordingSurface::arc(float cx, float cy, float radius, double startRad, double endRad,
                           Rgb colour, int penWidth) {
    // The initialisers are positional and must follow DrawCall's member order.
    calls_.push_back(
        {DrawCall::Kind::Arc, cx, cy, radius, 0, startRad, endRad, colour, penWidth, 0, {}});
}

void RecordingSurface::text(float x, float y, const std::string& utf8, Rgb colour, double sizePt) {
    calls_.push_back({DrawCall::Kind::Text, x, y, 0, 0, 0, 0, colour, 0, sizePt, utf8});
}

}  // namespace canvas
