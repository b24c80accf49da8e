// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces every simulation picture is made of: segments, block outlines, force arrows with
// their heads, circles, and the marks and strips of a run. A screen lays its figure out as a
// value of these pieces, every point and every choice of head included, and draws it in a
// palette; erasing is drawing the recorded figure again in the background colour.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <type_traits>
#include <variant>

#include "canvas/block_rect.h"
#include "canvas/controls.h"
#include "canvas/types.h"

namespace canvas {

// Radius of an arrowhead, a half circle whose apex touches the arrow's tip, twips.
inline constexpr double kArrowHeadRadius = 60;
// Radius of the ring on the tip of an arrow whose force is zero, twips.
inline constexpr double kZeroForceRingRadius = 30;
// Radius of the marks a run leaves every tenth of a second, twips.
inline constexpr double kMarkRadius = 30;

struct Segment {
    Point from;
    Point to;
    friend bool operator==(const Segment&, const Segment&) = default;
};

struct Circle {
    Point centre;
    double radius = 0;
    friend bool operator==(const Circle&, const Circle&) = default;
};

// How a force arrow ends: a half circle of kArrowHeadRadius (angles in radians, counter-clockwise
// from startRad to endRad), a ring of kZeroForceRingRadius centred on the tip, or nothing.
struct ArrowHead {
    enum class Shape { None, HalfCircle, Ring };
    Shape shape = Shape::None;
    Point centre;
    double startRad = 0;
    double endRad = 0;
    friend bool operator==(const ArrowHead&, const ArrowHead&) = default;
};

inline ArrowHead halfCircleHead(Point centre, double startRad, double endRad) {
    return {ArrowHead::Shape::HalfCircle, centre, startRad, endRad};
}
inline ArrowHead ringHead(Point tip) {
    return {ArrowHead::Shape::Ring, tip, 0, 0};
}
inline constexpr ArrowHead kNoHead{};

// The shaft is drawn from its first point to its second, and the head sits on the tip: the
// second point, except for the inclined plane's component of the weight along the plane, which
// is drawn from its tip.
struct ForceArrow {
    Segment shaft;
    ArrowHead head;
    friend bool operator==(const ForceArrow&, const ForceArrow&) = default;
};

// A block's four sides in the order they are drawn.
struct BlockOutline {
    std::array<Segment, 4> sides;
    friend bool operator==(const BlockOutline&, const BlockOutline&) = default;
};

// The two orders in which the screens draw a rectangle's sides.
enum class SideOrder {
    TopBottomLeftRight,
    TopLeftBottomRight,
};
BlockOutline outlineOf(const BlockRect& block, SideOrder order);
// A block turned with its plane, from its four corners (a and b on one long side, c and d on the
// other, a across from c): sides a-b, c-d, b-d, c-a.
BlockOutline outlineOf(const Point& a, const Point& b, const Point& c, const Point& d);

void draw(PictureBox& picture, const Segment& segment, Rgb colour);
void draw(PictureBox& picture, const Circle& circle, Rgb colour);
void draw(PictureBox& picture, const BlockOutline& outline, Rgb colour);
void draw(PictureBox& picture, const ForceArrow& arrow, Rgb colour);

using Piece = std::variant<Segment, Circle, BlockOutline, ForceArrow>;
void draw(PictureBox& picture, const Piece& piece, Rgb colour);

// A screen's figure: one piece for each part, named by the screen's enum Part, whose last member
// Count is no part. It holds every point and every choice of how a piece is drawn, so drawing it
// again in the background colour removes exactly what it drew.
template <typename Part>
struct Figure {
    static constexpr std::size_t kParts = static_cast<std::size_t>(Part::Count);
    std::array<Piece, kParts> pieces;

    Piece& operator[](Part part) { return pieces[static_cast<std::size_t>(part)]; }
    const Piece& operator[](Part part) const { return pieces[static_cast<std::size_t>(part)]; }
    template <typename T>
    const T& get(Part part) const {
        return std::get<T>((*this)[part]);
    }
    friend bool operator==(const Figure&, const Figure&) = default;
};

// The colour of each part of a figure.
template <typename Part>
struct Palette {
    std::array<Rgb, Figure<Part>::kParts> colours;

    Rgb operator[](Part part) const { return colours[static_cast<std::size_t>(part)]; }
    // The palette that gives each part the colour `colourOf(part)`.
    template <typename ColourOf>
    static constexpr Palette of(ColourOf colourOf) {
        Palette palette{};
        for (std::size_t i = 0; i < Figure<Part>::kParts; ++i) {
            palette.colours[i] = colourOf(static_cast<Part>(i));
        }
        return palette;
    }
};

// Every part in the background colour: drawing a recorded figure in it erases the figure.
template <typename Part>
inline constexpr Palette<Part> kErasing = Palette<Part>::of([](Part) { return kBackground; });

// The one way a figure reaches the picture: the parts in `order`, each in its palette colour.
template <typename Part>
void drawFigure(PictureBox& picture, const Figure<Part>& figure,
                std::type_identity_t<std::span<const Part>> order, const Palette<Part>& palette) {
    for (const Part part : order) draw(picture, figure[part], palette[part]);
}

// A mark of a run, a blue ring of kMarkRadius.
void drawMark(PictureBox& picture, const Point& centre);

// The rectangle between two opposite corners where a run leaves its marks, twips.
struct Strip {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
};
// Fills the strip with the background colour, which removes the marks in it.
void wipe(PictureBox& picture, const Strip& strip);

}  // namespace canvas
