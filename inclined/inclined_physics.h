// SPDX-License-Identifier: GPL-3.0-or-later
// The inclined plane as numbers: the set-up of the bars, the acceleration and the texts it leads
// to, the scene at home, one tick's slide and the end of a run. Nothing here draws or formats, so
// every bar setting and every run can be swept through these functions; the screen's handlers
// call them.
//
// W and H are the picture's width and height in twips; points are twips from the top-left corner
// of the picture's interior, y downward.
#pragma once

#include <cstdint>

#include "canvas/types.h"
#include "physics/constants.h"

namespace inclined {

using canvas::Point;

// The set-up as the two bars give it.
struct Setup {
    int angleDeg = 0;         // the angle bar's position, whole degrees
    double frictionCoef = 0;  // the friction bar's position over 1000
};

// The friction coefficient of an HScroll2 position.
double frictionCoefOf(int frictionBarValue);

Setup setupFromBars(std::int16_t angleBar, std::int16_t frictionBar);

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

// The run ends once the block's lower downhill corner passes this fraction of H: the block's
// floating height above the foot of the plane at 0.85 H.
inline constexpr double kStopLine = 0.825;

// Acceleration down the slope, m/s^2; the block slides only when it is above 0.
double accelerationMps2(const Setup& setup);
bool canSlide(const Setup& setup);

// What the acceleration box shows after a scroll-bar change: the verdict, and the acceleration,
// which means something only while the block slides.
enum class Verdict {
    Moving,           // the acceleration, "#,##0.00"
    FrictionGreater,  // "Fricción mayor"
    Static,           // "0": a flat plane, or a block exactly balanced
};
struct Results {
    Verdict verdict = Verdict::Static;
    double accelerationMps2 = 0;
};
// fromAngleBar: the change came from the angle bar.
Results resultsFor(const Setup& setup, bool fromAngleBar);

// The angle of a vertical plane, degrees.
inline constexpr int kUprightDeg = 90;

// Length of the friction arrow, twips: kinetic friction while the coefficient is at most the
// slope's tangent or the plane is vertical, otherwise static friction equal to the pull down the
// slope.
double frictionMagnitude(const Setup& setup, double W);

// The scene at home: the plane for the angle and the block at its top, with its five arrows.
InclinedScene homeScene(const Setup& setup, double W, double H);

// The scene a run starts from: the block back at the top of the plane `planeTop` (kept from the
// last refresh), its friction arrow always kinetic.
InclinedScene startScene(const Point& planeTop, const Setup& setup, double W, double H);

// The scene of the first picture: the flat plane, the block at its right end, the weight and the
// normal force.
InclinedScene loadScene(double W, double H);

// What a tick does: move on, or end the run once the block has reached the foot of the plane,
// on a flat plane, or when the bars were moved since the start to a set-up that cannot slide.
canvas::TickStep tickStep(const InclinedScene& scene, const Setup& setup, double H);

// One moving tick: the block and its arrow tips slide down the slope by the distance covered
// between the simulated times prevSimTimeS and simTimeS. The plane does not move.
void moveScene(InclinedScene& scene, const Setup& setup, double W, double simTimeS,
               double prevSimTimeS);

// Metres of slope covered after simTimeS seconds of a run.
double distanceAt(const Setup& setup, double simTimeS);

}  // namespace inclined
