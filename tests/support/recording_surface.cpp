// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/recording_surface.h"

namespace testing_support {

using canvas::Rgb;

namespace {

DrawCall callOf(DrawCall::Kind kind, Rgb colour, int penWidth) {
    DrawCall call;
    call.kind = kind;
    call.colour = colour;
    call.penWidth = penWidth;
    return call;
}

DrawCall cornersCall(DrawCall::Kind kind, float x1, float y1, float x2, float y2, Rgb colour,
                     int penWidth) {
    DrawCall call = callOf(kind, colour, penWidth);
    call.x1 = x1;
    call.y1 = y1;
    call.x2 = x2;
    call.y2 = y2;
    return call;
}

}  // namespace

void RecordingSurface::line(float x1, float y1, float x2, float y2, Rgb colour, int penWidth) {
    calls_.push_back(cornersCall(DrawCall::Kind::Line, x1, y1, x2, y2, colour, penWidth));
}

void RecordingSurface::fillRect(float x1, float y1, float x2, float y2, Rgb colour) {
    calls_.push_back(cornersCall(DrawCall::Kind::FillRect, x1, y1, x2, y2, colour, 0));
}

void RecordingSurface::circle(float cx, float cy, float radius, Rgb colour, int penWidth) {
    DrawCall call = callOf(DrawCall::Kind::Circle, colour, penWidth);
    call.cx = cx;
    call.cy = cy;
    call.radius = radius;
    calls_.push_back(call);
}

void RecordingSurface::arc(float cx, float cy, float radius, double startRad, double endRad,
                           Rgb colour, int penWidth) {
    DrawCall call = callOf(DrawCall::Kind::Arc, colour, penWidth);
    call.cx = cx;
    call.cy = cy;
    call.radius = radius;
    call.startRad = startRad;
    call.endRad = endRad;
    calls_.push_back(call);
}

void RecordingSurface::text(float x, float y, const std::string& utf8, Rgb colour, double sizePt) {
    DrawCall call = callOf(DrawCall::Kind::Text, colour, 0);
    call.x = x;
    call.y = y;
    call.sizePt = sizePt;
    call.text = utf8;
    calls_.push_back(call);
}

}  // namespace testing_support
