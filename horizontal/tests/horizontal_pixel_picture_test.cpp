// SPDX-License-Identifier: GPL-3.0-or-later
// The horizontal plane's picture in the pixel buffer of the browser build, after the histories
// that the desktop image goes through: no trace of an earlier figure, dot or mark, the pulley
// and its arm never cut, and the picture of a fresh screen after one more bar change.
#include <gtest/gtest.h>

#include "horizontal/tests/horizontal_histories.h"
#include "tests/support/pixel_history.h"

namespace {

using namespace horizontal_testing;
using testing_support::PixelHistories;

INSTANTIATE_TEST_SUITE_P(Horizontal, PixelHistories,
                         ::testing::ValuesIn(testing_support::historyCases(kScreenName,
                                                                           kHistories)),
                         testing_support::historyCaseName);

TEST(HorizontalPixelRuns, EveryTickShowsOnlyTheStandingFiguresAndTheArmStaysWhole) {
    // The loaded set-up, and a light hanging block whose block 1 crosses the pulley's arm.
    testing_support::checkRuns<canvas::pixels::PixelSurface>(
        kScreenName,
        {{{}, 1.0},
         {{mass1(0), mass2(1)}, 1.0},
         {{mass1(0), mass2(1)}, 1.5},
         {{friction(20), mass1(10), mass2(90)}, 2.0}},
        10);
}

}  // namespace
