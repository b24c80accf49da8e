// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/pixels/pixel_reach.h"

#include <algorithm>
#include <cmath>

#include "canvas/device_pixels.h"
#include "canvas/pixels/glyphs.h"
#include "canvas/units.h"

namespace canvas::pixels {

namespace {

// What the surface's own rounding may add, device-independent pixels: far below a device pixel.
constexpr double kSlack = 1e-6;
// A device pixel at the smallest ratio, device-independent pixels.
constexpr double kDevicePixel = 1 / kSmallestReachRatio;

double dip(float twips) {
    return static_cast<double>(twips) / kTwipsPerPixel;
}

// Half a pen's width; a pen of no width sets the pixels whose centres lie on its line.
double halfPen(int penWidth) {
    return std::max(penWidth, 0) / 2.0;
}

bool finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

Reach band(double x1, double y1, double x2, double y2, double radius) {
    if (!finite({x1, y1, x2, y2, radius})) return {};
    Reach r;
    r.kind = Reach::Kind::Band;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    r.radius = radius + kSlack;
    return r;
}

Reach box(double x1, double y1, double x2, double y2) {
    if (!finite({x1, y1, x2, y2})) return {};
    Reach r;
    r.kind = Reach::Kind::Box;
    r.x1 = std::min(x1, x2) - kSlack;
    r.y1 = std::min(y1, y2) - kSlack;
    r.x2 = std::max(x1, x2) + kSlack;
    r.y2 = std::max(y1, y2) + kSlack;
    return r;
}

Reach ring(double cx, double cy, double inner, double outer) {
    if (!finite({cx, cy, inner, outer})) return {};
    Reach r;
    r.kind = Reach::Kind::Ring;
    r.x1 = cx;
    r.y1 = cy;
    r.inner = std::max(0.0, inner - kSlack);
    r.outer = outer + kSlack;
    return r;
}

struct Vec {
    double x, y;
};

double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}

Vec minus(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}

double cross(Vec a, Vec b) {
    return a.x * b.y - a.y * b.x;
}

double pointToSegment(Vec p, Vec a, Vec b) {
    const Vec ab = minus(b, a);
    const double length2 = dot(ab, ab);
    double t = length2 > 0 ? dot(minus(p, a), ab) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const Vec nearest{a.x + t * ab.x, a.y + t * ab.y};
    return std::hypot(p.x - nearest.x, p.y - nearest.y);
}

bool segmentsCross(Vec a, Vec b, Vec c, Vec d) {
    const double d1 = cross(minus(b, a), minus(c, a));
    const double d2 = cross(minus(b, a), minus(d, a));
    const double d3 = cross(minus(d, c), minus(a, c));
    const double d4 = cross(minus(d, c), minus(b, c));
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

double segmentToSegment(Vec a, Vec b, Vec c, Vec d) {
    if (segmentsCross(a, b, c, d)) return 0;
    return std::min({pointToSegment(a, c, d), pointToSegment(b, c, d), pointToSegment(c, a, b),
                     pointToSegment(d, a, b)});
}

bool insideBox(Vec p, const Reach& r) {
    return p.x >= r.x1 && p.x <= r.x2 && p.y >= r.y1 && p.y <= r.y2;
}

double segmentToBox(Vec a, Vec b, const Reach& r) {
    if (insideBox(a, r) || insideBox(b, r)) return 0;
    const Vec corners[4] = {{r.x1, r.y1}, {r.x2, r.y1}, {r.x2, r.y2}, {r.x1, r.y2}};
    double nearest = HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
        nearest = std::min(nearest, segmentToSegment(a, b, corners[i], corners[(i + 1) % 4]));
    }
    return nearest;
}

// The distances from `centre` to the points of a reach that is a band or a box: [near, far].
struct Distances {
    double nearest, farthest;
};

Distances distancesFrom(Vec centre, const Reach& r) {
    if (r.kind == Reach::Kind::Band) {
        const Vec a{r.x1, r.y1}, b{r.x2, r.y2};
        const double farthest = std::max(std::hypot(a.x - centre.x, a.y - centre.y),
                                         std::hypot(b.x - centre.x, b.y - centre.y));
        return {std::max(0.0, pointToSegment(centre, a, b) - r.radius), farthest + r.radius};
    }
    const double dx = std::max({r.x1 - centre.x, 0.0, centre.x - r.x2});
    const double dy = std::max({r.y1 - centre.y, 0.0, centre.y - r.y2});
    const double fx = std::max(std::fabs(r.x1 - centre.x), std::fabs(r.x2 - centre.x));
    const double fy = std::max(std::fabs(r.y1 - centre.y), std::fabs(r.y2 - centre.y));
    return {std::hypot(dx, dy), std::hypot(fx, fy)};
}

bool ringMeets(const Reach& ringReach, const Reach& other) {
    const Vec centre{ringReach.x1, ringReach.y1};
    if (other.kind == Reach::Kind::Ring) {
        const double apart = std::hypot(other.x1 - centre.x, other.y1 - centre.y);
        return apart <= ringReach.outer + other.outer &&
               apart >= std::max(ringReach.inner - other.outer, other.inner - ringReach.outer);
    }
    const Distances d = distancesFrom(centre, other);
    return d.nearest <= ringReach.outer && d.farthest >= ringReach.inner;
}

}  // namespace

Reach::Bounds Reach::bounds() const {
    switch (kind) {
        case Kind::Everywhere:
            return {-HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL};
        case Kind::Nowhere:
            return {HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        case Kind::Band:
            return {std::min(x1, x2) - radius, std::min(y1, y2) - radius, std::max(x1, x2) + radius,
                    std::max(y1, y2) + radius};
        case Kind::Ring:
            return {x1 - outer, y1 - outer, x1 + outer, y1 + outer};
        case Kind::Box:
            break;
    }
    return {x1, y1, x2, y2};
}

Reach lineReach(float x1, float y1, float x2, float y2, int penWidth) {
    // The band has square ends half a pen beyond each end: its corners lie within half a pen
    // times the square root of two of the segment.
    return band(dip(x1), dip(y1), dip(x2), dip(y2), halfPen(penWidth) * std::sqrt(2.0));
}

Reach fillRectReach(float x1, float y1, float x2, float y2) {
    // Pixels from the rounded edges: their centres lie within the rectangle.
    return box(dip(x1), dip(y1), dip(x2), dip(y2));
}

Reach circleReach(float cx, float cy, float radius, int penWidth) {
    const double r = std::fabs(dip(radius));
    const double half = halfPen(penWidth);
    return ring(dip(cx), dip(cy), r - half, r + half);
}

Reach arcReach(float cx, float cy, float radius, int penWidth) {
    // Any part of the ring, and the square ends: half a pen along the circle and across it from
    // an end, so within a whole pen beyond the ring's outer edge.
    const double r = std::fabs(dip(radius));
    const double half = halfPen(penWidth);
    return ring(dip(cx), dip(cy), r - half, r + 2 * half);
}

Reach textReach(float x, float y, const std::string& utf8, double sizePt) {
    const TextExtent ink = textExtent(utf8);
    const double em = textPixelSize(sizePt);
    if (!(ink.left <= ink.right) || !(em > 0)) {
        Reach nowhere;
        nowhere.kind = Reach::Kind::Nowhere;
        return nowhere;
    }
    // The glyphs' bitmaps hold their outlines rounded out to whole device pixels, and their
    // pixels are those at least half covered; the rasteriser's single-precision scale adds far
    // less than the slack.
    const double margin = kDevicePixel + 0.01;
    return box(dip(x) + ink.left * em - margin, dip(y) + ink.top * em - margin,
               dip(x) + ink.right * em + margin, dip(y) + ink.bottom * em + margin);
}

bool mayMeet(const Reach& a, const Reach& b) {
    using Kind = Reach::Kind;
    if (a.kind == Kind::Nowhere || b.kind == Kind::Nowhere) return false;
    if (a.kind == Kind::Everywhere || b.kind == Kind::Everywhere) return true;
    const Reach::Bounds p = a.bounds(), q = b.bounds();
    if (p.right < q.left || q.right < p.left || p.bottom < q.top || q.bottom < p.top) return false;
    if (a.kind == Kind::Ring) return ringMeets(a, b);
    if (b.kind == Kind::Ring) return ringMeets(b, a);
    if (a.kind == Kind::Box && b.kind == Kind::Box) return true;  // their bounds meet
    if (a.kind == Kind::Band && b.kind == Kind::Band) {
        return segmentToSegment({a.x1, a.y1}, {a.x2, a.y2}, {b.x1, b.y1}, {b.x2, b.y2}) <=
               a.radius + b.radius;
    }
    const Reach& bandReach = a.kind == Kind::Band ? a : b;
    const Reach& boxReach = a.kind == Kind::Band ? b : a;
    return segmentToBox({bandReach.x1, bandReach.y1}, {bandReach.x2, bandReach.y2}, boxReach) <=
           bandReach.radius;
}

}  // namespace canvas::pixels
