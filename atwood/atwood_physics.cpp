// SPDX-License-Identifier: GPL-3.0-or-later
#include "atwood/atwood_physics.h"

#include "canvas/quantities.h"
#include "physics/constants.h"

namespace atwood {

namespace {

// Every product and quotient below is evaluated left to right, so that the figure lands on the
// same twips whichever screen or sweep computes it.

// The arrows are 0.0001 H long per newton with g taken as 9.81, not the 9.8 of the results:
// 0.000981 H per kg of weight, and 0.001962 H per kg of 2 m1 m2 / (m1 + m2) for the tension.
constexpr double kWeightArrowPerKg = 0.000981;
constexpr double kTensionArrowPerKg = 0.001962;

// Both bars at 0 kg: no formula may divide by the total mass.
bool bothMassless(const Setup& setup) {
    return setup.mass1 == 0 && setup.mass2 == 0;
}

BlockRect homeBlock(double leftFraction, double rightFraction, int massKg, double W, double H) {
    const double m = massKg;
    return {.left = leftFraction * W,
            .top = 0.6 * H,
            .right = rightFraction * W,
            .bottom = H * 0.001 * m + 0.6 * H};
}

VerticalArrow weightArrowOf(const BlockRect& block, int massKg, double H) {
    const double tailY = block.centreY();
    const double m = massKg;
    return {.x = block.centreX(), .tailY = tailY, .tipY = tailY + H * kWeightArrowPerKg * m};
}

VerticalArrow tensionArrowOf(const BlockRect& block, const Setup& setup, double H) {
    const double tailY = block.centreY();
    if (bothMassless(setup)) return {.x = block.centreX(), .tailY = tailY, .tipY = tailY};
    const double m1 = setup.mass1;
    const double m2 = setup.mass2;
    const double massSum = setup.mass1 + setup.mass2;
    return {.x = block.centreX(),
            .tailY = tailY,
            .tipY = tailY - H * kTensionArrowPerKg * m1 * m2 / massSum};
}

void shift(VerticalArrow& arrow, double dy) {
    arrow.tailY = arrow.tailY + dy;
    arrow.tipY = arrow.tipY + dy;
}

}  // namespace

Setup setupFromBars(std::int16_t massBar1, std::int16_t massBar2) {
    return {.mass1 = canvas::massOfBar(massBar1), .mass2 = canvas::massOfBar(massBar2)};
}

Results resultsFor(const Setup& setup) {
    Results r;
    if (bothMassless(setup)) return r;
    r.verdict = Verdict::Solved;
    const double m1 = setup.mass1;
    const double m2 = setup.mass2;
    const double massSum = setup.mass1 + setup.mass2;
    r.tensionN = m1 * canvas::kTwiceG * m2 / massSum;
    if (setup.mass2 - setup.mass1 < 1) {
        // Block 1 is at least as heavy and goes down: its acceleration shows negative.
        const double diff = setup.mass1 - setup.mass2;
        r.accelerationMps2 = diff * canvas::kG / massSum;
        r.block1AccelerationMps2 = -r.accelerationMps2;
        r.block2AccelerationMps2 = r.accelerationMps2;
    } else {
        const double diff = setup.mass2 - setup.mass1;
        r.accelerationMps2 = diff * canvas::kG / massSum;
        r.block1AccelerationMps2 = r.accelerationMps2;
        r.block2AccelerationMps2 = -r.accelerationMps2;
    }
    return r;
}

AtwoodScene homeScene(const Setup& setup, double W, double H) {
    AtwoodScene s;
    s.block1 = homeBlock(0.3, 0.4, setup.mass1, W, H);
    s.block2 = homeBlock(0.6, 0.7, setup.mass2, W, H);
    s.weightArrow1 = weightArrowOf(s.block1, setup.mass1, H);
    s.weightArrow2 = weightArrowOf(s.block2, setup.mass2, H);
    s.tensionArrow1 = tensionArrowOf(s.block1, setup, H);
    s.tensionArrow2 = tensionArrowOf(s.block2, setup, H);
    return s;
}

canvas::TickStep tickStep(const AtwoodScene& scene, const Setup& setup, double H) {
    using canvas::TickStep;
    if (setup.mass1 - setup.mass2 >= 1) {
        return scene.block1.bottom <= kStopLine * H ? TickStep::Move : TickStep::EndRun;
    }
    if (setup.mass2 - setup.mass1 >= 1) {
        return scene.block2.bottom <= kStopLine * H ? TickStep::Move : TickStep::EndRun;
    }
    return TickStep::StopTimer;
}

double tickDisplacement(const Setup& setup, double H, double refY, double simTimeS,
                        double prevSimTimeS) {
    const double t = simTimeS;
    const double tp = prevSimTimeS;
    const double massDiff = setup.mass1 - setup.mass2;
    const double massSum = setup.mass1 + setup.mass2;
    // One metre is drawn as the height from refY down to the stop line.
    return (t * t - tp * tp) * (canvas::kHalfG * massDiff * (kStopLine * H - refY)) / massSum;
}

void moveScene(AtwoodScene& scene, const Setup& setup, double H, double refY1, double refY2,
               double simTimeS, double prevSimTimeS) {
    const double d1 = tickDisplacement(setup, H, refY1, simTimeS, prevSimTimeS);
    const double d2 = tickDisplacement(setup, H, refY2, simTimeS, prevSimTimeS);
    scene.block1.top = scene.block1.top + d1;
    scene.block1.bottom = scene.block1.bottom + d1;
    scene.block2.top = scene.block2.top - d2;
    scene.block2.bottom = scene.block2.bottom - d2;
    shift(scene.tensionArrow1, d2);
    shift(scene.tensionArrow2, -d2);
    shift(scene.weightArrow1, d2);
    shift(scene.weightArrow2, -d2);
}

double distanceAt(const Setup& setup, double simTimeS) {
    const double t = simTimeS;
    const int m1 = setup.mass1;
    const int m2 = setup.mass2;
    const int heavier = m1 > m2 ? m1 : m2;
    const int lighter = m1 > m2 ? m2 : m1;
    const double massDiff = heavier - lighter;
    const double massSum = setup.mass1 + setup.mass2;
    return canvas::kHalfG * massDiff * t * t / massSum;
}

}  // namespace atwood
