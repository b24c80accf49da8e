// SPDX-License-Identifier: GPL-3.0-or-later
// The horizontal plane as numbers: the set-up of the bars, the verdict and the results, the
// forces the arrows show, the scene at home, one tick's motion and the end of a run. Nothing here
// draws or formats, so every bar setting and every run can be swept through these functions; the
// screen's handlers call them.
//
// W and H are the picture's width and height in twips; coordinates are twips from the top-left
// corner of the picture's interior, y downward.
#pragma once

#include <cstdint>

#include "canvas/block_rect.h"
#include "canvas/types.h"

namespace horizontal {

using canvas::BlockRect;

// The set-up as the three bars give it.
struct Setup {
    int mass1 = 0;          // kg, block 1 on the table
    int mass2 = 0;          // kg, block 2 hanging
    int frictionSteps = 0;  // hundredths of the friction coefficient
};

// Each mass bar holds the mass plus 1 (canvas::massOfBar); the friction bar holds the
// hundredths themselves.
Setup setupFromBars(std::int16_t massBar1, std::int16_t massBar2, std::int16_t frictionBar);

// The results of the bars as laid out, 50 kg on the table pulled by 50 kg hanging without
// friction, which the first picture shows before any change computes them.
inline constexpr double kLaidOutAccelerationMps2 = 4.9;
inline constexpr int kLaidOutTensionN = 245;
inline constexpr int kLaidOutWeightN = 490;

// Hundredths of the coefficient to the coefficient.
inline constexpr double kFrictionScale = 0.01;
// Arrow length per newton, as a fraction of the picture's width (horizontal arrows) or height
// (vertical arrows).
inline constexpr double kForceScale = 0.00015;
// The run ends once block 2's bottom passes this fraction of H.
inline constexpr double kStopLine = 0.84;

// The movable figure: block 1 on the table, block 2 hanging.
struct HorizontalScene {
    BlockRect block1;
    BlockRect block2;
    friend bool operator==(const HorizontalScene&, const HorizontalScene&) = default;
};

// True when the hanging weight exceeds the largest friction force, decided exactly in integers
// (100 x mass2 > mass1 x frictionSteps): the product mass1 x 0.01 x frictionSteps in doubles can
// fall a last bit short of an equal mass2 and make a balanced set-up look as if it moved.
bool canMove(const Setup& setup);

enum class Verdict {
    NoSolution,  // both masses 0 kg: no formula may divide by the total mass
    Static,      // friction holds block 1; equal forces count as static
    Moving,
};
Verdict classify(const Setup& setup);

// m/s^2 and N of the moving case; the total mass is at least 1 kg there.
double movingAcceleration(const Setup& setup);
double movingTension(const Setup& setup);
// N: the string carries the whole hanging weight.
double staticTension(const Setup& setup);

// N on block 1: kinetic while the set-up moves, otherwise as much as balances block 2.
double frictionForce(const Setup& setup);

// What the boxes show: the verdict, and the results it gives. The acceleration means something
// only while the set-up moves, the tension unless there is no solution.
struct Results {
    Verdict verdict = Verdict::NoSolution;
    double accelerationMps2 = 0;
    double tensionN = 0;
};
Results resultsFor(const Setup& setup);

// Arrow lengths in twips.
double tensionOnBlock1LengthTwips(double W, double tensionN);
double tensionOnBlock2LengthTwips(double H, double tensionN);
double frictionLengthTwips(double W, const Setup& setup);
double weightLengthTwips(double H, int mass2);

// Where the blocks stand before a run for the given masses: block 1 grows to the left of
// 0.2 W by 0.001 W per kg, block 2 grows down from 0.275 H by 0.001 H per kg.
HorizontalScene homeScene(const Setup& setup, double W, double H);
// Where the first picture draws them (50 kg each, written as plain fractions).
HorizontalScene loadScene(double W, double H);

// What a tick does: move on, or end the run when the bars no longer let the set-up move (changed
// between the start and the first tick) or block 2's bottom is past the stop line.
canvas::TickStep tickStep(const HorizontalScene& scene, const Setup& setup, double H);

// Twips each block moves in one tick, from the simulated times before (prevSimTimeS) and after
// (simTimeS) it; motionRefY is block 2's bottom as first drawn, in twips.
struct TickDisplacement {
    double block1RightTwips = 0;
    double block2DownTwips = 0;
};
TickDisplacement tickDisplacement(const Setup& setup, double W, double H, double motionRefY,
                                  double simTimeS, double prevSimTimeS);
// One moving tick: block 1 moves right and block 2 down by the tick's displacement; their other
// sides stay.
void moveScene(HorizontalScene& scene, const Setup& setup, double W, double H, double motionRefY,
               double simTimeS, double prevSimTimeS);

// m travelled after simTimeS seconds of a run.
double distanceAt(const Setup& setup, double simTimeS);

}  // namespace horizontal
