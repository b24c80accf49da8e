// SPDX-License-Identifier: GPL-3.0-or-later
// Every run of every angle and friction that can slide, through the motion functions the
// screen's start and ticks use, under floating-point traps: each run ends within the ticks its
// acceleration allows for the way down to the foot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "canvas/numbers.h"
#include "inclined/inclined_physics.h"
#include "physics/trigonometry.h"
#include "run/ticks.h"
#include "tests/support/checking_surface.h"
#include "tests/support/run_bounds.h"

namespace {

constexpr double W = 6000;
constexpr double H = 6000;

TEST(InclinedSweep, EveryRunEndsWithinTheBoundOfItsAcceleration) {
    const testing_support::FloatingPointTraps traps;
    long runs = 0;
    long totalTicks = 0;
    long longest = 0;
    for (int angle = 0; angle <= 90; ++angle) {
        for (int bar = 0; bar <= 1000; ++bar) {
            const inclined::Setup setup = inclined::setupFromBars(angle, bar);
            if (!inclined::canSlide(setup)) continue;
            ++runs;
            const double a = inclined::accelerationMps2(setup);
            const inclined::InclinedScene home = inclined::homeScene(setup, W, H);
            inclined::InclinedScene scene = inclined::startScene(home.planeTop, setup, W, H);
            // The lower corner moves down by 0.65 W sin(theta) twips per metre of slope.
            const double drop = 0.65 * W * std::sin(canvas::degreesToRadians(angle));
            const double metres = (0.825 * H - scene.cornerA.y) / drop;
            const long bound = testing_support::movingTickBound(metres, a);
            double t = 0;
            double tp = 0;
            long ticks = 0;
            while (inclined::tickStep(scene, setup, H) == canvas::TickStep::Move) {
                t = t + canvas::kTimeStepS;
                const double before = scene.cornerA.y;
                inclined::moveScene(scene, setup, W, t, tp);
                tp = t;
                ++ticks;
                ASSERT_GT(scene.cornerA.y, before) << angle << " deg, bar " << bar;
                ASSERT_LE(ticks, bound) << angle << " deg, bar " << bar << ", a " << a;
            }
            totalTicks += ticks;
            longest = std::max(longest, ticks);
        }
    }
    EXPECT_GT(runs, 0);
    RecordProperty("runs", static_cast<int>(runs));
    RecordProperty("ticks", static_cast<int>(totalTicks));
    RecordProperty("longest_run_ticks", static_cast<int>(longest));
}

}  // namespace
