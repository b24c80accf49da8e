// SPDX-License-Identifier: GPL-3.0-or-later
// The run every simulation screen shares, driven by the controls' names: idle, armed (started,
// the first tick to come) and running, and what the start, a tick, the stop, the return and
// closing the window do from each. The three screens differ only where the inclined plane's stop
// button works from the start.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "run/ticks.h"
#include "shell/navigation.h"
#include "tests/support/driving.h"
#include "tests/support/history.h"

namespace {

using namespace testing_support::history_words;
using testing_support::kArmed;
using testing_support::kArmedStopFromTheStart;
using testing_support::kIdle;
using testing_support::kRunning;
using testing_support::RunControls;

enum class RunState { Idle, Armed, Running };

struct Screen {
    const char* name;
    std::vector<int> movingBars;  // a set-up that runs for more than 20 ticks
    bool stopFromTheStart;
};

const Screen kScreens[] = {
    {"Form2", {30, 0}, true},
    {"Form3", {51, 0, 51}, false},
    {"Form6", {61, 41}, false},
};

struct Lifecycle {
    const char* name;
    std::vector<HistoryStep> steps;  // after the screen's moving set-up
    // Where the run stands afterwards; for a stop while armed, on the screens whose stop button
    // waits for the first tick.
    RunState after;
    std::optional<RunState> afterWhereStopWaits;
    std::vector<std::string> switches;  // where the screen asked to go
};

constexpr auto kAlike = std::nullopt;
const std::vector<std::string> kNoSwitch;
const std::vector<std::string> kToTheMenu{"Form7"};

const Lifecycle kLifecycles[] = {
    {"loaded", {}, RunState::Idle, kAlike, kNoSwitch},
    {"started", {kStart}, RunState::Armed, kAlike, kNoSwitch},
    {"started_twice", {kStart, kStart}, RunState::Armed, kAlike, kNoSwitch},
    {"first_tick", {kStart, ticks(1)}, RunState::Running, kAlike, kNoSwitch},
    {"start_while_running_does_nothing",
     {kStart, ticks(3), kStart},
     RunState::Running,
     kAlike,
     kNoSwitch},
    {"stopped_while_running", {kStart, ticks(5), kStop}, RunState::Idle, kAlike, kNoSwitch},
    {"stopped_while_armed", {kStart, kStop}, RunState::Idle, RunState::Armed, kNoSwitch},
    {"a_stopped_timer_does_not_tick",
     {kStart, ticks(2), kStop, ticks(1)},
     RunState::Idle,
     kAlike,
     kNoSwitch},
    {"restarted_after_a_stop",
     {kStart, ticks(5), kStop, kStart},
     RunState::Armed,
     kAlike,
     kNoSwitch},
    {"ended_by_itself", {kStart, kToEnd}, RunState::Idle, kAlike, kNoSwitch},
    {"returned_idle", {kReturn}, RunState::Idle, kAlike, kToTheMenu},
    {"returned_armed", {kStart, kReturn}, RunState::Idle, kAlike, kToTheMenu},
    {"returned_running", {kStart, ticks(5), kReturn}, RunState::Idle, kAlike, kToTheMenu},
    {"returned_and_started_again",
     {kStart, ticks(5), kReturn, kStart, ticks(1)},
     RunState::Running,
     kAlike,
     kToTheMenu},
};

struct Case {
    const Screen* screen;
    const Lifecycle* lifecycle;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.screen->name << " " << c.lifecycle->name;
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const Screen& screen : kScreens) {
        for (const Lifecycle& lifecycle : kLifecycles) cases.push_back({&screen, &lifecycle});
    }
    return cases;
}

RunControls controlsOf(RunState run, const Screen& screen) {
    switch (run) {
        case RunState::Idle:
            return kIdle;
        case RunState::Armed:
            return screen.stopFromTheStart ? kArmedStopFromTheStart : kArmed;
        case RunState::Running:
            return kRunning;
    }
    return kIdle;
}

class RunLifecycle : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        screen = shell::makeProgramScreen(GetParam().screen->name);
        screen->setNavigator(&navigator);
        screen->raiseLoad();
        testing_support::bringBarsTo(*screen, GetParam().screen->movingBars);
    }

    std::unique_ptr<canvas::Screen> screen;
    testing_support::NavigatorStub navigator;
};

TEST_P(RunLifecycle, LeavesTheControlsAsTheRunsStateSays) {
    const Screen& s = *GetParam().screen;
    const Lifecycle& lifecycle = *GetParam().lifecycle;
    for (const HistoryStep& step : lifecycle.steps) testing_support::apply(*screen, step);
    const RunState after = !s.stopFromTheStart && lifecycle.afterWhereStopWaits
                               ? *lifecycle.afterWhereStopWaits
                               : lifecycle.after;
    EXPECT_EQ(testing_support::runControlsOf(*screen), controlsOf(after, s));
    if (after != RunState::Idle) {
        EXPECT_EQ(screen->control<canvas::Timer>("Timer1").Interval(), canvas::kTickIntervalMs);
    }
    EXPECT_EQ(navigator.switches, lifecycle.switches);
    EXPECT_EQ(navigator.ends, 0);
}

// Closing the window stops the timer and ends the program, whatever the run's state, and asks
// for no switch.
TEST_P(RunLifecycle, ClosingTheWindowAfterwardsStopsTheTimerAndEndsTheProgram) {
    for (const HistoryStep& step : GetParam().lifecycle->steps) {
        testing_support::apply(*screen, step);
    }
    const std::vector<std::string> switched = navigator.switches;
    testing_support::apply(*screen, kClose);
    EXPECT_FALSE(screen->control<canvas::Timer>("Timer1").ticking());
    EXPECT_EQ(navigator.ends, 1);
    EXPECT_EQ(navigator.switches, switched);
}

INSTANTIATE_TEST_SUITE_P(Screens, RunLifecycle, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.screen->name) + "_" +
                                    info.param.lifecycle->name;
                         });

}  // namespace
