// SPDX-License-Identifier: GPL-3.0-or-later
// The Atwood machine as numbers: the set-up of the bars, the results of two masses, the scene at
// home, one tick's motion, the end of a run and the distance. Nothing here draws or formats, so
// every bar setting and every run can be swept through these functions; the screen's handlers
// call them.
//
// W and H are the picture's width and height in twips; y coordinates are twips from the top of
// the picture's interior, growing downward.
#pragma once

#include <cstdint>

#include "canvas/block_rect.h"
#include "canvas/types.h"

namespace atwood {

using canvas::BlockRect;

// The set-up as the two bars give it.
struct Setup {
    int mass1 = 0;  // kg, block 1 on the left
    int mass2 = 0;  // kg, block 2 on the right
};

// Each mass bar holds the mass plus 1 (canvas::massOfBar).
Setup setupFromBars(std::int16_t massBar1, std::int16_t massBar2);

// The run ends once the descending block's bottom passes this fraction of H.
inline constexpr double kStopLine = 0.94;

// A vertical force arrow: its shaft runs from (x, tailY) to (x, tipY), where the head touches.
struct VerticalArrow {
    double x = 0;
    double tailY = 0;
    double tipY = 0;
    friend bool operator==(const VerticalArrow&, const VerticalArrow&) = default;
};

// The movable figure; arrows 1 belong to block 1 (left), arrows 2 to block 2 (right).
struct AtwoodScene {
    BlockRect block1;
    BlockRect block2;
    VerticalArrow tensionArrow1;
    VerticalArrow tensionArrow2;
    VerticalArrow weightArrow1;
    VerticalArrow weightArrow2;
    friend bool operator==(const AtwoodScene&, const AtwoodScene&) = default;
};

enum class Verdict {
    NoSolution,  // both masses 0 kg: no formula may divide by the total mass
    Solved,      // equal masses too, with no acceleration: the run's first tick stops it
};

// What the boxes show: the verdict, and the results it gives, which are 0 and mean nothing
// without a solution.
struct Results {
    Verdict verdict = Verdict::NoSolution;
    double accelerationMps2 = 0;  // magnitude, m/s^2
    double tensionN = 0;
    // Signed, upwards positive, as the two acceleration boxes show them.
    double block1AccelerationMps2 = 0;
    double block2AccelerationMps2 = 0;
};
Results resultsFor(const Setup& setup);

// The scene at home: both blocks hanging with their tops at 0.6 H, 0.001 H tall per kg, with
// their weight and tension arrows from their centres.
AtwoodScene homeScene(const Setup& setup, double W, double H);

// What one timer tick does: move while the heavier block is above the stop line, end the run
// once it has passed it, and for equal masses, where nothing moves, stop the timer.
canvas::TickStep tickStep(const AtwoodScene& scene, const Setup& setup, double H);

// Twips that the reference bottom edge refY moves down (for a heavier block 1) between the
// simulated times prevSimTimeS and simTimeS; negative when block 2 is heavier. The masses differ.
double tickDisplacement(const Setup& setup, double H, double refY, double simTimeS,
                        double prevSimTimeS);

// One moving tick: block 1 and its arrows move down by the displacement, block 2 and its arrows
// up by the same. Block 1 is scaled from refY1, block 2 and all four arrows from refY2 (the home
// bottom edges at the first showing). The arrow lengths do not change.
void moveScene(AtwoodScene& scene, const Setup& setup, double H, double refY1, double refY2,
               double simTimeS, double prevSimTimeS);

// Metres each block has moved after simTimeS seconds of a run; the masses differ.
double distanceAt(const Setup& setup, double simTimeS);

}  // namespace atwood
