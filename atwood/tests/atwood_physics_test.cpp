// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "atwood/atwood_physics.h"
#include "tests/support/checking_surface.h"
#include "tests/support/run_bounds.h"

namespace {

using atwood::AtwoodScene;
using canvas::TickStep;

// The set-up of two bar positions, the masses plus 1.
atwood::Setup bars(int bar1, int bar2) {
    // Bar positions and not kilograms: bars(61, 41) means 60 kg and 40 kg. The int arguments are
    // narrowed to 16 bits, which the positions 1 to 101 fit easily.
    return atwood::setupFromBars(bar1, bar2);
}

// The picture's width and height, twips.
constexpr double W = 5535;
// The same size that the screen's constructor gives its picture, so tick counts here match runs on
// the screen.
constexpr double H = 6855;

struct RunEnd {
    int movingTicks = 0;
    double simTimeS = 0;
    AtwoodScene scene;
};

// A run through the plain functions, as the screen's ticks make it; the motion is scaled from the
// home bottom edges of the first showing, 50 kg each.
RunEnd runToEnd(int bar1, int bar2) {
    // The reference edges come from this scene even when the run has other masses, just as the
    // screen keeps those of its first showing.
    const AtwoodScene first = atwood::homeScene(bars(51, 51), W, H);
    RunEnd r{.scene = atwood::homeScene(bars(bar1, bar2), W, H)};
    double prev = 0;
    // The cap turns a run that would never reach the stop line into a failed expectation instead
    // of a hanging test. The longest run listed below takes 580 ticks.
    while (atwood::tickStep(r.scene, bars(bar1, bar2), H) == TickStep::Move &&
           r.movingTicks < 10000) {
        r.simTimeS = r.simTimeS + 0.01;
        atwood::moveScene(r.scene, bars(bar1, bar2), H, first.block1.bottom, first.block2.bottom,
                          r.simTimeS, prev);
        // Updated only after the move, which needs the start and the end of the tick; equal times
        // would give no displacement.
        prev = r.simTimeS;
        ++r.movingTicks;
    }
    return r;
}

TEST(AtwoodHome, BlocksHangFromTheSameHeightAndGrowWithTheirMass) {
    const AtwoodScene s = atwood::homeScene(bars(101, 1), W, H);  // 100 kg and 0 kg
    EXPECT_DOUBLE_EQ(s.block1.top, 0.6 * H);
    EXPECT_DOUBLE_EQ(s.block2.top, 0.6 * H);
    EXPECT_NEAR(s.block1.bottom, 0.7 * H, 1e-9);
    // Exact equality holds because the bottom is 0.6 H plus a height of exactly zero.
    EXPECT_EQ(s.block2.bottom, s.block2.top) << "a block of 0 kg is a flat line";
    EXPECT_DOUBLE_EQ(s.block1.left, 0.3 * W);
    EXPECT_DOUBLE_EQ(s.block2.right, 0.7 * W);
    EXPECT_NEAR(s.weightArrow1.tipY - s.weightArrow1.tailY, 0.000981 * 100 * H, 1e-9);
    EXPECT_EQ(s.weightArrow2.tipY, s.weightArrow2.tailY);
    // The tension arrow's length has m1 * m2 as a factor, so one massless block is enough to make
    // both arrows vanish, although the total mass is not zero.
    EXPECT_EQ(s.tensionArrow1.tipY, s.tensionArrow1.tailY) << "no tension with a 0 kg block";
    EXPECT_EQ(s.tensionArrow2.tipY, s.tensionArrow2.tailY);
    EXPECT_NEAR(s.weightArrow1.x, 0.35 * W, 1e-9);
    EXPECT_NEAR(s.weightArrow2.x, 0.65 * W, 1e-9);
    EXPECT_EQ(s.weightArrow1.tailY, s.block1.centreY());
}

TEST(AtwoodHome, EqualMassesAreInBalance) {
    const AtwoodScene s = atwood::homeScene(bars(51, 51), W, H);
    EXPECT_NEAR(s.block1.bottom, 0.65 * H, 1e-9);
    const double weight = s.weightArrow1.tipY - s.weightArrow1.tailY;
    const double tension = s.tensionArrow1.tailY - s.tensionArrow1.tipY;
    EXPECT_NEAR(weight, 0.000981 * 50 * H, 1e-9);
    // The two arrow scales agree here: 0.001962 * 50 * 50 / 100 = 0.04905 = 0.000981 * 50.
    EXPECT_NEAR(tension, weight, 1e-9);
    EXPECT_EQ(s.tensionArrow1.tipY, s.tensionArrow2.tipY);
}

TEST(AtwoodHome, BothMasslessGivesZeroLengthArrowsWithoutDividing) {
    // A named local lives until the end of the test, so it covers the scene as well as the
    // results.
    const testing_support::FloatingPointTraps traps;
    const AtwoodScene s = atwood::homeScene(bars(1, 1), W, H);
    for (const auto& a : {s.tensionArrow1, s.tensionArrow2, s.weightArrow1, s.weightArrow2}) {
        EXPECT_EQ(a.tipY, a.tailY);
        EXPECT_FALSE(std::isnan(a.tipY));
    }
    EXPECT_EQ(atwood::resultsFor(bars(1, 1)).verdict, atwood::Verdict::NoSolution);
}

TEST(AtwoodResults, SignsAreUpwardsPositiveAndTheTensionIsShared) {
    const atwood::Results r = atwood::resultsFor(bars(61, 41));  // 60 kg, 40 kg
    EXPECT_EQ(r.verdict, atwood::Verdict::Solved);
    // 20 * 9.8 / 100 = 1.96 m/s², and 60 * 19.6 * 40 / 100 = 470.4 N.
    EXPECT_DOUBLE_EQ(r.accelerationMps2, 1.96);
    EXPECT_DOUBLE_EQ(r.block1AccelerationMps2, -1.96);
    EXPECT_DOUBLE_EQ(r.block2AccelerationMps2, 1.96);
    EXPECT_DOUBLE_EQ(r.tensionN, 470.4);
    // Swapping the masses takes the other branch of resultsFor, so both sign assignments are
    // covered.
    const atwood::Results mirrored = atwood::resultsFor(bars(41, 61));
    EXPECT_EQ(mirrored.block1AccelerationMps2, r.block2AccelerationMps2);
    EXPECT_EQ(mirrored.tensionN, r.tensionN);
    EXPECT_DOUBLE_EQ(atwood::resultsFor(bars(51, 51)).tensionN, 490);
}

TEST(AtwoodMotion, TheHeavierBlockGoesDownAndTheArrowsKeepTheirLengths) {
    const AtwoodScene first = atwood::homeScene(bars(51, 51), W, H);
    const AtwoodScene home = atwood::homeScene(bars(41, 61), W, H);
    AtwoodScene s = home;
    // With 40 and 60 kg the mass difference is negative, so the displacement is too: block 1 rises
    // and block 2 sinks by about 0.19 twips. That is why the checks ask for a direction and near
    // equality, not for whole twips.
    atwood::moveScene(s, bars(41, 61), H, first.block1.bottom, first.block2.bottom, 0.01, 0);
    EXPECT_LT(s.block1.bottom, home.block1.bottom);
    EXPECT_GT(s.block2.bottom, home.block2.bottom);
    EXPECT_NEAR(s.block2.bottom - home.block2.bottom, home.block1.bottom - s.block1.bottom, 1e-9);
    EXPECT_NEAR(s.weightArrow2.tipY - s.weightArrow2.tailY,
                home.weightArrow2.tipY - home.weightArrow2.tailY, 1e-9);
    EXPECT_EQ(s.weightArrow1.x, home.weightArrow1.x);
    // The arrows are shifted separately from their block, so this shows that they have not drifted
    // from its centre.
    EXPECT_NEAR(s.tensionArrow1.tailY, s.block1.centreY(), 1e-9);
}

TEST(AtwoodMotion, EqualMassesStopTheTimerWithoutMoving) {
    // No mass, the starting mass and the largest mass. The first has a total of zero, which must
    // not matter because tickStep only compares differences.
    for (int bar : {1, 51, 101}) {
        EXPECT_EQ(atwood::tickStep(atwood::homeScene(bars(bar, bar), W, H), bars(bar, bar), H),
                  TickStep::StopTimer);
    }
}

struct RunCase {
    int bar1;
    int bar2;
    int movingTicks;
    double distanceM;  // to three decimals
};

class AtwoodRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(AtwoodRun, EndsOnceTheDescendingBlockPassesTheStopLine) {
    const RunCase c = GetParam();
    const RunEnd r = runToEnd(c.bar1, c.bar2);
    EXPECT_EQ(r.movingTicks, c.movingTicks);
    EXPECT_NEAR(atwood::distanceAt(bars(c.bar1, c.bar2), r.simTimeS), c.distanceM, 0.0005);
    // The larger bar position is the heavier block, the one whose bottom edge decides the end.
    const double bottom = c.bar1 > c.bar2 ? r.scene.block1.bottom : r.scene.block2.bottom;
    EXPECT_GT(bottom, 0.94 * H);
    // The loop in runToEnd can also leave through its cap, so the reason for stopping is checked
    // as well.
    EXPECT_EQ(atwood::tickStep(r.scene, bars(c.bar1, c.bar2), H), TickStep::EndRun);
}

// For 60 and 40 kg the bottom starts at 0.66 H and has 0.28 / 0.29 = 0.966 m to go. At 0.98 t²
// that takes 0.993 s, so tick 100 is the first past the line, at 0.980 m. The distance can exceed
// 1 m or stay below it, since heavier blocks start lower.
INSTANTIATE_TEST_SUITE_P(Masses, AtwoodRun,
                         ::testing::Values(RunCase{61, 41, 100, 0.980}, RunCase{41, 61, 100, 0.980},
                                           RunCase{101, 1, 42, 0.864}, RunCase{52, 51, 454, 1.000},
                                           RunCase{101, 100, 580, 0.828}));

TEST(AtwoodSweep, EverySettingHasResultsALayoutAndARunThatEnds) {
    const testing_support::FloatingPointTraps traps;
    for (int bar1 = 1; bar1 <= 101; ++bar1) {
        for (int bar2 = 1; bar2 <= 101; ++bar2) {
            // The results of this call and the next are dropped on purpose: they are made for the
            // floating-point traps alone, including the setting where both masses are zero.
            atwood::resultsFor(bars(bar1, bar2));
            atwood::homeScene(bars(bar1, bar2), W, H);
            // Equal masses make no moving tick, which the check for more than zero ticks would
            // reject.
            if (bar1 == bar2) continue;
            const RunEnd r = runToEnd(bar1, bar2);
            // The descending block goes down (0.94 H - 0.65 H) twips per metre from its home.
            const AtwoodScene home = atwood::homeScene(bars(bar1, bar2), W, H);
            const double startBottom = bar1 > bar2 ? home.block1.bottom : home.block2.bottom;
            const double metres = (0.94 * H - startBottom) / (0.94 * H - 0.65 * H);
            const long bound = testing_support::movingTickBound(
                metres, atwood::resultsFor(bars(bar1, bar2)).accelerationMps2);
            // ASSERT leaves the test at the first failing setting, which the message names,
            // instead of reporting thousands of them.
            ASSERT_LE(r.movingTicks, bound) << bar1 << "/" << bar2;
            ASSERT_GT(r.movingTicks, 0) << bar1 << "/" << bar2;
            atwood::distanceAt(bars(bar1, bar2), r.simTimeS);
        }
    }
}

}  // namespace
