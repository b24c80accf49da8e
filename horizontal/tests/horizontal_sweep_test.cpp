// SPDX-License-Identifier: GPL-3.0-or-later
// Every run of every setting, through the motion functions the screen's tick uses, under
// floating-point traps: each moves forward, ends within the ticks its acceleration allows for
// block 2's way down to the stop line, and leaves its marks where the next change wipes them.
#include <gtest/gtest.h>

#include <algorithm>

#include "canvas/figure.h"
#include "canvas/numbers.h"
#include "horizontal/horizontal_physics.h"
#include "run/ticks.h"
#include "tests/support/checking_surface.h"
#include "tests/support/run_bounds.h"

namespace {

using horizontal::BlockRect;

constexpr double W = 7080;
constexpr double H = 6000;

TEST(HorizontalSweep, EveryRunMovesForwardEndsAndLeavesItsMarksInsideTheStrips) {
    const testing_support::FloatingPointTraps traps;
    const double refY = horizontal::loadScene(W, H).block2.bottom;
    const double dot = canvas::kMarkRadius;
    long runs = 0;
    long totalTicks = 0;
    int longest = 0;
    for (int mass1 = 0; mass1 <= 100; ++mass1) {
        for (int mass2 = 0; mass2 <= 100; ++mass2) {
            for (int steps = 0; steps <= 100; ++steps) {
                const horizontal::Setup s{mass1, mass2, steps};
                if (!horizontal::canMove(s)) continue;
                ++runs;
                horizontal::HorizontalScene scene = horizontal::homeScene(s, W, H);
                const BlockRect& block1 = scene.block1;
                const BlockRect& block2 = scene.block2;
                // Block 2 goes down (0.84 H - refY) twips per metre.
                const double metres = (0.84 * H - block2.bottom) / (0.84 * H - refY);
                const long bound =
                    testing_support::movingTickBound(metres, horizontal::movingAcceleration(s));
                double t = 0;
                double tp = 0;
                int ticks = 0;
                while (horizontal::tickStep(scene, s, H) == canvas::TickStep::Move) {
                    t = t + canvas::kTimeStepS;
                    const double before = block2.bottom;
                    horizontal::moveScene(scene, s, W, H, refY, t, tp);
                    tp = t;
                    ++ticks;
                    ASSERT_GT(block2.bottom, before) << mass1 << "/" << mass2 << "/" << steps;
                    if (canvas::isTenthTick(t)) {
                        // Block 1's mark in the upper strip, block 2's in the side strip.
                        ASSERT_LT(block1.right + dot, 0.9 * W) << mass1 << "/" << mass2;
                        ASSERT_GT(block1.right - dot, 0.1 * W);
                        ASSERT_GT(block2.bottom - dot, 0.26 * H) << mass1 << "/" << mass2;
                        ASSERT_LT(block2.bottom + dot, 0.9 * H);
                    }
                    ASSERT_LE(ticks, bound) << mass1 << "/" << mass2 << "/" << steps;
                }
                // String 1 still runs right, to the pulley.
                ASSERT_LT(block1.right, 0.873 * W) << mass1 << "/" << mass2 << "/" << steps;
                ASSERT_GT(horizontal::distanceAt(s, t), 0);
                longest = std::max(longest, ticks);
                totalTicks += ticks;
            }
        }
    }
    EXPECT_EQ(runs, 769815);
    RecordProperty("longest_run_ticks", longest);
    RecordProperty("ticks", static_cast<int>(totalTicks));
}

}  // namespace
