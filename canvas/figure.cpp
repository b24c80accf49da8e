// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/figure.h"

namespace canvas {

// Turns the pieces of a figure into calls on a PictureBox. The outlineOf overloads fix a block's
// four sides and their drawing order as plain values, and the draw overloads break compound pieces
// down into segments, circles and arcs. Nothing is kept between calls, so a caller that wants to
// erase a piece must pass the same values again.
BlockOutline outlineOf(const BlockRect& b, SideOrder order) {
    const Segment top{{b.left, b.top}, {b.right, b.top}};
    const Segment bottom{{b.left, b.bottom}, {b.right, b.bottom}};
    const Segment left{{b.left, b.top}, {b.left, b.bottom}};
    const Segment right{{b.right, b.top}, {b.right, b.bottom}};
    if (order == SideOrder::TopBottomLeftRight) return {{top, bottom, left, right}};
    return {{top, left, bottom, right}};
}

BlockOutline outlineOf(const Point& a, const Point& b, const Point& c, const Point& d) {
    // With a (0,0), b (4,0), c (0,2), d (4,2), b-d and c-a are the short sides; swapping c and d
    // would draw the diagonals instead.
    return {{Segment{a, b}, Segment{c, d}, Segment{b, d}, Segment{c, a}}};
}

void draw(PictureBox& picture, const Segment& s, Rgb colour) {
    picture.line(s.from.x, s.from.y, s.to.x, s.to.y, colour);
}

void draw(PictureBox& picture, const Circle& c, Rgb colour) {
    picture.circle(c.centre.x, c.centre.y, c.radius, colour);
}

void draw(PictureBox& picture, const BlockOutline& outline, Rgb colour) {
    for (const Segment& side : outline.sides) draw(picture, side, colour);
}

void draw(PictureBox& picture, const ForceArrow& arrow, Rgb colour) {
    draw(picture, arrow.shaft, colour);
    const ArrowHead& head = arrow.head;
    switch (head.shape) {
        case ArrowHead::Shape::HalfCircle:
            picture.arc(head.centre.x, head.centre.y, kArrowHeadRadius, colour, head.startRad,
                        head.endRad);
            break;
        case ArrowHead::Shape::Ring:
            picture.circle(head.centre.x, head.centre.y, kZeroForceRingRadius, colour);
            break;
        case ArrowHead::Shape::None:
            break;
    }
}

void draw(PictureBox& picture, const Piece& piece, Rgb colour) {
    // Each alternative of Piece needs its own draw overload: without one, the shape would convert
    // back to a Piece and this function would call itself endlessly.
    std::visit([&](const auto& shape) { draw(picture, shape, colour); }, piece);
}

void drawMark(PictureBox& picture, const Point& centre) {
    picture.circle(centre.x, centre.y, kMarkRadius, kBlue);
}

void wipe(PictureBox& picture, const Strip& strip) {
    picture.fillRect(strip.x1, strip.y1, strip.x2, strip.y2, kBackground);
}

}  // namespace canvas
