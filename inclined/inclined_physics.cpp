// SPDX-License-Identifier: GPL-3.0-or-later
#include "inclined/inclined_physics.h"

#include <array>

#include "canvas/numbers.h"
#include "physics/constants.h"
#include "physics/trigonometry.h"

namespace inclined {

namespace {

// Sine, cosine and tangent of the plane's angle, with pi taken as 3.1416: at 90 degrees the
// cosine and the tangent come out slightly negative. The program's own functions, so that every
// platform computes the same figure.
struct Slope {
    double s;
    double c;
    double t;
};

Slope computeSlope(int angleDeg) {
    const double theta = canvas::degreesToRadians(angleDeg);
    return {canvas::sine(theta), canvas::cosine(theta), canvas::tangent(theta)};
}

// The functions are exact to the last bit but slow beside the C library's, and a tick asks for
// the slope several times: the angle bar's positions 0 to 90 are worked out once.
Slope slopeOf(int angleDeg) {
    constexpr int kBarAngles = 91;
    static const std::array<Slope, kBarAngles> table = [] {
        std::array<Slope, kBarAngles> t{};
        for (int d = 0; d < kBarAngles; ++d) t[static_cast<std::size_t>(d)] = computeSlope(d);
        return t;
    }();
    if (angleDeg >= 0 && angleDeg < kBarAngles) return table[static_cast<std::size_t>(angleDeg)];
    return computeSlope(angleDeg);
}

// The block on the slope between slideStart and the plane's top, floating 0.025 H above the
// slope, 0.1 H high, and its arrows. planeTop must be set already.
void placeBlock(InclinedScene& scene, const Slope& slope, double frictionLength, double W,
                double H) {
    const double s = slope.s;
    const double c = slope.c;
    scene.slideStart = {0.2 * W + 0.65 * W * c, 0.85 * H - 0.65 * W * s};
    scene.cornerA = {scene.slideStart.x - 0.025 * H * s, scene.slideStart.y - 0.025 * H * c};
    scene.cornerB = {scene.planeTop.x - 0.025 * H * s, scene.planeTop.y - 0.025 * H * c};
    scene.cornerC = {scene.slideStart.x - 0.125 * H * s, scene.slideStart.y - 0.125 * H * c};
    scene.cornerD = {scene.planeTop.x - 0.125 * H * s, scene.planeTop.y - 0.125 * H * c};
    const Point& b = scene.cornerB;
    const Point& cc = scene.cornerC;
    scene.blockCentre = {(b.x + cc.x) / 2, (b.y + cc.y) / 2};
    const Point& centre = scene.blockCentre;
    scene.weightTip = {centre.x, centre.y + 0.1 * W};
    scene.weightPerpTip = {centre.x + 0.1 * W * c * s, centre.y + 0.1 * W * c * c};
    scene.normalTip = {centre.x - 0.1 * W * c * s, centre.y - 0.1 * W * c * c};
    scene.frictionTip = {centre.x + frictionLength * c, centre.y - frictionLength * s};
}

}  // namespace

double frictionCoefOf(int frictionBarValue) {
    return frictionBarValue / 1000.0;
}

Setup setupFromBars(std::int16_t angleBar, std::int16_t frictionBar) {
    return {.angleDeg = angleBar, .frictionCoef = frictionCoefOf(frictionBar)};
}

double accelerationMps2(const Setup& setup) {
    const Slope slope = slopeOf(setup.angleDeg);
    return canvas::kG * slope.s - slope.c * (setup.frictionCoef * canvas::kG);
}

bool canSlide(const Setup& setup) {
    return accelerationMps2(setup) > 0;
}

Results resultsFor(const Setup& setup, bool fromAngleBar) {
    const double a = accelerationMps2(setup);
    if (a > 0) return {Verdict::Moving, a};
    if (setup.angleDeg != 0) {
        const bool balanced = fromAngleBar && a == 0;
        return {balanced ? Verdict::Static : Verdict::FrictionGreater, a};
    }
    // A block on a flat plane does not accelerate, whichever bar moved and whatever the friction.
    return {Verdict::Static, a};
}

double frictionMagnitude(const Setup& setup, double W) {
    const int angleDeg = setup.angleDeg;
    const double frictionCoef = setup.frictionCoef;
    const Slope slope = slopeOf(angleDeg);
    // A vertical plane holds nothing: its tangent comes out negative with pi as 3.1416 and would
    // pass for static friction, so it takes the kinetic form, next to no length.
    if (angleDeg == kUprightDeg || frictionCoef <= slope.t) {
        return 0.01 * W * canvas::kG * frictionCoef * slope.c;
    }
    return 0.01 * W * canvas::kG * slope.t * slope.c;
}

InclinedScene homeScene(const Setup& setup, double W, double H) {
    const Slope slope = slopeOf(setup.angleDeg);
    InclinedScene scene;
    scene.planeTop = {0.2 * W + 0.75 * W * slope.c, 0.85 * H - 0.75 * W * slope.s};
    placeBlock(scene, slope, frictionMagnitude(setup, W), W, H);
    return scene;
}

InclinedScene startScene(const Point& planeTop, const Setup& setup, double W, double H) {
    const Slope slope = slopeOf(setup.angleDeg);
    InclinedScene scene;
    scene.planeTop = planeTop;
    placeBlock(scene, slope, 0.01 * W * canvas::kG * setup.frictionCoef * slope.c, W, H);
    return scene;
}

InclinedScene loadScene(double W, double H) {
    InclinedScene scene;
    scene.planeTop = {0.95 * W, 0.85 * H};
    scene.cornerA = {0.85 * W, 0.825 * H};
    scene.cornerB = {0.95 * W, 0.825 * H};
    scene.cornerC = {0.85 * W, 0.725 * H};
    scene.cornerD = {0.95 * W, 0.725 * H};
    scene.blockCentre = {0.9 * W, 0.775 * H};
    scene.weightTip = {0.9 * W, 0.875 * H};
    scene.weightPerpTip = scene.weightTip;
    scene.normalTip = {0.9 * W, 0.675 * H};
    scene.frictionTip = scene.blockCentre;
    return scene;
}

canvas::TickStep tickStep(const InclinedScene& scene, const Setup& setup, double H) {
    const bool goesOn = scene.cornerA.y <= kStopLine * H && setup.angleDeg != 0;
    return !goesOn || !canSlide(setup) ? canvas::TickStep::EndRun : canvas::TickStep::Move;
}

void moveScene(InclinedScene& scene, const Setup& setup, double W, double simTimeS,
               double prevSimTimeS) {
    const Slope slope = slopeOf(setup.angleDeg);
    const double s = slope.s;
    const double c = slope.c;
    const double mu = setup.frictionCoef;
    const double k = (simTimeS * simTimeS - prevSimTimeS * prevSimTimeS) / 2;
    // Down the slope under gravity, and back up it by the friction, twips.
    const double gravityX = kPlaneScaleTimesG * W * c * s * k;
    const double frictionX = mu * 0.65 * W * c * canvas::kG * c * k;
    const double gravityY = kPlaneScaleTimesG * W * s * s * k;
    const double frictionY = mu * 0.65 * W * s * canvas::kG * c * k;
    for (Point* p :
         {&scene.cornerA, &scene.cornerB, &scene.cornerC, &scene.cornerD, &scene.blockCentre,
          &scene.weightTip, &scene.weightPerpTip, &scene.normalTip, &scene.frictionTip}) {
        p->x = p->x - gravityX + frictionX;
        p->y = p->y + gravityY - frictionY;
    }
}

double distanceAt(const Setup& setup, double simTimeS) {
    const Slope slope = slopeOf(setup.angleDeg);
    return (canvas::kG * slope.s - slope.c * (canvas::kG * setup.frictionCoef)) * simTimeS *
           simTimeS / 2;
}

}  // namespace inclined
