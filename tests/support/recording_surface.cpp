// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/recording_surface.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace testing_support {

using canvas::Rgb;

namespace {

// Records each drawing call as a DrawCall, in order, so that a picture can be examined as a list
// of figures instead of pixels. From such a list survivingCalls works out which figures still
// stand after erasing in the background colour, and replay draws a single call on another surface.
// Fields that a kind of call doesn't use keep their defaults, which lets shapes be compared field
// by field.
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
    // A filled rectangle has no pen, so its width is recorded as 0.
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

namespace {

// A call's figure regardless of its colour and of the direction a segment was drawn in.
auto shapeOf(const DrawCall& c) {
    float x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    // The lesser end goes first, by x and then by y: a line from (5, 0) to (2, 9) compares as (2,
    // 9) to (5, 0). Other kinds keep their corners as given.
    if (c.kind == DrawCall::Kind::Line && std::tie(x2, y2) < std::tie(x1, y1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // Coordinates are compared exactly, without tolerance. The pen width is part of the shape, so
    // a line drawn with another width is a different figure.
    return std::make_tuple(static_cast<int>(c.kind), x1, y1, x2, y2, c.cx, c.cy, c.radius, c.x, c.y,
                           c.startRad, c.endRad, c.penWidth, c.sizePt, c.text);
}

// Whether segment d lies on segment e: both its ends within a thousandth of a twip of e's line
// and between e's ends. Erasing a longer segment along the same line removes a shorter one.
bool liesOn(const DrawCall& d, const DrawCall& e) {
    if (d.kind != DrawCall::Kind::Line || e.kind != DrawCall::Kind::Line) return false;
    if (d.penWidth != e.penWidth) return false;
    const double ex = static_cast<double>(e.x2) - e.x1;
    const double ey = static_cast<double>(e.y2) - e.y1;
    const double length2 = ex * ex + ey * ey;
    // A segment of no length has no direction and would divide by zero below. It can still erase
    // its equal through shapeOf.
    if (length2 == 0) return false;
    const double length = std::sqrt(length2);
    auto within = [&](float x, float y) {
        const double px = static_cast<double>(x) - e.x1;
        const double py = static_cast<double>(y) - e.y1;
        // The dot product gives the distance along e from its start, the cross product the
        // distance off its line. For e from (0, 0) to (30, 40), of length 50, the point (15, 20)
        // has along 25 and across 0, so it lies on e.
        const double along = (px * ex + py * ey) / length;
        const double across = std::fabs(px * ey - py * ex) / length;
        return across < 1e-3 && along > -1e-3 && along < length + 1e-3;
    };
    return within(d.x1, d.y1) && within(d.x2, d.y2);
}

}  // namespace

// Walks the calls in order, keeping a list of what stands so far. The result points into `calls`,
// which must outlive it and stay unchanged.
std::vector<const DrawCall*> survivingCalls(const std::vector<DrawCall>& calls,
                                            canvas::Rgb background) {
    std::vector<const DrawCall*> standing;
    for (const DrawCall& c : calls) {
        // A filled rectangle in the background colour is not matched against earlier figures but
        // kept as a call of its own.
        if (c.colour == background && c.kind != DrawCall::Kind::FillRect) {
            const auto erased = std::erase_if(standing, [&](const DrawCall* d) {
                // Only figures of another colour are erased, and one call removes all that match,
                // repeats included. The test is one-way: a shorter background line leaves a longer
                // one standing.
                return d->colour != c.colour && (shapeOf(*d) == shapeOf(c) || liesOn(*d, c));
            });
            // An erasing call that found its figure is dropped with it. One that matched nothing
            // stays in the list, since it may still paint over something.
            if (erased > 0) continue;
        }
        standing.push_back(&c);
    }
    return standing;
}

// Passes the recorded values on unchanged, so replaying calls in their recorded order keeps later
// figures on top of earlier ones.
void replay(canvas::Surface& s, const DrawCall& c) {
    switch (c.kind) {
        case DrawCall::Kind::Line:
            s.line(c.x1, c.y1, c.x2, c.y2, c.colour, c.penWidth);
            break;
        case DrawCall::Kind::FillRect:
            s.fillRect(c.x1, c.y1, c.x2, c.y2, c.colour);
            break;
        case DrawCall::Kind::Circle:
            s.circle(c.cx, c.cy, c.radius, c.colour, c.penWidth);
            break;
        case DrawCall::Kind::Arc:
            s.arc(c.cx, c.cy, c.radius, c.startRad, c.endRad, c.colour, c.penWidth);
            break;
        case DrawCall::Kind::Text:
            s.text(c.x, c.y, c.text, c.colour, c.sizePt);
            break;
    }
}

}  // namespace testing_support
