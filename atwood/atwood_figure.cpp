// SPDX-License-Identifier: GPL-3.0-or-later
#include "atwood/atwood_figure.h"

namespace atwood {

namespace {

using canvas::PictureBox;
using canvas::Segment;

// Turns a computed scene into shapes for the picture, one for each AtwoodPart, and paints the
// title, pulley and marks around them. figureOf takes positions from the scene and picks the arrow
// heads from the masses and the tension. It draws nothing itself: the screen hands its result to
// the drawing passes and keeps it for erasing. The fractions of W used here fit the block columns
// set in homeScene.
canvas::Segment stringTo(const BlockRect& block, double pulleyY) {
    const double x = block.centreX();
    return {{x, pulleyY}, {x, block.top}};
}

// The head's centre sits one radius above the tip, so the arc touches the tip instead of passing
// it. At 0 kg tip and tail coincide.
canvas::ForceArrow weightArrow(const VerticalArrow& a, bool head, double pi) {
    const Segment shaft{{a.x, a.tailY}, {a.x, a.tipY}};
    if (!head) return {shaft, canvas::ringHead(shaft.to)};
    return {shaft, canvas::halfCircleHead({a.x, a.tipY - canvas::kArrowHeadRadius}, pi, 0)};
}

canvas::ForceArrow tensionArrow(const VerticalArrow& a, bool head, double pi) {
    const Segment shaft{{a.x, a.tailY}, {a.x, a.tipY}};
    if (!head) return {shaft, canvas::ringHead(shaft.to)};
    return {shaft, canvas::halfCircleHead({a.x, a.tipY + canvas::kArrowHeadRadius}, 0, pi)};
}

}  // namespace

AtwoodFigure figureOf(const AtwoodScene& scene, const Setup& setup, double tensionN, double pulleyY,
                      double piValue) {
    constexpr canvas::SideOrder order = canvas::SideOrder::TopLeftBottomRight;
    const bool weight1Head = setup.mass1 != 0;
    const bool weight2Head = setup.mass2 != 0;
    // One flag serves both arrows because the string has one tension: with 100 kg and 0 kg it is
    // 0, so both get rings while weight 1 keeps its arc.
    const bool tensionHeads = tensionN != 0;
    AtwoodFigure f;
    f[AtwoodPart::String1] = stringTo(scene.block1, pulleyY);
    f[AtwoodPart::String2] = stringTo(scene.block2, pulleyY);
    f[AtwoodPart::Block1] = canvas::outlineOf(scene.block1, order);
    f[AtwoodPart::Block2] = canvas::outlineOf(scene.block2, order);
    f[AtwoodPart::Weight1] = weightArrow(scene.weightArrow1, weight1Head, piValue);
    f[AtwoodPart::Weight2] = weightArrow(scene.weightArrow2, weight2Head, piValue);
    f[AtwoodPart::Tension1] = tensionArrow(scene.tensionArrow1, tensionHeads, piValue);
    f[AtwoodPart::Tension2] = tensionArrow(scene.tensionArrow2, tensionHeads, piValue);
    return f;
}

std::array<canvas::Strip, 2> markerStrips(double W, double H) {
    // Each strip must enclose its column of marks, at 0.25 W and 0.75 W in drawMarks, yet stay out
    // of the block columns, 0.3 W to 0.4 W and 0.6 W to 0.7 W.
    return {canvas::Strip{0.2 * W, 0.2 * H, 0.3 * W, 0.97 * H},
            canvas::Strip{0.73 * W, 0.2 * H, 0.8 * W, 0.97 * H}};
}

void drawMarks(PictureBox& picture, const AtwoodScene& scene) {
    const double W = picture.Width();
    canvas::drawMark(picture, {0.25 * W, scene.block1.bottom});
    canvas::drawMark(picture, {0.75 * W, scene.block2.bottom});
}

void drawFirstPicture(PictureBox& picture, const AtwoodFigure& first, double pulleyX,
                      double pulleyY) {
    const double W = picture.Width();
    const double H = picture.Height();
    picture.CurrentX = 0.05 * W;
    picture.CurrentY = 0.05 * H;
    picture.print("Máquina de");
    picture.CurrentX = 0.08 * W;
    picture.CurrentY = 0.10 * H;
    picture.print("Atwood");
    // With pulleyX at 0.5 W the rim reaches 0.35 W and 0.65 W, the centres of the two blocks, so
    // both strings hang straight down from it.
    picture.circle(pulleyX, pulleyY, 0.15 * W, canvas::kBlack);
    picture.circle(pulleyX, pulleyY, 0.02 * W, canvas::kBlack);
    canvas::drawFigure(picture, first, kFirstPictureParts, kAtwoodColours);
}

}  // namespace atwood
