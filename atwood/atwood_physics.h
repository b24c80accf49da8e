// SPDX-License-Identifier: GPL-3.0-or-later
// The Atwood machine as numbers: the results of two masses, the figure at home, one tick's motion,
// the end of a run and the distance. Nothing here draws or formats, so every bar setting and every
// run can be swept through these functions; the screen's handlers call them.
//
// Masses come as the positions of the two mass bars (1 to 101; the mass in kg is the position
// less 1). W and H are the picture's outer width and height in twips; y coordinates are twips
// from the top of the picture's interior, growing downward.
#pragma once

#include "canvas/block_rect.h"
#include "canvas/types.h"

namespace atwood {

using canvas::BlockRect;

// A vertical force arrow: its shaft runs from (x, tailY) to (x, tipY), where the head touches.
struct ForceArrow {
    double x = 0;
    double tailY = 0;
    double tipY = 0;
    friend bool operator==(const ForceArrow&, const ForceArrow&) = default;
};

// The movable figure; arrows 1 belong to block 1 (left), arrows 2 to block 2 (right).
struct AtwoodScene {
    BlockRect block1;
    BlockRect block2;
    ForceArrow tensionArrow1;
    ForceArrow tensionArrow2;
    ForceArrow weightArrow1;
    ForceArrow weightArrow2;
    friend bool operator==(const AtwoodScene&, const AtwoodScene&) = default;
};

// kg held by a mass bar at the given position.
inline int massOf(int massBarValue) {
    return massBarValue - 1;
}

// Both bars at 0 kg: no formula may divide by the total mass.
inline bool bothMassless(int massBar1, int massBar2) {
    return massBar1 == 1 && massBar2 == 1;
}

struct Results {
    // False with both masses at 0 kg; the other fields are then 0 and mean nothing.
    bool solvable = false;
    double accelerationMps2 = 0;  // magnitude, m/s^2
    double tensionN = 0;
    // Signed, upwards positive, as the two acceleration boxes show them.
    double block1AccelerationMps2 = 0;
    double block2AccelerationMps2 = 0;
};
Results resultsFor(int massBar1, int massBar2);

// The figure at home: both blocks hanging with their tops at 0.6 H, 0.001 H tall per kg, with
// their weight and tension arrows from their centres.
AtwoodScene homeScene(int massBar1, int massBar2, double widthTwips, double heightTwips);

// The bottom edge of the descending block must not pass this line, twips.
inline double stopLineY(double heightTwips) {
    return 0.94 * heightTwips;
}

// What one timer tick does: move while the heavier block is above the stop line, end the run
// once it has passed it, and for equal masses, where nothing moves, stop the timer.
using canvas::TickStep;
TickStep tickStep(const AtwoodScene& scene, int massBar1, int massBar2, double heightTwips);

// Twips that the reference bottom edge refY moves down (for a heavier block 1) between the
// simulated times prevSimTimeS and simTimeS; negative when block 2 is heavier. The masses differ.
double tickDisplacement(int massBar1, int massBar2, double heightTwips, double refY,
                        double simTimeS, double prevSimTimeS);

// One moving tick: block 1 and its arrows move down by the displacement, block 2 and its arrows
// up by the same. Block 1 is scaled from refY1, block 2 and all four arrows from refY2 (the home
// bottom edges at the first showing). The arrow lengths do not change.
void moveScene(AtwoodScene& scene, int massBar1, int massBar2, double heightTwips, double refY1,
               double refY2, double simTimeS, double prevSimTimeS);

// Metres each block has moved after simTimeS seconds of a run; the masses differ.
double distanceAt(int massBar1, int massBar2, double simTimeS);

}  // namespace atwood
