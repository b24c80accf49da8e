// SPDX-License-Identifier: GPL-3.0-or-later
// What the student does to the inclined plane before one more bar change, for the picture tests
// of the desktop image and of the pixel buffer alike; and the settings of the runs they follow
// tick by tick.
#pragma once

#include <ostream>

#include "tests/support/history.h"

namespace inclined_testing {

using namespace testing_support::history_words;

inline constexpr const char* kScreenName = "Form2";

inline HistoryStep angle(int degrees) {
    return {HistoryStep::MoveBar, "HScroll1", degrees};
}
inline HistoryStep friction(int bar) {
    return {HistoryStep::MoveBar, "HScroll2", bar};
}

inline const History kHistories[] = {
    {"first_change_of_friction", {friction(1)}},
    {"first_change_of_angle", {angle(1)}},
    {"run_to_the_end", {angle(30), kStart, kToEnd, angle(45)}},
    {"stopped_run", {angle(45), friction(500), kStart, ticks(25), kStop, friction(300)}},
    {"stop_restart_stop",
     {angle(90), friction(400), kStart, ticks(20), kStop, kStart, ticks(5), angle(80), kStop,
      angle(89)}},
    {"upright_to_89", {friction(600), angle(90), angle(89)}},
    {"upright_to_89_without_friction", {angle(90), angle(89)}},
    {"upright_run_to_89", {friction(1000), angle(90), kStart, ticks(20), kStop, angle(89)}},
    {"flat_and_back",
     {angle(60), friction(100), angle(0), angle(75), kStart, ticks(3), kStart, kStop, angle(20)}},
    {"large_steps_to_flat",
     {friction(50), angle(5), kStart, ticks(30), kStop, {HistoryStep::LargeStep, "HScroll1", -1}}},
    {"past_the_title", {angle(68), kStart, kToEnd, angle(69), angle(67), angle(70)}},
    {"start_twice", {angle(40), kStart, kStart, ticks(10), kStop, friction(200)}},
    {"moved_before_the_first_tick", {angle(30), kStart, friction(1000), ticks(1), angle(31)}},
    {"run_at_full_friction_then_flat", {friction(1000), angle(60), kStart, kToEnd, angle(0)}},
    {"return_mid_slide", {angle(30), kStart, ticks(33), kReturn, ticks(1), friction(10)}},
};

// Runs followed tick by tick: a slope, a steep one with friction, upright, the block passing the
// title, and fractional ratios.
struct RunSetting {
    int angleDeg;
    int frictionBar;
    double ratio;
};

inline std::ostream& operator<<(std::ostream& out, const RunSetting& r) {
    return out << r.angleDeg << " deg, friction bar " << r.frictionBar << ", dpr " << r.ratio;
}

inline constexpr RunSetting kRuns[] = {{30, 0, 1.0},    {45, 500, 1.0}, {90, 400, 1.0},
                                       {90, 400, 1.25}, {68, 0, 1.0},   {20, 100, 1.5},
                                       {89, 250, 2.0}};

}  // namespace inclined_testing
