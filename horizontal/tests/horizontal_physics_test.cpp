// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <numbers>

#include "horizontal/horizontal_figure.h"
#include "horizontal/horizontal_physics.h"
#include "tests/support/checking_surface.h"

namespace {

using horizontal::ArrowKind;
using horizontal::BlockRect;
using horizontal::Verdict;

// Checks the physics functions, and the arrow heads of the figure, without opening a screen. One
// test sweeps every bar setting against an integer comparison of its own; the others use chosen
// set-ups, a run of 300 ticks and the exact edge of the stop line. W and H are the size the screen
// gives its picture, and each test builds its own set-ups and scenes.
constexpr double W = 7080;
constexpr double H = 6000;

using testing_support::FloatingPointTraps;

TEST(HorizontalPhysics, EverySettingMovesExactlyWhenTheHangingWeightExceedsTheFriction) {
    const FloatingPointTraps traps;
    long balancedThatDoublesWouldMove = 0;
    // Names the set-up in a failure message. The assertions stream it only when they fail, so the
    // sweep does not pay for the text.
    const auto where = [](const horizontal::Setup& s) {
        return ::testing::Message()
               << s.mass1 << " kg / " << s.mass2 << " kg / " << s.frictionSteps;
    };
    // The three loops cover 101 x 101 x 101 = 1,030,301 set-ups, and an ASSERT stops at the first
    // wrong one instead of reporting thousands.
    for (int bar1 = 1; bar1 <= 101; ++bar1) {
        for (int bar2 = 1; bar2 <= 101; ++bar2) {
            for (int bar3 = 0; bar3 <= 100; ++bar3) {
                const horizontal::Setup s = horizontal::setupFromBars(
                    static_cast<std::int16_t>(bar1), static_cast<std::int16_t>(bar2),
                    static_cast<std::int16_t>(bar3));
                // Weight m2 g against the largest friction (steps / 100) m1 g, in whole
                // hundredths of a kg.
                const long pull = 100L * s.mass2;
                const long grip = static_cast<long>(s.mass1) * s.frictionSteps;
                const Verdict verdict = horizontal::classify(s);
                // Taken out first, because 0 <= 0 would otherwise count as static below.
                if (s.mass1 == 0 && s.mass2 == 0) {
                    ASSERT_EQ(verdict, Verdict::NoSolution) << where(s);
                    continue;
                }
                if (pull <= grip) {
                    ASSERT_EQ(verdict, Verdict::Static) << where(s);
                    ASSERT_FALSE(horizontal::canMove(s)) << where(s);
                    // Exact equality holds because both sides are the same product, the hanging
                    // mass times g.
                    ASSERT_EQ(horizontal::frictionForce(s), horizontal::staticTension(s))
                        << where(s);
                    // Counts the balanced set-ups where the same comparison in doubles leaves a
                    // small positive rest, as with 29 kg, 29 kg and 100 hundredths.
                    if (pull == grip && s.mass2 - s.mass1 * 0.01 * s.frictionSteps > 0) {
                        ++balancedThatDoublesWouldMove;
                    }
                    continue;
                }
                ASSERT_EQ(verdict, Verdict::Moving) << where(s);
                ASSERT_TRUE(horizontal::canMove(s)) << where(s);
                // The run must go forwards: the acceleration and each tick's motion are
                // positive in the doubles the screen computes with.
                const double a = horizontal::movingAcceleration(s);
                ASSERT_GT(a, 0) << where(s);
                // With nothing on the table block 2 falls freely at 9.8, and the margin allows for
                // rounding in the product and the division.
                ASSERT_LT(a, 9.8 + 1e-12) << where(s);
                const double t = horizontal::movingTension(s);
                ASSERT_GE(t, 0) << where(s);
                // The largest tension in the sweep is 975.1 N, from 100 kg, 100 kg and 99
                // hundredths; an empty table gives 0.
                ASSERT_LT(t, 980) << where(s);
                // The first tick is the shortest of a run, since the difference of squares grows
                // with time, so if it goes forwards the later ones do too.
                const auto motion = horizontal::tickDisplacement(s, W, H, 0.325 * H, 0.01, 0);
                ASSERT_GT(motion.block2DownTwips, 0) << where(s);
                ASSERT_GT(motion.block1RightTwips, 0) << where(s);
            }
        }
    }
    // The set-ups with equal forces whose product in doubles falls a last bit short.
    EXPECT_EQ(balancedThatDoublesWouldMove, 3);
}

TEST(HorizontalPhysics, BalancedSetupsFromRoundingAreStatic) {
    for (const horizontal::Setup s : {horizontal::Setup{29, 29, 100}, horizontal::Setup{58, 29, 50},
                                      horizontal::Setup{58, 58, 100}}) {
        EXPECT_EQ(horizontal::classify(s), Verdict::Static);
        EXPECT_EQ(horizontal::frictionForce(s), s.mass2 * 9.8);
    }
}

TEST(HorizontalPhysics, FrictionIsKineticWhileMovingAndBalancesTheWeightOtherwise) {
    // 49 hundredths of 100 kg hold 49 kg, less than the 50 kg hanging, so friction is kinetic at
    // 480.2 N. One step more balances the weight, and the next line expects 490 N.
    EXPECT_DOUBLE_EQ(horizontal::frictionForce({100, 50, 49}), 100 * 49 * 0.098);
    EXPECT_EQ(horizontal::frictionForce({100, 50, 50}), 50 * 9.8);
    // Without a hanging mass nothing pulls, so friction is 0 whatever the coefficient.
    EXPECT_EQ(horizontal::frictionForce({50, 0, 30}), 0);
    EXPECT_EQ(horizontal::frictionForce({0, 0, 0}), 0);
    EXPECT_EQ(horizontal::frictionForce({50, 50, 0}), 0);
}

TEST(HorizontalPhysics, HomeBlocksGrowWithTheirMass) {
    const BlockRect empty1 = horizontal::homeScene({0, 0, 0}, W, H).block1;
    // A block of 0 kg shrinks to a line: block 1 loses its width and keeps its height, block 2 the
    // reverse.
    EXPECT_EQ(empty1.left, empty1.right);
    EXPECT_EQ(empty1.right, 0.2 * W);
    EXPECT_EQ(empty1.bottom - empty1.top, 0.18 * H - 0.08 * H);
    const BlockRect full1 = horizontal::homeScene({100, 0, 0}, W, H).block1;
    // 100 kg reach from 0.2 W to 0.1 W, 708 twips. The fraction comes from a subtraction, so the
    // last bits may differ.
    EXPECT_DOUBLE_EQ(full1.left, 0.1 * W);
    const BlockRect empty2 = horizontal::homeScene({0, 0, 0}, W, H).block2;
    EXPECT_EQ(empty2.top, empty2.bottom);
    EXPECT_EQ(empty2.top, 0.275 * H);
    const BlockRect full2 = horizontal::homeScene({0, 100, 0}, W, H).block2;
    EXPECT_DOUBLE_EQ(full2.bottom, 0.375 * H);
    EXPECT_EQ(full2.right - full2.left, 0.95 * W - 0.85 * W);
}

TEST(HorizontalPhysics, TicksAddUpToHalfTheAccelerationTimesTheSquaredTime) {
    // The net pull is only 1 kg on 150 kg, about 0.065 m/s^2, so 300 ticks of 0.01 s cover 0.294
    // m.
    const horizontal::Setup s{100, 50, 49};
    const double refY = 0.325 * H;
    horizontal::HorizontalScene scene = horizontal::homeScene(s, W, H);
    const BlockRect start1 = scene.block1;
    const BlockRect start2 = scene.block2;
    double t = 0;
    double tp = 0;
    for (int tick = 0; tick < 300; ++tick) {
        t = t + 0.01;
        horizontal::moveScene(scene, s, W, H, refY, t, tp);
        // Has to follow the move: each tick adds t * t - tp * tp, and the sum is t * t only if
        // every tick starts where the last one ended.
        tp = t;
    }
    const BlockRect& block1 = scene.block1;
    const BlockRect& block2 = scene.block2;
    const double metres = horizontal::movingAcceleration(s) / 2 * t * t;
    EXPECT_NEAR(horizontal::distanceAt(s, t), metres, 1e-12);
    // 0.294 m at 3090 twips per metre is about 908 twips. Small tolerances absorb the rounding of
    // 300 additions.
    EXPECT_NEAR(block2.bottom - start2.bottom, metres * (0.84 * H - refY), 1e-9);
    EXPECT_NEAR(block1.right - start1.right, metres * (0.84 * W - refY), 1e-9);
    EXPECT_EQ(block1.top, start1.top);
    EXPECT_EQ(block1.bottom, start1.bottom);
    EXPECT_EQ(block2.left, start2.left);
    EXPECT_EQ(block2.right, start2.right);
    EXPECT_NEAR(block1.right - block1.left, start1.right - start1.left, 1e-9);
}

TEST(HorizontalPhysics, ARunEndsOnlyPastTheStopLineOrWhenTheBarsCannotMove) {
    using canvas::TickStep;
    horizontal::HorizontalScene scene = horizontal::homeScene({50, 50, 0}, W, H);
    scene.block2.bottom = 0.84 * H;
    // A bottom exactly on the line still moves, and the next double above it is enough to end the
    // run.
    EXPECT_EQ(horizontal::tickStep(scene, {50, 50, 0}, H), TickStep::Move);
    scene.block2.bottom = std::nextafter(0.84 * H, H);
    EXPECT_EQ(horizontal::tickStep(scene, {50, 50, 0}, H), TickStep::EndRun);
    scene = horizontal::homeScene({50, 50, 0}, W, H);
    // Block 2 is back home, well above the line, so only the bars can end the run here and in the
    // two checks below.
    EXPECT_EQ(horizontal::tickStep(scene, {50, 50, 100}, H), TickStep::EndRun);
    EXPECT_EQ(horizontal::tickStep(scene, {0, 0, 0}, H), TickStep::EndRun);
    EXPECT_EQ(horizontal::tickStep(scene, {29, 29, 100}, H), TickStep::EndRun);
}

// Each head is a half circle through the tip, bulging the way the arrow points.
TEST(HorizontalPhysics, ArrowHeadsBulgeInTheArrowsDirection) {
    struct Case {
        ArrowKind kind;
        double dx, dy;  // direction on the picture, y downward
    };
    const double pi = 3.1416;
    for (const Case c :
         {Case{ArrowKind::TensionOnBlock1, 1, 0}, Case{ArrowKind::TensionOnBlock2, 0, -1},
          Case{ArrowKind::FrictionOnBlock1, -1, 0}, Case{ArrowKind::WeightOfBlock2, 0, 1}}) {
        const canvas::ForceArrow a = horizontal::forceArrow(c.kind, 1000, 2000, 250, true, pi);
        EXPECT_EQ(a.shaft.to.x, 1000 + 250 * c.dx);
        EXPECT_EQ(a.shaft.to.y, 2000 + 250 * c.dy);
        // The tip lies on the head's circle, whose radius is 60 twips.
        EXPECT_EQ(std::hypot(a.shaft.to.x - a.head.centre.x, a.shaft.to.y - a.head.centre.y), 60);
        EXPECT_GE(a.head.startRad, 0);
        EXPECT_LE(a.head.endRad, 2 * std::numbers::pi);
        // The middle of the counter-clockwise arc, as a direction with y downward.
        double span = a.head.endRad - a.head.startRad;
        // An arc that passes through angle 0 starts at a larger angle than it ends. From 3 pi / 2
        // round to pi / 2 the span is -pi, corrected to pi, and the middle falls at 2 pi, pointing
        // right.
        if (span < 0) span += 2 * pi;
        const double middle = a.head.startRad + span / 2;
        EXPECT_NEAR(std::cos(middle), c.dx, 1e-4);
        // Angles run counter-clockwise with y upward while the picture's y runs downward, hence
        // the minus sign. The tolerance leaves room for pi given as 3.1416.
        EXPECT_NEAR(-std::sin(middle), c.dy, 1e-4);
    }
}

}  // namespace
