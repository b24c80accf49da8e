// SPDX-License-Identifier: GPL-3.0-or-later
// The inclined plane's picture in the pixel buffer of the browser build, after the histories
// that the desktop image goes through: no trace of an earlier figure, arrowhead or mark, no cut
// into the title, and the picture of a fresh screen after one more bar change.
#include <gtest/gtest.h>

#include <vector>

#include "inclined/tests/inclined_histories.h"
#include "tests/support/pixel_history.h"

namespace {

using namespace inclined_testing;
using testing_support::PixelHistories;

INSTANTIATE_TEST_SUITE_P(Inclined, PixelHistories,
                         ::testing::ValuesIn(testing_support::historyCases(kScreenName,
                                                                           kHistories)),
                         testing_support::historyCaseName);

TEST(InclinedPixelRuns, EveryTickShowsOnlyTheTitleTheMarksAndTheMovedFigure) {
    std::vector<testing_support::RunCheck> runs;
    for (const RunSetting& r : kRuns) {
        runs.push_back({{friction(r.frictionBar), angle(r.angleDeg)}, r.ratio});
    }
    testing_support::checkRuns<canvas::pixels::PixelSurface>(kScreenName, runs, 40);
}

}  // namespace
