// SPDX-License-Identifier: GPL-3.0-or-later
#include "atwood/atwood_physics.h"

#include "canvas/constants.h"

namespace atwood {

namespace {

// Every product and quotient below is evaluated left to right, so that the figure lands on the
// same twips whichever screen or sweep computes it.

// The arrows are 0.0001 H long per newton with g taken as 9.81, not the 9.8 of the results:
// 0.000981 H per kg of weight, and 0.001962 H per kg of 2 m1 m2 / (m1 + m2) for the tension.
constexpr double kWeightArrowPerKg = 0.000981;
constexpr double kTensionArrowPerKg = 0.001962;

BlockRect homeBlock(double leftFraction, double rightFraction, int massKg, double widthTwips,
                    double heightTwips) {
    const double w = widthTwips;
    const double h = heightTwips;
    const double m = massKg;
    return {.left = leftFraction * w,
            .top = 0.6 * h,
            .right = rightFraction * w,
            .bottom = h * 0.001 * m + 0.6 * h};
}

ForceArrow weightArrowOf(const BlockRect& block, int massKg, double heightTwips) {
    const double tailY = block.centreY();
    const double m = massKg;
    return {
        .x = block.centreX(), .tailY = tailY, .tipY = tailY + heightTwips * kWeightArrowPerKg * m};
}

ForceArrow tensionArrowOf(const BlockRect& block, int massBar1, int massBar2, double heightTwips) {
    const double tailY = block.centreY();
    if (bothMassless(massBar1, massBar2))
        return {.x = block.centreX(), .tailY = tailY, .tipY = tailY};
    const double m1 = massOf(massBar1);
    const double m2 = massOf(massBar2);
    const double massSum = massBar1 + massBar2 - 2;
    return {.x = block.centreX(),
            .tailY = tailY,
            .tipY = tailY - heightTwips * kTensionArrowPerKg * m1 * m2 / massSum};
}

void shift(ForceArrow& arrow, double dy) {
    arrow.tailY = arrow.tailY + dy;
    arrow.tipY = arrow.tipY + dy;
}

}  // namespace

Results resultsFor(int massBar1, int massBar2) {
    Results r;
    if (bothMassless(massBar1, massBar2)) return r;
    r.solvable = true;
    const double m1 = massOf(massBar1);
    const double m2 = massOf(massBar2);
    const double massSum = massBar1 + massBar2 - 2;
    r.tensionN = m1 * canvas::kTwiceG * m2 / massSum;
    if (massOf(massBar2) - massOf(massBar1) < 1) {
        // Block 1 is at least as heavy and goes down: its acceleration shows negative.
        const double diff = massOf(massBar1) - massOf(massBar2);
        r.accelerationMps2 = diff * canvas::kG / massSum;
        r.block1AccelerationMps2 = -r.accelerationMps2;
        r.block2AccelerationMps2 = r.accelerationMps2;
    } else {
        const double diff = massOf(massBar2) - massOf(massBar1);
        r.accelerationMps2 = diff * canvas::kG / massSum;
        r.block1AccelerationMps2 = r.accelerationMps2;
        r.block2AccelerationMps2 = -r.accelerationMps2;
    }
    return r;
}

AtwoodScene homeScene(int massBar1, int massBar2, double widthTwips, double heightTwips) {
    AtwoodScene s;
    s.block1 = homeBlock(0.3, 0.4, massOf(massBar1), widthTwips, heightTwips);
    s.block2 = homeBlock(0.6, 0.7, massOf(massBar2), widthTwips, heightTwips);
    s.weightArrow1 = weightArrowOf(s.block1, massOf(massBar1), heightTwips);
    s.weightArrow2 = weightArrowOf(s.block2, massOf(massBar2), heightTwips);
    s.tensionArrow1 = tensionArrowOf(s.block1, massBar1, massBar2, heightTwips);
    s.tensionArrow2 = tensionArrowOf(s.block2, massBar1, massBar2, heightTwips);
    return s;
}

TickStep tickStep(const AtwoodScene& scene, int massBar1, int massBar2, double heightTwips) {
    if (massBar1 - massBar2 >= 1) {
        return scene.block1.bottom <= stopLineY(heightTwips) ? TickStep::Move : TickStep::EndRun;
    }
    if (massBar2 - massBar1 >= 1) {
        return scene.block2.bottom <= stopLineY(heightTwips) ? TickStep::Move : TickStep::EndRun;
    }
    return TickStep::StopTimer;
}

double tickDisplacement(int massBar1, int massBar2, double heightTwips, double refY,
                        double simTimeS, double prevSimTimeS) {
    const double t = simTimeS;
    const double tp = prevSimTimeS;
    const double massDiff = massOf(massBar1) - massOf(massBar2);
    const double massSum = massBar1 + massBar2 - 2;
    // One metre is drawn as the height from refY down to the stop line.
    return (t * t - tp * tp) * (canvas::kHalfG * massDiff * (0.94 * heightTwips - refY)) / massSum;
}

void moveScene(AtwoodScene& scene, int massBar1, int massBar2, double heightTwips, double refY1,
               double refY2, double simTimeS, double prevSimTimeS) {
    const double d1 =
        tickDisplacement(massBar1, massBar2, heightTwips, refY1, simTimeS, prevSimTimeS);
    const double d2 =
        tickDisplacement(massBar1, massBar2, heightTwips, refY2, simTimeS, prevSimTimeS);
    scene.block1.top = scene.block1.top + d1;
    scene.block1.bottom = scene.block1.bottom + d1;
    scene.block2.top = scene.block2.top - d2;
    scene.block2.bottom = scene.block2.bottom - d2;
    shift(scene.tensionArrow1, d2);
    shift(scene.tensionArrow2, -d2);
    shift(scene.weightArrow1, d2);
    shift(scene.weightArrow2, -d2);
}

double distanceAt(int massBar1, int massBar2, double simTimeS) {
    const double t = simTimeS;
    const int heavier = massOf(massBar1) > massOf(massBar2) ? massOf(massBar1) : massOf(massBar2);
    const int lighter = massOf(massBar1) > massOf(massBar2) ? massOf(massBar2) : massOf(massBar1);
    const double massDiff = heavier - lighter;
    const double massSum = massBar1 + massBar2 - 2;
    return canvas::kHalfG * massDiff * t * t / massSum;
}

}  // namespace atwood
