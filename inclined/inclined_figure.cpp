// SPDX-License-Identifier: GPL-3.0-or-later
#include "inclined/inclined_figure.h"

#include <cmath>

#include "canvas/numbers.h"
#include "physics/constants.h"
#include "physics/trigonometry.h"

namespace inclined {

namespace {

using canvas::ForceArrow;
using canvas::PictureBox;
using canvas::Segment;

// The foot of the plane, where the slope meets the base line.
Point footOf(double W, double H) {
    // The scene's plane starts from this same point: homeScene puts planeTop 0.75 W along the
    // slope from (0.2 W, 0.85 H). If one changes without the other, the drawn slope no longer runs
    // at the set-up's angle.
    return {0.2 * W, 0.85 * H};
}

}  // namespace

// Shafts and outline come from the scene's points; only the arrowheads are worked out here, from
// the angle. The set-up must therefore hold the angle the scene was placed at, or the heads turn
// away from their shafts.
InclinedFigure figureOf(const InclinedScene& scene, const Setup& setup, double W, double H,
                        double piValue) {
    // In double, as the arc angles below are formed: angleDeg / 180 is no integer division.
    const double angleDeg = setup.angleDeg;
    const double thetaRad = angleDeg * piValue / canvas::kDegreesPerHalfTurn;
    const double s = canvas::sine(thetaRad);
    const double c = canvas::cosine(thetaRad);
    const double r = canvas::kArrowHeadRadius;
    // Arc angles that turn with the plane: theta, theta + pi/2, theta + pi, theta + 3 pi/2.
    const double turned = angleDeg * piValue / 180;
    // At 30 degrees the four angles are 30, 120, 210 and 300 degrees, in radians. A head takes two
    // of them half a turn apart, and arrows pointing opposite ways take the same two in swapped
    // order.
    const double turnedQuarter = angleDeg * piValue / 180 + piValue / 2;
    const double turnedHalf = (angleDeg / 180 + 1) * piValue;
    const double turnedThreeQuarters = angleDeg * piValue / 180 + piValue * 3 / 2;
    const bool upright = angleDeg == kUprightDeg;

    const Point& centre = scene.blockCentre;
    const Point& weightTip = scene.weightTip;
    const Point& perpTip = scene.weightPerpTip;
    const Point& normalTip = scene.normalTip;
    const Point& frictionTip = scene.frictionTip;

    const Point foot = footOf(W, H);
    const Point rightAngle{scene.planeTop.x, 0.85 * H};
    // Runs from the weight's tip back to the perpendicular's tip, so the head belongs at the
    // segment's first point.
    ForceArrow alongPlane{{weightTip, perpTip}, canvas::kNoHead};
    if (!upright) {
        // With y growing downward, this moves the centre up the slope by r; the middle of the arc,
        // at theta + pi, then falls back on the tip.
        alongPlane.head = canvas::halfCircleHead({weightTip.x + r * c, weightTip.y - r * s},
                                                 turnedQuarter, turnedThreeQuarters);
    }
    // At 0 degrees homeScene takes a friction length of 0 for any coefficient, as the tangent is
    // 0, so the tip equals the centre and the head stays off.
    ForceArrow friction{{centre, frictionTip}, canvas::kNoHead};
    // Exact comparison of the stored coordinates: a friction of no length has no head.
    if (!upright && frictionTip.x != centre.x && frictionTip.y != centre.y) {
        friction.head = canvas::halfCircleHead({frictionTip.x - r * c, frictionTip.y + r * s},
                                               turnedThreeQuarters, turnedQuarter);
    }

    InclinedFigure figure;
    figure[InclinedPart::Slope] = Segment{foot, scene.planeTop};
    figure[InclinedPart::Base] = Segment{foot, rightAngle};
    figure[InclinedPart::Upright] = Segment{rightAngle, scene.planeTop};
    figure[InclinedPart::Block] =
        canvas::outlineOf(scene.cornerA, scene.cornerB, scene.cornerC, scene.cornerD);
    figure[InclinedPart::Weight] =
        ForceArrow{{centre, weightTip},
                   canvas::halfCircleHead({weightTip.x, weightTip.y - r * s}, piValue, 0)};
    figure[InclinedPart::Perpendicular] = ForceArrow{
        {centre, perpTip},
        canvas::halfCircleHead({perpTip.x - r * s, perpTip.y - r * c}, turnedHalf, turned)};
    figure[InclinedPart::AlongPlane] = alongPlane;
    figure[InclinedPart::Normal] = ForceArrow{
        {centre, normalTip},
        canvas::halfCircleHead({normalTip.x + r * s, normalTip.y + r * c}, turned, turnedHalf)};
    figure[InclinedPart::Friction] = friction;
    return figure;
}

// Expects the scene of loadScene, whose planeTop lies at the foot's height, 0.85 H. Nothing is
// turned, so the arcs use plain 0 and pi.
InclinedFigure firstFigureOf(const InclinedScene& loaded, double W, double H, double piValue) {
    const double r = canvas::kArrowHeadRadius;
    const Point& centre = loaded.blockCentre;
    const Point& weightTip = loaded.weightTip;
    const Point& normalTip = loaded.normalTip;
    InclinedFigure figure;
    figure[InclinedPart::Slope] = Segment{footOf(W, H), loaded.planeTop};
    // A and D are opposite corners, as are B and C; pairing either two would draw a diagonal
    // instead of a side.
    figure[InclinedPart::Block] = canvas::BlockOutline{
        {Segment{loaded.cornerA, loaded.cornerB}, Segment{loaded.cornerC, loaded.cornerD},
         Segment{loaded.cornerA, loaded.cornerC}, Segment{loaded.cornerB, loaded.cornerD}}};
    figure[InclinedPart::Weight] =
        ForceArrow{{centre, weightTip}, canvas::halfCircleHead(weightTip, piValue, 0)};
    figure[InclinedPart::Normal] = ForceArrow{
        {centre, normalTip}, canvas::halfCircleHead({normalTip.x, normalTip.y + r}, 0, piValue)};
    return figure;
}

// Each strip is centred on the line where drawMarks puts its marks, 0.05 W and 0.95 H, so the two
// functions must change together. With H at 6000 the bottom strip reaches 60 twips above and below
// that line.
std::array<canvas::Strip, 2> markerStrips(double W, double H) {
    return {canvas::Strip{0.04 * W, 0.05 * H, 0.06 * W, 0.95 * H},
            canvas::Strip{0.04 * W, 0.94 * H, 0.96 * W, 0.96 * H}};
}

void drawMarks(PictureBox& picture, const InclinedScene& scene) {
    const double W = picture.Width();
    const double H = picture.Height();
    canvas::drawMark(picture, {0.05 * W, scene.cornerA.y});
    canvas::drawMark(picture, {scene.cornerA.x, 0.95 * H});
}

void drawFirstPicture(PictureBox& picture, const InclinedFigure& first) {
    const double W = picture.Width();
    const double H = picture.Height();
    // The position and colour must be set before print, which writes with the picture's current
    // ones.
    picture.CurrentX = 0.35 * W;
    picture.CurrentY = 0.05 * H;
    picture.ForeColor = canvas::kBlack;
    picture.print("Plano Inclinado");
    canvas::drawFigure(picture, first, kFirstPictureParts, kInclinedColours);
}

}  // namespace inclined
