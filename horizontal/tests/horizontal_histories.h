// SPDX-License-Identifier: GPL-3.0-or-later
// What the student does to the horizontal plane before one more bar change, for the picture
// tests of the desktop image and of the pixel buffer alike.
#pragma once

#include "tests/support/history.h"

namespace horizontal_testing {

using namespace testing_support::history_words;

inline constexpr const char* kScreenName = "Form3";

// The mass bars stand one above the mass in kilograms; the program sets them.
inline HistoryStep mass1(int kg) {
    return {HistoryStep::SetValue, "HScroll1", kg + 1};
}
inline HistoryStep mass2(int kg) {
    return {HistoryStep::SetValue, "HScroll2", kg + 1};
}
// Hundredths of the friction coefficient.
inline HistoryStep friction(int steps) {
    return {HistoryStep::SetValue, "HScroll3", steps};
}

inline const History kHistories[] = {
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

}  // namespace horizontal_testing
