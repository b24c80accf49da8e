// SPDX-License-Identifier: GPL-3.0-or-later
// The horizontal plane without drawing or texts: what the three bars mean, the verdict and the
// results, the forces the arrows show, the home layout of the blocks, one tick's motion and the
// end of a run. The screen's handlers call these, so a sweep over every setting tests the
// screen's own arithmetic.
#pragma once

#include "canvas/block_rect.h"
#include "canvas/constants.h"

#include <cstdint>

namespace horizontal {

using canvas::BlockRect;

// The set-up as the three bars give it.
struct Setup {
    int mass1 = 0;          // kg, block 1 on the table
    int mass2 = 0;          // kg, block 2 hanging
    int frictionSteps = 0;  // hundredths of the friction coefficient
};

// The mass bars hold the mass plus 1; the friction bar holds the hundredths themselves.
Setup setupFromBars(std::int16_t massBar1, std::int16_t massBar2, std::int16_t frictionBar);

// Hundredths of the coefficient to the coefficient.
inline constexpr double kFrictionScale = 0.01;
// Arrow length per newton, as a fraction of the picture's width (horizontal arrows) or height
// (vertical arrows).
inline constexpr double kForceScale = 0.00015;
// The run ends once block 2's bottom passes this fraction of the picture's height.
inline constexpr double kStopLine = 0.84;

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

// Arrow lengths in twips; W and H are the picture's width and height in twips.
double tensionOnBlock1LengthTwips(double W, double tensionN);
double tensionOnBlock2LengthTwips(double H, double tensionN);
double frictionLengthTwips(double W, const Setup& setup);
double weightLengthTwips(double H, int mass2);

// Where the blocks stand before a run for the given masses: block 1 grows to the left of
// 0.2 W by 0.001 W per kg, block 2 grows down from 0.275 H by 0.001 H per kg.
BlockRect homeBlock1(double W, double H, int mass1);
BlockRect homeBlock2(double W, double H, int mass2);
// Where the screen draws them when it first opens (50 kg each, written as plain fractions).
BlockRect loadBlock1(double W, double H);
BlockRect loadBlock2(double W, double H);

// Twips each block moves in one tick, from the simulated time before (tp) and after (t) it,
// in s; motionRefY is block 2's bottom as first drawn, in twips.
struct TickMotion {
    double block1RightTwips = 0;
    double block2DownTwips = 0;
};
TickMotion tickMotion(const Setup& setup, double W, double H, double motionRefY, double t,
                      double tp);
// Moves block 1 right and block 2 down; their other sides stay.
void applyMotion(const TickMotion& motion, BlockRect& block1, BlockRect& block2);

// m travelled after t s of simulated time.
double distanceTravelled(const Setup& setup, double t);

// The run is over once block 2's bottom is past the stop line.
bool pastStopLine(const BlockRect& block2, double H);
// A tick ends the run instead of moving when the bars no longer let the set-up move (changed
// between the start and the first tick) or block 2 is past the stop line.
bool tickEndsRun(const Setup& setup, const BlockRect& block2, double H);

}  // namespace horizontal
