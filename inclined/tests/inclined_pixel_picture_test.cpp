// SPDX-License-Identifier: GPL-3.0-or-later
// The inclined plane's picture in the pixel buffer of the browser build, after the histories
// that the desktop image goes through: no trace of an earlier figure, arrowhead or mark, no cut
// into the title, and the picture of a fresh screen after one more bar change.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <tuple>

#include "tests/support/picture_ratios.h"
#include "tests/support/pixel_history.h"

namespace {

using testing_support::History;
using Step = testing_support::HistoryStep;

constexpr const char* kScreen = "Form2";

Step angle(int degrees) {
    return {Step::MoveBar, "HScroll1", degrees};
}
Step friction(int bar) {
    return {Step::MoveBar, "HScroll2", bar};
}
const Step kStart{Step::Click, "Command1"};
const Step kStop{Step::Click, "Command3"};
const Step kToEnd{Step::ToEnd};
Step ticks(int n) {
    return {Step::Ticks, "Timer1", n};
}

const History kHistories[] = {
    {"first_change_of_friction", {friction(1)}},
    {"first_change_of_angle", {angle(1)}},
    {"run_to_the_end", {angle(30), kStart, kToEnd, angle(45)}},
    {"stopped_run", {angle(45), friction(500), kStart, ticks(25), kStop, friction(300)}},
    {"stop_restart_stop",
     {angle(90), friction(400), kStart, ticks(20), kStop, kStart, ticks(5), angle(80), kStop,
      angle(89)}},
    {"upright_to_89", {friction(600), angle(90), angle(89)}},
    {"upright_to_89_without_friction", {angle(90), angle(89)}},
    {"flat_and_back",
     {angle(60), friction(100), angle(0), angle(75), kStart, ticks(3), kStart, kStop, angle(20)}},
    {"large_steps_to_flat",
     {friction(50), angle(5), kStart, ticks(30), kStop, {Step::LargeStep, "HScroll1", -1}}},
    {"past_the_title", {angle(68), kStart, kToEnd, angle(69), angle(67), angle(70)}},
    {"start_twice", {angle(40), kStart, kStart, ticks(10), kStop, friction(200)}},
    {"moved_before_the_first_tick", {angle(30), kStart, friction(1000), ticks(1), angle(31)}},
    {"run_at_full_friction_then_flat", {friction(1000), angle(60), kStart, kToEnd, angle(0)}},
    {"return_mid_slide",
     {angle(30), kStart, ticks(33), {Step::Click, "Command2"}, ticks(1), friction(10)}},
};

class InclinedPixels : public ::testing::TestWithParam<std::tuple<std::size_t, double>> {};

TEST_P(InclinedPixels, EveryStepLeavesOnlyTheStandingFiguresAndTheLastTheFreshPicture) {
    const auto [index, ratio] = GetParam();
    testing_support::checkHistory(kScreen, kHistories[index], ratio);
}

INSTANTIATE_TEST_SUITE_P(Histories, InclinedPixels,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(kHistories)),
                                            ::testing::ValuesIn(testing_support::kPictureRatios)),
                         [](const auto& info) {
                             return std::string(kHistories[std::get<0>(info.param)].name) + "_" +
                                    testing_support::ratioName(std::get<1>(info.param));
                         });

TEST(InclinedPixelRuns, EveryTickShowsOnlyTheTitleTheMarksAndTheMovedFigure) {
    struct Run {
        int angleDeg, frictionBar;
        double ratio;
    };
    for (const Run& r : {Run{30, 0, 1.0}, Run{45, 500, 1.0}, Run{90, 400, 1.25}, Run{68, 0, 1.0},
                         Run{20, 100, 1.5}, Run{89, 250, 2.0}}) {
        SCOPED_TRACE(std::to_string(r.angleDeg) + " deg, friction bar " +
                     std::to_string(r.frictionBar) + ", ratio " + std::to_string(r.ratio));
        const int moved = testing_support::checkRun(
            kScreen, {friction(r.frictionBar), angle(r.angleDeg)}, r.ratio, 1);
        EXPECT_GT(moved, 40);
    }
}

}  // namespace
