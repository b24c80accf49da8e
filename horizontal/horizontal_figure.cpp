// SPDX-License-Identifier: GPL-3.0-or-later
#include "horizontal/horizontal_figure.h"

#include "physics/constants.h"

namespace horizontal {

namespace {

using canvas::PictureBox;
using canvas::Point;
using canvas::Segment;

// The pulley: centre and radius as fractions of W and H.
constexpr double kPulleyX = 0.873;
constexpr double kPulleyY = 0.1565;
constexpr double kPulleyRadius = 0.03;

// A segment of the table between two points given as fractions of W and H.
struct TableSide {
    double x1, y1, x2, y2;
};
// clang-format off
constexpr TableSide kTable[] = {
    {0.1, 0.2, 0.8, 0.2},      // table top
    {0.1, 0.25, 0.8, 0.25},    // table underside
    {0.1, 0.2, 0.1, 0.25},     // table left end
    {0.8, 0.2, 0.8, 0.25},     // table right end
    {0.65, 0.25, 0.65, 0.85},  // right leg: left side, right side, foot
    {0.7, 0.25, 0.7, 0.85},
    {0.65, 0.85, 0.7, 0.85},
    {0.2, 0.25, 0.2, 0.85},    // left leg: left side, right side, foot
    {0.25, 0.25, 0.25, 0.85},
    {0.2, 0.85, 0.25, 0.85},
};
// clang-format on

// The arrows' lengths in twips, and which of them end in a head rather than a ring.
struct ArrowLengths {
    // Tension 1 and friction are scaled by W, tension 2 and weight by H, so the one tension of the
    // string gives two different lengths when W and H differ.
    double tension1 = 0;
    double tension2 = 0;
    double friction = 0;
    double weight = 0;
};
// Both tension arrows share one flag, because both show the same tension.
struct ArrowHeads {
    bool tension = false;
    bool friction = false;
    bool weight = false;
};

// Turns block positions and finished arrow lengths into the geometry of every part. It computes no
// forces, so figureOf and firstFigureOf can share it and differ only in where lengths and heads
// come from.
HorizontalFigure figureWith(const HorizontalScene& scene, const ArrowLengths& lengths,
                            const ArrowHeads& heads, double W, double H, double piValue) {
    const BlockRect& block1 = scene.block1;
    const BlockRect& block2 = scene.block2;
    const double cx1 = block1.centreX();
    const double cy1 = block1.centreY();
    const double cx2 = block2.centreX();
    const double cy2 = block2.centreY();
    const Point pulleyCentre{kPulleyX * W, kPulleyY * H};
    // Hangs at block 2's centre line, 0.9 W for a block from 0.85 W to 0.95 W, and starts level
    // with the pulley's centre.
    const Segment string2{{cx2, kPulleyY * H}, {cx2, block2.top}};
    HorizontalFigure f;
    f[HorizontalPart::Block1] = canvas::outlineOf(block1, canvas::SideOrder::TopBottomLeftRight);
    f[HorizontalPart::Block2] = canvas::outlineOf(block2, canvas::SideOrder::TopBottomLeftRight);
    f[HorizontalPart::String1] = Segment{{block1.right, cy1}, {kPulleyX * W, cy1}};
    f[HorizontalPart::String2] = string2;
    // Made from string2 with its ends swapped, so the erased string cannot drift from the drawn
    // one.
    f[HorizontalPart::String2FromBlock] = Segment{string2.to, string2.from};
    f[HorizontalPart::Tension1] =
        forceArrow(ArrowKind::TensionOnBlock1, cx1, cy1, lengths.tension1, heads.tension, piValue);
    f[HorizontalPart::Tension2] =
        forceArrow(ArrowKind::TensionOnBlock2, cx2, cy2, lengths.tension2, heads.tension, piValue);
    f[HorizontalPart::Friction] = forceArrow(ArrowKind::FrictionOnBlock1, cx1, cy1,
                                             lengths.friction, heads.friction, piValue);
    f[HorizontalPart::Weight] =
        forceArrow(ArrowKind::WeightOfBlock2, cx2, cy2, lengths.weight, heads.weight, piValue);
    f[HorizontalPart::Pulley] = canvas::Circle{pulleyCentre, kPulleyRadius * H};
    f[HorizontalPart::PulleyArm] = Segment{{0.8 * W, 0.2 * H}, pulleyCentre};
    return f;
}

}  // namespace

// The shaft starts at the block's centre and only one coordinate of the tip moves. y grows
// downward, so the upward tension subtracts the length and the weight adds it.
canvas::ForceArrow forceArrow(ArrowKind kind, double cx, double cy, double lengthTwips, bool head,
                              double piValue) {
    const double r = canvas::kArrowHeadRadius;
    Point tip{cx, cy};
    Point arcCentre;
    double startRad = 0;
    double endRad = 0;
    switch (kind) {
        case ArrowKind::TensionOnBlock1:
            tip.x = cx + lengthTwips;
            // The arc's centre lies one radius behind the tip, so the bulge just reaches the tip
            // and the arrow's full length stays true to the force.
            arcCentre = {tip.x - r, cy};
            // Angles run counter-clockwise from the right: 3/2 pi through 0 to 1/2 pi is the right
            // half of the circle. The other cases follow the same rule.
            startRad = piValue * 3 / 2;
            endRad = piValue / 2;
            break;
        case ArrowKind::TensionOnBlock2:
            tip.y = cy - lengthTwips;
            arcCentre = {cx, tip.y + r};
            startRad = 0;
            endRad = piValue;
            break;
        case ArrowKind::FrictionOnBlock1:
            tip.x = cx - lengthTwips;
            arcCentre = {tip.x + r, cy};
            startRad = piValue / 2;
            endRad = piValue * 3 / 2;
            break;
        case ArrowKind::WeightOfBlock2:
            tip.y = cy + lengthTwips;
            arcCentre = {cx, tip.y - r};
            // From pi through 3/2 pi to 0, which is the lower half, so the head points down.
            startRad = piValue;
            endRad = 0;
            break;
    }
    return {{{cx, cy}, tip},
            head ? canvas::halfCircleHead(arcCentre, startRad, endRad) : canvas::ringHead(tip)};
}

// The tension comes from the caller, while friction and weight are worked out from the set-up. The
// two must belong to the same bar settings or the arrows disagree.
HorizontalFigure figureOf(const HorizontalScene& scene, const Setup& setup, double tensionN,
                          double W, double H, double piValue) {
    const ArrowLengths lengths{
        .tension1 = tensionOnBlock1LengthTwips(W, tensionN),
        .tension2 = tensionOnBlock2LengthTwips(H, tensionN),
        .friction = frictionLengthTwips(W, setup),
        .weight = weightLengthTwips(H, setup.mass2),
    };
    const ArrowHeads heads{
        .tension = tensionN != 0,
        .friction = setup.frictionSteps != 0,
        .weight = setup.mass2 != 0,
    };
    return figureWith(scene, lengths, heads, W, H, piValue);
}

// With the laid-out values the tension on block 1 is 0.00015 x 245 = 0.03675 of W long and the
// weight 0.00015 x 490 = 0.0735 of H.
HorizontalFigure firstFigureOf(const HorizontalScene& loaded, const Setup& laidOut, double W,
                               double H, double piValue) {
    const ArrowLengths lengths{
        .tension1 = kForceScale * W * kLaidOutTensionN,
        .tension2 = kForceScale * H * kLaidOutTensionN,
        .friction = kForceScale * W * laidOut.mass1 * laidOut.frictionSteps * canvas::kHundredthG,
        .weight = kForceScale * H * kLaidOutWeightN,
    };
    // Fixed rather than derived, so they fit only a layout whose friction bar starts at 0 and
    // whose hanging mass is not 0.
    const ArrowHeads heads{.tension = true, .friction = false, .weight = true};
    return figureWith(loaded, lengths, heads, W, H, piValue);
}

std::array<canvas::Strip, 2> markerStrips(double W, double H) {
    // Block 2's marks start at its home bottom, which for a light block lies above 0.3 H; the
    // side strip also stays clear of block 2's left side at 0.85 W.
    return {canvas::Strip{0.1 * W, 0.04 * H, 0.9 * W, 0.06 * H},
            canvas::Strip{0.75 * W, 0.26 * H, 0.84 * W, 0.9 * H}};
}

// Reads the blocks where they stand at the call, so a tick must move the scene first. Both marks
// lie inside markerStrips: 0.05 H is between 0.04 H and 0.06 H, and 0.8 W is between 0.75 W and
// 0.84 W. A mark moved outside them would not be wiped.
void drawMarks(PictureBox& picture, const HorizontalScene& scene) {
    const double W = picture.Width();
    const double H = picture.Height();
    canvas::drawMark(picture, {scene.block1.right, 0.05 * H});
    canvas::drawMark(picture, {0.8 * W, scene.block2.bottom});
}

// No later pass draws the table again. The blocks keep clear of it, block 1 ending at 0.18 H above
// the top at 0.2 H and block 2 starting at 0.85 W beyond the end at 0.8 W.
void drawFirstPicture(PictureBox& picture, const HorizontalFigure& first) {
    const double W = picture.Width();
    const double H = picture.Height();
    for (const TableSide& g : kTable) {
        picture.line(g.x1 * W, g.y1 * H, g.x2 * W, g.y2 * H, canvas::kBlack);
    }
    canvas::drawFigure(picture, first, kFirstPictureParts, kHorizontalColours);
}

}  // namespace horizontal
