// SPDX-License-Identifier: GPL-3.0-or-later
// The inclined plane as numbers: the acceleration and the texts it leads to, the figure at the top
// of the slope, one tick's slide and the end of a run. Nothing here draws or formats, so every bar
// setting and every run can be swept through these functions; the screen's handlers call them.
//
// Angles are the integer degrees of the angle bar; friction coefficients are the bar position over
// 1000; W and H are the picture's outer width and height in twips; points are twips from the
// top-left corner of the picture's interior, y downward.
#pragma once

#include "canvas/constants.h"
#include "canvas/types.h"

namespace inclined {

using canvas::Point;

// The movable figure. The component of the weight along the plane has no point of its own: it
// runs between weightPerpTip and weightTip.
struct InclinedScene {
    Point planeTop;     // upper vertex of the plane; the right-angle vertex is below it at 0.85 H
    Point slideStart;   // on the slope, 1 m from the foot: the block's downhill face stands over it
    Point cornerA;      // downhill, next to the plane
    Point cornerB;      // uphill, next to the plane
    Point cornerC;      // downhill, away from the plane
    Point cornerD;      // uphill, away from the plane
    Point blockCentre;  // the tail of every force arrow
    Point weightTip;
    Point weightPerpTip;
    Point normalTip;
    Point frictionTip;
    friend bool operator==(const InclinedScene&, const InclinedScene&) = default;
};

// The slope is drawn at 0.65 W twips per metre. g x 0.65 as the double product
// (6.370000000000001), the scale of one tick's slide.
inline constexpr double kPlaneScaleTimesG = canvas::kG * 0.65;

// The friction coefficient of an HScroll2 position.
double frictionCoefOf(int frictionBarValue);

// Acceleration down the slope, m/s^2; the block slides only when it is above 0.
double accelerationMps2(int angleDeg, double frictionCoef);
bool canSlide(int angleDeg, double frictionCoef);

// What the acceleration box shows after a scroll-bar change.
enum class AccelerationShown {
    Value,            // the acceleration, "#,##0.00"
    FrictionGreater,  // "Fricción mayor"
    Zero,             // "0": a flat plane, or a block exactly balanced
};
struct Results {
    double accelerationMps2 = 0;
    AccelerationShown shown = AccelerationShown::Zero;
};
// fromAngleBar: the change came from the angle bar.
Results computeResults(int angleDeg, double frictionCoef, bool fromAngleBar);

// The angle of a vertical plane, degrees.
inline constexpr int kUprightDeg = 90;

// Length of the friction arrow, twips: kinetic friction while the coefficient is at most the
// slope's tangent or the plane is vertical, otherwise static friction equal to the pull down the
// slope.
double frictionMagnitude(int angleDeg, double frictionCoef, double widthTwips);

// The figure at home: the plane for the angle and the block at its top, with its five arrows.
InclinedScene computeScene(int angleDeg, double frictionCoef, double widthTwips, double heightTwips);

// The figure a run starts from: the block back at the top of the plane `planeTop` (kept from the
// last refresh), its friction arrow always kinetic.
InclinedScene startScene(const Point& planeTop, int angleDeg, double frictionCoef, double widthTwips,
                        double heightTwips);

// The figure the screen draws when it loads: the flat plane, the block at its right end, the
// weight and the normal force.
InclinedScene loadScene(double widthTwips, double heightTwips);

// One tick: moves the block and its arrow tips down the slope by the distance covered between
// the simulated times prevSimTimeS and simTimeS. The plane does not move.
void slideScene(InclinedScene& scene, int angleDeg, double frictionCoef, double widthTwips,
                double simTimeS, double prevSimTimeS);

// True when a tick must end the run instead of moving: the block has reached the foot of the
// plane, the plane is flat, or the bars were moved since the start to a set-up that cannot slide.
bool tickEndsRun(const InclinedScene& scene, int angleDeg, double frictionCoef, double heightTwips);

// Metres of slope covered after simTimeS seconds of a run.
double distanceAt(int angleDeg, double frictionCoef, double simTimeS);

}  // namespace inclined
