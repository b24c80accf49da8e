// SPDX-License-Identifier: GPL-3.0-or-later
// The horizontal plane's picture in the pixel buffer of the browser build, after the histories
// that the desktop image goes through: no trace of an earlier figure, dot or mark, the pulley
// and its arm never cut, and the picture of a fresh screen after one more bar change.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <tuple>

#include "tests/support/picture_ratios.h"
#include "tests/support/pixel_history.h"

namespace {

using testing_support::History;
using Step = testing_support::HistoryStep;

constexpr const char* kScreen = "Form3";

// The mass bars stand one above the mass in kilograms.
Step mass1(int kg) {
    return {Step::SetValue, "HScroll1", kg + 1};
}
Step mass2(int kg) {
    return {Step::SetValue, "HScroll2", kg + 1};
}
// Hundredths of the friction coefficient.
Step friction(int steps) {
    return {Step::SetValue, "HScroll3", steps};
}
const Step kStart{Step::Click, "Command1"};
const Step kStop{Step::Click, "Command3"};
const Step kReturn{Step::Click, "Command2"};
const Step kToEnd{Step::ToEnd};
Step ticks(int n) {
    return {Step::Ticks, "Timer1", n};
}

const History kHistories[] = {
    {"run_to_end", {kStart, kToEnd, friction(10)}},
    {"stop_mid_run", {kStart, ticks(30), kStop, mass1(60)}},
    {"return_mid_run", {kStart, ticks(12), kReturn, mass2(70)}},
    {"return_after_a_start_that_followed_a_change",
     {mass1(40), kStart, ticks(20), kReturn, kStart, ticks(15), kStop, mass2(40)}},
    {"armed_change_after_a_stop", {kStart, ticks(20), kStop, kStart, friction(5)}},
    {"armed_change_after_a_stop_then_run",
     {kStart, ticks(20), kStop, kStart, friction(5), kToEnd, mass2(30)}},
    {"armed_change_right_after_load", {kStart, mass2(49)}},
    {"armed_change_to_a_static_setup", {kStart, friction(100), ticks(1), mass1(20)}},
    {"armed_change_to_no_masses", {kStart, mass1(0), mass2(0), ticks(1), mass2(10)}},
    {"second_start_before_the_first_tick",
     {mass1(70), kStart, kStart, ticks(10), kStop, friction(1)}},
    {"light_hanging_block_near_the_arm", {mass1(0), mass2(1), kStart, kToEnd, friction(20)}},
    {"largest_tension_run", {friction(99), mass1(100), mass2(100), kStart, kToEnd, friction(98)}},
    {"tension_dots_on_an_empty_table", {mass1(0), mass1(1)}},
    {"weight_dot_then_head_then_dot", {mass2(0), mass2(1), mass2(0)}},
    {"friction_head_of_zero_length", {mass2(0), friction(30), friction(0)}},
    {"static_friction_arrow", {friction(100), mass1(30)}},
    {"long_mixed_sequence",
     {friction(30), mass1(80), kStart, ticks(40), kStop, kStart, ticks(5), kReturn, mass2(10),
      kStart, friction(0), kStart, kToEnd, kStart, ticks(3), kStop, mass1(50)}},
};

class HorizontalPixels : public ::testing::TestWithParam<std::tuple<std::size_t, double>> {};

TEST_P(HorizontalPixels, EveryStepLeavesOnlyTheStandingFiguresAndTheLastTheFreshPicture) {
    const auto [index, ratio] = GetParam();
    testing_support::checkHistory(kScreen, kHistories[index], ratio);
}

INSTANTIATE_TEST_SUITE_P(Histories, HorizontalPixels,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(kHistories)),
                                            ::testing::ValuesIn(testing_support::kPictureRatios)),
                         [](const auto& info) {
                             return std::string(kHistories[std::get<0>(info.param)].name) + "_" +
                                    testing_support::ratioName(std::get<1>(info.param));
                         });

TEST(HorizontalPixelRuns, EveryTickShowsOnlyTheStandingFiguresAndTheArmStaysWhole) {
    struct Run {
        std::vector<Step> setup;
        double ratio;
    };
    // The loaded set-up, and a light hanging block whose block 1 crosses the pulley's arm.
    for (const Run& r :
         {Run{{}, 1.0}, Run{{mass1(0), mass2(1)}, 1.0}, Run{{mass1(0), mass2(1)}, 1.5},
          Run{{friction(20), mass1(10), mass2(90)}, 2.0}}) {
        SCOPED_TRACE("ratio " + std::to_string(r.ratio));
        EXPECT_GT(testing_support::checkRun(kScreen, r.setup, r.ratio, 1), 10);
    }
}

}  // namespace
