// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/pixels/pixel_surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <numbers>
#include <utility>

#include "canvas/pixels/glyphs.h"
#include "canvas/units.h"
#include "physics/trigonometry.h"

namespace canvas::pixels {

namespace {

std::uint32_t packed(Rgb c) {
    const std::uint8_t bytes[4] = {c.r, c.g, c.b, 255};
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// A closed range of columns or rows; empty when first > last.
struct Span {
    int first;
    int last;
};

// The pixels whose centres may lie within [from, to] on one axis, one more on each side for
// rounding, clipped to 0..size-1. Which of them belong to a figure decides its own test.
Span candidates(double from, double to, int size) {
    if (!(from <= to)) return {0, -1};
    // Clamped while still doubles: a figure far outside must not overflow an int.
    const double lo = std::clamp(std::floor(from - 0.5) - 1, 0.0, static_cast<double>(size));
    const double hi = std::clamp(std::ceil(to - 0.5) + 1, -1.0, static_cast<double>(size - 1));
    return {static_cast<int>(lo), static_cast<int>(hi)};
}

// The direction of an angle in radians, counted counter-clockwise with y upward. From the
// program's own trigonometry, so that the browser build sets the same pixels as the desktop.
struct Direction {
    double sin;
    double cos;
};

double centreOf(int pixel) {
    return pixel + 0.5;
}

// The values of x for which lo <= x * slope + offset <= hi, as [from, to]; an empty range has
// from > to.
std::pair<double, double> within(double slope, double offset, double lo, double hi) {
    if (slope == 0) {
        if (offset >= lo && offset <= hi) return {-HUGE_VAL, HUGE_VAL};
        return {1, 0};
    }
    const double a = (lo - offset) / slope;
    const double b = (hi - offset) / slope;
    return {std::min(a, b), std::max(a, b)};
}

}  // namespace

PixelRect PixelRect::united(const PixelRect& other) const {
    if (other.empty()) return *this;
    if (empty()) return other;
    const int l = std::min(left, other.left);
    const int t = std::min(top, other.top);
    const int r = std::max(left + width, other.left + other.width);
    const int b = std::max(top + height, other.top + other.height);
    return {l, t, r - l, b - t};
}

PixelSurface::PixelSurface(DipSize interior, double devicePixelRatio, Rgb background)
    : width_(std::max(0, static_cast<int>(std::ceil(interior.width * devicePixelRatio)))),
      height_(std::max(0, static_cast<int>(std::ceil(interior.height * devicePixelRatio)))),
      ratio_(devicePixelRatio),
      pixels_(static_cast<std::size_t>(width_) * height_, packed(background)) {}

Rgb PixelSurface::pixel(int x, int y) const {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &pixels_[static_cast<std::size_t>(y) * width_ + x], sizeof bytes);
    return {bytes[0], bytes[1], bytes[2]};
}

double PixelSurface::device(float twips) const {
    return static_cast<double>(twips) / kTwipsPerPixel * ratio_;
}

void PixelSurface::set(int x, int y, std::uint32_t value) {
    std::uint32_t& pixel = pixels_[static_cast<std::size_t>(y) * width_ + x];
    if (pixel == value) return;
    pixel = value;
    call_.left = std::min(call_.left, x);
    call_.top = std::min(call_.top, y);
    call_.right = std::max(call_.right, x + 1);
    call_.bottom = std::max(call_.bottom, y + 1);
}

void PixelSurface::setRun(int first, int last, int y, std::uint32_t value) {
    const auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
    auto differs = [value](std::uint32_t pixel) { return pixel != value; };
    const auto from = std::find_if(row + first, row + last + 1, differs);
    if (from == row + last + 1) return;
    const auto to = std::find_if(std::make_reverse_iterator(row + last + 1),
                                 std::make_reverse_iterator(from), differs)
                        .base();
    std::fill(from, to, value);
    call_.left = std::min(call_.left, static_cast<int>(from - row));
    call_.top = std::min(call_.top, y);
    call_.right = std::max(call_.right, static_cast<int>(to - row));
    call_.bottom = std::max(call_.bottom, y + 1);
}

void PixelSurface::beginCall() {
    call_ = {width_, height_, 0, 0};
}

void PixelSurface::endCall() {
    touched({call_.left, call_.top, call_.right - call_.left, call_.bottom - call_.top});
}

void PixelSurface::touched(const PixelRect& area) {
    if (area.empty()) return;
    if (dirtyCallback_) dirtyCallback_(area);
}

void PixelSurface::stroke(Point a, Point b, double half, std::uint32_t value) {
    // Along the segment s from -half to length + half, across it t from -half to half. A centre
    // on an edge belongs to the band on its right or lower side, as with Qt's aliased pen: a
    // pen of 3 pixels centred on a pixel boundary covers the boundary's pixel and one below it.
    // `a` is the end further left (or up), so s grows rightward or downward, and so does t
    // unless the segment is upright. A zero-length segment is a square of the pen's size.
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double ux = length > 0 ? dx / length : 1;
    const double uy = length > 0 ? dy / length : 0;
    const double reach = length + half;
    const double extent = std::fabs(ux) * half + std::fabs(uy) * half;
    const Span rows =
        candidates(std::min(a.y, b.y) - half - extent, std::max(a.y, b.y) + half + extent, height_);
    for (int y = rows.first; y <= rows.last; ++y) {
        if (y % kLineBandRows == 0 && y != rows.first) {
            endCall();
            beginCall();
        }
        const double ry = centreOf(y) - a.y;
        // s = rx ux + ry uy and t = ry ux - rx uy as functions of rx.
        const auto [s0, s1] = within(ux, ry * uy, -half, reach);
        const auto [t0, t1] = within(-uy, ry * ux, -half, half);
        const Span columns = candidates(std::max(s0, t0) + a.x, std::min(s1, t1) + a.x, width_);
        auto inside = [&](int x) {
            const double rx = centreOf(x) - a.x;
            const double s = rx * ux + ry * uy;
            const double t = ry * ux - rx * uy;
            const bool across = ux > 0 ? t > -half && t <= half : t >= -half && t < half;
            return s > -half && s <= reach && across;
        };
        // s and t are monotonic in x, rounding included (a rounded sum or product never
        // reverses the order of its operands), so each bound holds on one run of columns and
        // the row's pixels are one run: found from both ends, then filled.
        int first = columns.first;
        while (first <= columns.last && !inside(first)) ++first;
        if (first > columns.last) continue;
        int last = columns.last;
        while (!inside(last)) --last;
        setRun(first, last, y, value);
    }
}

template <typename InSector>
void PixelSurface::ring(Point centre, double radius, double half, std::uint32_t value,
                        const InSector& inSector) {
    // Centres at a distance d with radius - half <= d < radius + half, compared squared.
    const double outer = radius + half;
    const double inner = radius - half;
    const double outer2 = outer * outer;
    const double inner2 = inner > 0 ? inner * inner : -1;
    const Span rows = candidates(centre.y - outer, centre.y + outer, height_);
    for (int y = rows.first; y <= rows.last; ++y) {
        const double dy = centreOf(y) - centre.y;
        const double room = outer2 - dy * dy;
        if (room < 0) continue;
        const double reach = std::sqrt(room);
        const Span columns = candidates(centre.x - reach, centre.x + reach, width_);
        for (int x = columns.first; x <= columns.last; ++x) {
            const double dx = centreOf(x) - centre.x;
            const double d2 = dx * dx + dy * dy;
            if (d2 < outer2 && d2 >= inner2 && inSector(dx, dy)) set(x, y, value);
        }
    }
}

void PixelSurface::cap(Point end, Point outward, double half, std::uint32_t value) {
    // Along `outward` from 0 to half, across it from -half to half.
    const Span rows = candidates(end.y - 2 * half, end.y + 2 * half, height_);
    const Span columns = candidates(end.x - 2 * half, end.x + 2 * half, width_);
    for (int y = rows.first; y <= rows.last; ++y) {
        const double ry = centreOf(y) - end.y;
        for (int x = columns.first; x <= columns.last; ++x) {
            const double rx = centreOf(x) - end.x;
            const double along = rx * outward.x + ry * outward.y;
            const double across = ry * outward.x - rx * outward.y;
            if (along >= 0 && along < half && across >= -half && across < half) set(x, y, value);
        }
    }
}

void PixelSurface::line(float x1, float y1, float x2, float y2, Rgb colour, int penWidth) {
    Point a{device(x1), device(y1)};
    Point b{device(x2), device(y2)};
    // The same pixels whichever end comes first.
    if (std::pair(b.x, b.y) < std::pair(a.x, a.y)) std::swap(a, b);
    beginCall();
    stroke(a, b, penWidth * ratio_ / 2, packed(colour));
    endCall();
}

void PixelSurface::fillRect(float x1, float y1, float x2, float y2, Rgb colour) {
    // Device pixels from the rounded left and top edges up to, not including, the rounded right
    // and bottom edges.
    // Far outside, or not a number, counts as the nearest side, before a conversion to an
    // integer could overflow.
    auto edge = [this](float twips, int size) {
        const double d = device(twips);
        if (!(d > 0)) return 0;
        if (!(d < size)) return size;
        return static_cast<int>(std::lround(d));
    };
    const int left = edge(std::min(x1, x2), width_);
    const int right = edge(std::max(x1, x2), width_);
    const int top = edge(std::min(y1, y2), height_);
    const int bottom = edge(std::max(y1, y2), height_);
    const std::uint32_t value = packed(colour);
    for (int y = top; y < bottom; ++y) {
        std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + left, right - left,
                    value);
    }
    touched({left, top, right - left, bottom - top});
}

void PixelSurface::circle(float cx, float cy, float radius, Rgb colour, int penWidth) {
    beginCall();
    ring({device(cx), device(cy)}, std::fabs(device(radius)), penWidth * ratio_ / 2, packed(colour),
         [](double, double) { return true; });
    endCall();
}

void PixelSurface::arc(float cx, float cy, float radius, double startRad, double endRad, Rgb colour,
                       int penWidth) {
    const Point centre{device(cx), device(cy)};
    const double r = std::fabs(device(radius));
    const double half = penWidth * ratio_ / 2;
    const std::uint32_t value = packed(colour);
    // Counter-clockwise on the screen, through 0 when the start exceeds the end.
    const double span =
        endRad >= startRad ? endRad - startRad : endRad + 2 * std::numbers::pi - startRad;
    const Direction s{canvas::sine(startRad), canvas::cosine(startRad)};
    const Direction e{canvas::sine(endRad), canvas::cosine(endRad)};
    beginCall();
    if (span > 0) {
        // A point (dx, dy) of the screen, y downward, is (dx, -dy) counted counter-clockwise;
        // cross(u, p) >= 0 when p lies within half a turn counter-clockwise of u.
        auto cross = [](double ux, double uy, double px, double py) { return ux * py - uy * px; };
        if (span <= std::numbers::pi) {
            ring(centre, r, half, value, [&](double dx, double dy) {
                return cross(s.cos, s.sin, dx, -dy) >= 0 && cross(dx, -dy, e.cos, e.sin) >= 0;
            });
        } else {
            // Everything but the open sector from the end round to the start, under half a turn.
            ring(centre, r, half, value, [&](double dx, double dy) {
                return !(cross(e.cos, e.sin, dx, -dy) > 0 && cross(dx, -dy, s.cos, s.sin) > 0);
            });
        }
    }
    // Square ends as the pen draws them: beyond the start against the direction of travel,
    // beyond the end along it. On the screen the travel at angle a points (-sin a, -cos a).
    cap({centre.x + r * s.cos, centre.y - r * s.sin}, {s.sin, s.cos}, half, value);
    cap({centre.x + r * e.cos, centre.y - r * e.sin}, {-e.sin, -e.cos}, half, value);
    endCall();
}

void PixelSurface::text(float x, float y, const std::string& utf8, Rgb colour, double sizePt) {
    const std::uint32_t value = packed(colour);
    beginCall();
    rasteriseText(utf8, device(x), device(y), textPixelSize(sizePt) * ratio_,
                  {0, 0, width_, height_}, [&](int px, int py) { set(px, py, value); });
    endCall();
}

}  // namespace canvas::pixels
