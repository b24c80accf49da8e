// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/ticks.h"

#include <gtest/gtest.h>

#include "canvas/numbers.h"

namespace {

// Checks the clock on exact doubles, summing the step tick by tick so that the accumulated
// rounding error is part of what the tenth-tick rule must withstand.
const canvas::NumberLocale kPointDecimal{".", ","};

TEST(SimulatedTime, RunningSumOfSteps) {
    double t = 0;
    for (int i = 0; i < 10; ++i) t += canvas::kTimeStepS;
    // Ten steps of 0.01 sum to just under 0.1, so this exact comparison would fail against 0.1.
    EXPECT_EQ(t, 0.09999999999999999);
    t += canvas::kTimeStepS;
    EXPECT_EQ(t, 0.10999999999999999);
    EXPECT_EQ(canvas::formatFixed(t, 2, kPointDecimal), "0.11");
}

TEST(SimulatedTime, TenthTickHoldsOnEveryTenthOfTheFirstThousandTicks) {
    double t = 0;
    for (int tick = 1; tick <= 1000; ++tick) {
        t += canvas::kTimeStepS;
        EXPECT_EQ(canvas::isTenthTick(t), tick % 10 == 0) << "tick " << tick << " t=" << t;
    }
}

TEST(SimulatedTime, TenthTickNeedsTheRounding) {
    // Tick 11: t x 100 is 10.999999999999998, which truncates to 10 but rounds to 11.
    EXPECT_FALSE(canvas::isTenthTick(0.10999999999999999));
    // Times 100 this is just under 10: it rounds to 10, where truncation would give 9.
    EXPECT_TRUE(canvas::isTenthTick(0.09999999999999999));
    // Halfway rounds to even: 10.5 -> 10, 15.5 -> 16.
    EXPECT_TRUE(canvas::isTenthTick(0.105));
    EXPECT_FALSE(canvas::isTenthTick(0.155));
}

}  // namespace
