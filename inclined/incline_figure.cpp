// SPDX-License-Identifier: GPL-3.0-or-later
#include "inclined/incline_figure.h"

#include "canvas/numbers.h"
#include "canvas/trigonometry.h"
#include "canvas/types.h"

namespace inclined {

namespace {

using canvas::PictureBox;
using canvas::Rgb;

// The foot of the plane, where the slope meets the base line.
Point footOf(const PictureBox& picture) {
    const double W = picture.Width();
    const double H = picture.Height();
    return {0.2 * W, 0.85 * H};
}

// Every straight line of the figure passes through here. Drawing and erasing hand over the stored
// points in the same order, so a shaft is covered by the very line that set it.
void segment(PictureBox& picture, const Point& from, const Point& to, Rgb colour) {
    picture.line(from.x, from.y, to.x, to.y, colour);
}

// Only planeTop comes from the scene; the foot and the right angle are worked out from the
// picture's size. When the top stands straight above the foot, the base line has no length and the
// triangle shrinks to one upright line.
void plane(PictureBox& picture, const InclineScene& scene, Rgb colour) {
    const double H = picture.Height();
    const Point foot = footOf(picture);
    const Point rightAngle{scene.planeTop.x, 0.85 * H};
    segment(picture, foot, scene.planeTop, colour);
    segment(picture, foot, rightAngle, colour);
    segment(picture, rightAngle, scene.planeTop, colour);
}

// Edges AB and CD run along the slope and BD and CA join their ends, so the outline closes; A-D
// and B-C are its diagonals. It is not filled, which leaves the lines inside it visible.
void block(PictureBox& picture, const InclineScene& scene, Rgb colour) {
    segment(picture, scene.cornerA, scene.cornerB, colour);
    segment(picture, scene.cornerC, scene.cornerD, colour);
    segment(picture, scene.cornerB, scene.cornerD, colour);
    segment(picture, scene.cornerC, scene.cornerA, colour);
}

// An arrow with an empty head is drawn as a bare shaft. The same function erases when it is given
// the background colour.
void arrow(PictureBox& picture, const Arrow& a, Rgb colour) {
    segment(picture, a.from, a.to, colour);
    if (a.head) {
        picture.arc(a.head->centre.x, a.head->centre.y, kArrowHeadRadius, colour, a.head->startRad,
                    a.head->endRad);
    }
}

}  // namespace

FigureArrows arrowsOf(const InclineScene& scene, double angleDeg, double thetaRad, double piValue) {
    const double s = canvas::sine(thetaRad);
    const double c = canvas::cosine(thetaRad);
    const double r = kArrowHeadRadius;
    // Arc angles that turn with the plane: theta, theta + pi/2, theta + pi, theta + 3 pi/2.
    const double turned = angleDeg * piValue / 180;
    // At 30 degrees the four angles are 30, 120, 210 and 300 degrees. At 90 degrees the last one
    // reaches a whole turn, which is why the two heads that use it are left out there.
    const double turnedQuarter = angleDeg * piValue / 180 + piValue / 2;
    const double turnedHalf = (angleDeg / 180 + 1) * piValue;
    const double turnedThreeQuarters = angleDeg * piValue / 180 + piValue * 3 / 2;
    // An exact test, so 89 degrees still keeps its heads: 89 + 270 = 359 stays below a full turn.
    const bool upright = angleDeg == kUprightDeg;

    const Point& centre = scene.blockCentre;
    const Point& weightTip = scene.weightTip;
    const Point& perpTip = scene.weightPerpTip;
    const Point& normalTip = scene.normalTip;
    const Point& frictionTip = scene.frictionTip;

    FigureArrows arrows;
    arrows.weight = {centre, weightTip, ArrowHead{{weightTip.x, weightTip.y - r * s}, piValue, 0}};
    // The y axis points down, so (s, c) is the direction into the plane. The centre lies one
    // radius back from the tip, at 30 degrees 30 twips in x and about 52 in y, and the half circle
    // bulges towards the tip.
    arrows.perpendicular = {centre, perpTip,
                            ArrowHead{{perpTip.x - r * s, perpTip.y - r * c}, turnedHalf, turned}};
    // The shaft closes the triangle of weight and perpendicular component. Its head sits at the
    // weight's tip, the `from` end, because this component points down the slope, to the left.
    arrows.alongPlane = {weightTip, perpTip, std::nullopt};
    if (!upright) {
        arrows.alongPlane.head = ArrowHead{
            {weightTip.x + r * c, weightTip.y - r * s}, turnedQuarter, turnedThreeQuarters};
    }
    // The perpendicular head mirrored: the offset changes sign and the arc's ends swap, so the
    // head points away from the plane.
    arrows.normal = {centre, normalTip,
                     ArrowHead{{normalTip.x + r * s, normalTip.y + r * c}, turned, turnedHalf}};
    arrows.friction = {centre, frictionTip, std::nullopt};
    // Exact comparison of the stored coordinates: a friction of no length has no head.
    if (!upright && frictionTip.x != centre.x && frictionTip.y != centre.y) {
        // The centre lies down the slope from the tip and the arc takes the upper half, so the
        // head points up the slope. An exactly level shaft has equal y coordinates and gets no
        // head either.
        arrows.friction.head = ArrowHead{
            {frictionTip.x - r * c, frictionTip.y + r * s}, turnedThreeQuarters, turnedQuarter};
    }
    return arrows;
}

// Nothing about the drawing is remembered here: to remove the figure, the caller must pass the
// same scene and angle to eraseScene and erasePlane.
void drawScene(PictureBox& picture, const InclineScene& scene, double angleDeg, double piValue) {
    plane(picture, scene, canvas::kBlack);
    block(picture, scene, canvas::kBlue);
    const FigureArrows arrows =
        arrowsOf(scene, angleDeg, canvas::degreesToRadians(angleDeg), piValue);
    // Over the block and the plane; the weight over the components it is split into.
    arrow(picture, arrows.perpendicular, canvas::kGreen);
    arrow(picture, arrows.alongPlane, canvas::kYellow);
    arrow(picture, arrows.normal, canvas::kGreen);
    arrow(picture, arrows.weight, canvas::kRed);
    // Drawn last, so its yellow lies on top at the block's centre, where the weight, perpendicular
    // and normal shafts also begin.
    arrow(picture, arrows.friction, canvas::kYellow);
}

// The plane is not erased, but arrows that cross it take some of its pixels away; drawScene
// restores them by drawing all three sides again.
void eraseScene(PictureBox& picture, const InclineScene& scene, double angleDeg, double piValue) {
    const Rgb background = canvas::kBackground;
    block(picture, scene, background);
    const FigureArrows arrows = arrowsOf(scene, angleDeg, angleDeg * piValue / 180, piValue);
    arrow(picture, arrows.weight, background);
    arrow(picture, arrows.perpendicular, background);
    arrow(picture, arrows.alongPlane, background);
    arrow(picture, arrows.normal, background);
    arrow(picture, arrows.friction, background);
}

// Needed when the plane's angle changes, and to be called with the old scene, before planeTop is
// replaced.
void erasePlane(PictureBox& picture, const InclineScene& scene) {
    plane(picture, scene, canvas::kBackground);
}

void clearTraceStrips(PictureBox& picture) {
    const double W = picture.Width();
    const double H = picture.Height();
    // Each strip is centred on its line of marks. With W = 7080 this one spans 283.2 to 424.8, and
    // a mark at 354 with radius 30 spans 324 to 384. The title starts at 0.35 W, outside both
    // strips.
    picture.fillRect(0.04 * W, 0.05 * H, 0.06 * W, 0.95 * H, canvas::kBackground);
    picture.fillRect(0.04 * W, 0.94 * H, 0.96 * W, 0.96 * H, canvas::kBackground);
}

void drawTraceMarks(PictureBox& picture, const Point& cornerA) {
    const double W = picture.Width();
    const double H = picture.Height();
    // The left mark keeps only the corner's height and the bottom mark only its abscissa. Marks
    // are not recorded anywhere, so they go only when clearTraceStrips wipes the strips.
    picture.circle(0.05 * W, cornerA.y, kTraceMarkRadius, canvas::kBlue);
    picture.circle(cornerA.x, 0.95 * H, kTraceMarkRadius, canvas::kBlue);
}

void writeTitle(PictureBox& picture) {
    const double W = picture.Width();
    const double H = picture.Height();
    // Position and colour must be set before print, which takes both from the picture's current
    // state.
    picture.CurrentX = 0.35 * W;
    picture.CurrentY = 0.05 * H;
    picture.ForeColor = canvas::kBlack;
    picture.print("Plano Inclinado");
}

void drawLoadFigure(PictureBox& picture, const InclineScene& loaded, double piValue) {
    // One line is enough for a flat plane: slope and base coincide and the upright side has no
    // height.
    segment(picture, footOf(picture), loaded.planeTop, canvas::kBlack);
    segment(picture, loaded.cornerA, loaded.cornerB, canvas::kBlue);
    segment(picture, loaded.cornerC, loaded.cornerD, canvas::kBlue);
    segment(picture, loaded.cornerA, loaded.cornerC, canvas::kBlue);
    segment(picture, loaded.cornerB, loaded.cornerD, canvas::kBlue);
    const Point& centre = loaded.blockCentre;
    const Point& weightTip = loaded.weightTip;
    const Point& normalTip = loaded.normalTip;
    segment(picture, centre, weightTip, canvas::kRed);
    // The same head that arrowsOf gives at 0 degrees, where r * s is zero and the centre falls on
    // the tip.
    picture.arc(weightTip.x, weightTip.y, kArrowHeadRadius, canvas::kRed, piValue, 0);
    segment(picture, centre, normalTip, canvas::kGreen);
    // Centred one radius below the tip, so the upper half circle touches it, again as arrowsOf has
    // it at 0 degrees.
    picture.arc(normalTip.x, normalTip.y + kArrowHeadRadius, kArrowHeadRadius, canvas::kGreen, 0,
                piValue);
}

}  // namespace inclined
