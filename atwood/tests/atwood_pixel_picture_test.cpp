// SPDX-License-Identifier: GPL-3.0-or-later
// The Atwood machine's picture in the pixel buffer of the browser build, after the histories
// that the desktop image goes through: no trace of an earlier figure or ring, the title and the
// pulley never cut, and the picture of a fresh screen after one more bar change.
#include <gtest/gtest.h>

#include "atwood/tests/atwood_histories.h"
#include "tests/support/pixel_history.h"

namespace {

using namespace atwood_testing;
using testing_support::PixelHistories;

INSTANTIATE_TEST_SUITE_P(Atwood, PixelHistories,
                         ::testing::ValuesIn(testing_support::historyCases(kScreenName,
                                                                           kHistories)),
                         testing_support::historyCaseName);

TEST(AtwoodPixelRuns, EveryTickShowsOnlyTheStandingFiguresAndRings) {
    testing_support::checkRuns<canvas::pixels::PixelSurface>(
        kScreenName,
        {{{bar1(2), bar2(26)}, 1.0}, {{bar1(61), bar2(41)}, 1.25}, {{bar1(101), bar2(1)}, 2.0}},
        10);
}

}  // namespace
