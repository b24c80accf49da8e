// SPDX-License-Identifier: GPL-3.0-or-later
// The Atwood machine's picture in the pixel buffer of the browser build, after the histories
// that the desktop image goes through: no trace of an earlier figure or ring, the title and the
// pulley never cut, and the picture of a fresh screen after one more bar change.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <tuple>

#include "tests/support/picture_ratios.h"
#include "tests/support/pixel_history.h"

namespace {

using testing_support::History;
using Step = testing_support::HistoryStep;

constexpr const char* kScreen = "Form6";

Step bar1(int value) {
    return {Step::UserSetValue, "HScroll1", value};
}
Step bar2(int value) {
    return {Step::UserSetValue, "HScroll2", value};
}
const Step kStart{Step::Click, "Command1"};
const Step kStop{Step::Click, "Command3"};
const Step kReturn{Step::Click, "Command2"};
const Step kToEnd{Step::ToEnd};
Step ticks(int n) {
    return {Step::Ticks, "Timer1", n};
}

const History kHistories[] = {
    {"RunToTheEnd", {bar1(61), bar2(41), kStart, kToEnd, bar2(45)}},
    {"StopMidRun", {bar2(71), kStart, ticks(37), kStop, bar1(30)}},
    {"ChangeAfterARedrawingStart", {bar1(81), kStart, ticks(25), kStop, kStart, bar2(60)}},
    {"ReturnDuringARunThenRunAgain",
     {bar1(20), kStart, ticks(15), kReturn, kStart, ticks(12), kStop, bar1(35)}},
    {"MasslessBlocks", {bar1(1), bar2(1), kStart, ticks(1), bar2(30), kStart, kToEnd, bar1(2)}},
    {"EqualMassesThenHeavy",
     {kStart, ticks(1), bar1(101), bar2(101), kStart, ticks(1), bar2(100), kStart, ticks(90), kStop,
      bar1(90)}},
    {"LightBlockRisesWithItsRings",
     {bar1(101), bar2(1), kStart, kToEnd, kStart, ticks(20), kStop, bar2(3)}},
    {"ChangeBetweenStartAndFirstTick", {kStart, bar1(60), bar2(40), ticks(30), kStop, bar2(39)}},
    {"RunAgainWithoutAChange",
     {bar2(2), bar1(26), kStart, kToEnd, kStart, ticks(50), kReturn, bar1(27)}},
    {"ZeroMassRingsRiseAndAreWiped",
     {bar1(1), bar2(1), bar2(31), kStart, ticks(30), kStop, bar1(2)}},
    {"ChangingAMassAndBack", {bar1(52), bar1(51)}},
};

class AtwoodPixels : public ::testing::TestWithParam<std::tuple<std::size_t, double>> {};

TEST_P(AtwoodPixels, EveryStepLeavesOnlyTheStandingFiguresAndTheLastTheFreshPicture) {
    const auto [index, ratio] = GetParam();
    testing_support::checkHistory(kScreen, kHistories[index], ratio);
}

INSTANTIATE_TEST_SUITE_P(Histories, AtwoodPixels,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(kHistories)),
                                            ::testing::ValuesIn(testing_support::kPictureRatios)),
                         [](const auto& info) {
                             return std::string(kHistories[std::get<0>(info.param)].name) + "_" +
                                    testing_support::ratioName(std::get<1>(info.param));
                         });

TEST(AtwoodPixelRuns, EveryTickShowsOnlyTheStandingFiguresAndRings) {
    struct Run {
        std::vector<Step> setup;
        double ratio;
    };
    for (const Run& r : {Run{{bar1(2), bar2(26)}, 1.0}, Run{{bar1(61), bar2(41)}, 1.25},
                         Run{{bar1(101), bar2(1)}, 2.0}}) {
        SCOPED_TRACE("ratio " + std::to_string(r.ratio));
        EXPECT_GT(testing_support::checkRun(kScreen, r.setup, r.ratio, 1), 10);
    }
}

}  // namespace
