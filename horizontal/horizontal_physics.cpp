// SPDX-License-Identifier: GPL-3.0-or-later
#include "horizontal/horizontal_physics.h"

#include "canvas/quantities.h"
#include "physics/constants.h"

namespace horizontal {

Setup setupFromBars(std::int16_t massBar1, std::int16_t massBar2, std::int16_t frictionBar) {
    return {.mass1 = canvas::massOfBar(massBar1),
            .mass2 = canvas::massOfBar(massBar2),
            .frictionSteps = frictionBar};
}

// The condition is mass2 x g > coefficient x mass1 x g, with g cancelled and both sides times 100.
// For 50 kg on the table and 40 hundredths, 20 kg gives 2000 > 2000, which is false, while 21 kg
// gives 2100 and moves.
bool canMove(const Setup& setup) {
    return 100 * setup.mass2 > setup.mass1 * setup.frictionSteps;
}

// The empty set-up is caught first, since canMove alone would call it static. Moving implies a
// hanging mass of at least 1 kg.
Verdict classify(const Setup& setup) {
    if (setup.mass1 == 0 && setup.mass2 == 0) return Verdict::NoSolution;
    return canMove(setup) ? Verdict::Moving : Verdict::Static;
}

// Net force over total mass. With 50 kg each and no friction it is 50 g / 100, half of g. Two zero
// masses would divide by zero, so classify must come first.
double movingAcceleration(const Setup& setup) {
    const int m1 = setup.mass1;
    const int m2 = setup.mass2;
    const int steps = setup.frictionSteps;
    return (m2 - m1 * kFrictionScale * steps) * canvas::kG / (m1 + m2);
}

// This is mass2 x (g - a) with the acceleration put in: 50 kg each without friction give 25 g. It
// is 0 when block 1 weighs nothing.
double movingTension(const Setup& setup) {
    const int m1 = setup.mass1;
    const int m2 = setup.mass2;
    const int steps = setup.frictionSteps;
    return m1 * canvas::kG * m2 * (steps * kFrictionScale + 1) / (m1 + m2);
}

double staticTension(const Setup& setup) {
    return setup.mass2 * canvas::kG;
}

// Divides by nothing, so it also serves two zero masses. At balance both branches agree: 50 kg
// with 40 hundredths gives the weight of 20 kg.
double frictionForce(const Setup& setup) {
    if (canMove(setup)) return setup.mass1 * setup.frictionSteps * canvas::kHundredthG;
    return setup.mass2 * canvas::kG;
}

Results resultsFor(const Setup& setup) {
    switch (classify(setup)) {
        case Verdict::NoSolution:
            return {};
        case Verdict::Static:
            return {.verdict = Verdict::Static, .tensionN = staticTension(setup)};
        case Verdict::Moving:
            break;
    }
    return {.verdict = Verdict::Moving,
            .accelerationMps2 = movingAcceleration(setup),
            .tensionN = movingTension(setup)};
}

double tensionOnBlock1LengthTwips(double W, double tensionN) {
    return kForceScale * W * tensionN;
}

double tensionOnBlock2LengthTwips(double H, double tensionN) {
    return kForceScale * H * tensionN;
}

double frictionLengthTwips(double W, const Setup& setup) {
    return kForceScale * W * frictionForce(setup);
}

double weightLengthTwips(double H, int mass2) {
    return kForceScale * H * canvas::kG * mass2;
}

namespace {

// The right side is fixed, so 50 kg puts the left side at 0.2 - 0.05 = 0.15 W and 0 kg gives a
// block of no width.
BlockRect homeBlock1(double W, double H, int mass1) {
    return {
        .left = W * (0.2 - mass1 * 0.001), .top = 0.08 * H, .right = 0.2 * W, .bottom = 0.18 * H};
}

BlockRect homeBlock2(double W, double H, int mass2) {
    return {.left = 0.85 * W,
            .top = 0.275 * H,
            .right = 0.95 * W,
            .bottom = H * (mass2 * 0.001 + 0.275)};
}

}  // namespace

HorizontalScene homeScene(const Setup& setup, double W, double H) {
    return {homeBlock1(W, H, setup.mass1), homeBlock2(W, H, setup.mass2)};
}

HorizontalScene loadScene(double W, double H) {
    return {{.left = 0.15 * W, .top = 0.08 * H, .right = 0.2 * W, .bottom = 0.18 * H},
            {.left = 0.85 * W, .top = 0.275 * H, .right = 0.95 * W, .bottom = 0.325 * H}};
}

// Looks at the scene before the tick moves it, so the last move may carry block 2 past the line. A
// bottom exactly on the line still gets one more tick.
canvas::TickStep tickStep(const HorizontalScene& scene, const Setup& setup, double H) {
    const bool pastStopLine = scene.block2.bottom > kStopLine * H;
    return !canMove(setup) || pastStopLine ? canvas::TickStep::EndRun : canvas::TickStep::Move;
}

TickDisplacement tickDisplacement(const Setup& setup, double W, double H, double motionRefY,
                                  double simTimeS, double prevSimTimeS) {
    const int m1 = setup.mass1;
    const int m2 = setup.mass2;
    const int steps = setup.frictionSteps;
    // Newtons per kg of total mass times a half: K t^2 / (m1 + m2) is the distance in m.
    const double K = (m2 - m1 * kFrictionScale * steps) * canvas::kHalfG;
    // s^2 covered by the tick.
    const double squares = simTimeS * simTimeS - prevSimTimeS * prevSimTimeS;
    return {
        .block1RightTwips = K * (kStopLine * W - motionRefY) * squares / (m1 + m2),
        .block2DownTwips = K * (kStopLine * H - motionRefY) * squares / (m1 + m2),
    };
}

// Adds to the positions already there, so each tick must be applied once, with prevSimTimeS equal
// to the previous tick's simTimeS. The differences of squares then add up to the whole distance
// whatever the tick's length.
void moveScene(HorizontalScene& scene, const Setup& setup, double W, double H, double motionRefY,
               double simTimeS, double prevSimTimeS) {
    const TickDisplacement d = tickDisplacement(setup, W, H, motionRefY, simTimeS, prevSimTimeS);
    BlockRect& block1 = scene.block1;
    BlockRect& block2 = scene.block2;
    block1.left = block1.left + d.block1RightTwips;
    block1.right = block1.right + d.block1RightTwips;
    block2.top = block2.top + d.block2DownTwips;
    block2.bottom = block2.bottom + d.block2DownTwips;
}

// Works from the total time and not from a sum of ticks, so no rounding builds up: 50 kg each
// without friction after 0.5 s give 2.45 x 0.25 = 0.6125 m.
double distanceAt(const Setup& setup, double simTimeS) {
    const int m1 = setup.mass1;
    const int m2 = setup.mass2;
    const int steps = setup.frictionSteps;
    const double K = (m2 - m1 * kFrictionScale * steps) * canvas::kHalfG;
    return K * simTimeS * simTimeS / (m1 + m2);
}

}  // namespace horizontal
