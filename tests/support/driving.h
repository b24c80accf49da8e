// SPDX-License-Identifier: GPL-3.0-or-later
// Driving screens in tests as the student would, without a display, in the same words on every
// screen: a navigator that records where a screen asks to go, moveBar and bringBarsTo (bar moves
// that always raise Change), runToEnd (a run ticked to its end), and the enabled states of the
// run's controls, all by the controls' names.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "canvas/controls.h"
#include "canvas/screen.h"

namespace testing_support {

// Records the switches a screen asks for and the ends of the program.
class NavigatorStub final : public canvas::Navigator {
  public:
    void switchTo(canvas::Screen& from, const std::string& target) override {
        switchedFrom.push_back(from.name());
        switches.push_back(target);
    }
    void endProgram() override { ++ends; }

    std::vector<std::string> switchedFrom;
    std::vector<std::string> switches;  // the targets
    int ends = 0;
};

// The student moves the bar to `value`; when it is there already, by way of a neighbour, so that
// the bar raises Change at least once. Does nothing while the bar is disabled.
inline void moveBar(canvas::HScrollBar& bar, int value) {
    if (bar.Value() == value) bar.userSetValue(value == bar.Max() ? value - 1 : value + 1);
    bar.userSetValue(value);
}

// Brings a screen to the given bar values, each bar moved at least once, in the order of the
// screen's controls (its reading order): HScroll1 and HScroll2 on the inclined plane and the
// Atwood machine; HScroll1, HScroll3 (the friction) and HScroll2 on the horizontal plane.
inline void bringBarsTo(canvas::Screen& screen, const std::vector<int>& values) {
    std::size_t i = 0;
    for (canvas::Control* control : screen.controls()) {
        if (control->kind() != canvas::ControlKind::HScrollBar) continue;
        moveBar(static_cast<canvas::HScrollBar&>(*control), values.at(i++));
    }
}

// The values of the screen's scroll bars, in the order of its controls.
inline std::vector<int> barValues(const canvas::Screen& screen) {
    std::vector<int> values;
    for (const canvas::Control* control : screen.controls()) {
        if (control->kind() == canvas::ControlKind::HScrollBar) {
            values.push_back(static_cast<const canvas::HScrollBar&>(*control).Value());
        }
    }
    return values;
}

// Far beyond the longest run of any setting (about 28,000 ticks, a slope of 45 degrees with a
// friction coefficient of 1).
inline constexpr int kRunTickBound = 100000;

// Fires the timer until the run ends; returns the ticks after which it still ran, the ones that
// moved the figure (the tick that ends a run moves nothing). A run past `bound` ticks fails.
inline int runToEnd(canvas::Timer& timer, int bound = kRunTickBound) {
    int moving = 0;
    while (timer.ticking()) {
        if (moving > bound) {
            ADD_FAILURE() << "the run goes on past " << bound << " ticks";
            break;
        }
        timer.fire();
        if (timer.ticking()) ++moving;
    }
    return moving;
}

// What a run leaves enabled: the start (Command1), stop (Command3) and return (Command2) buttons,
// the scroll bars, which a run enables and disables together, and whether Timer1 ticks.
struct RunControls {
    bool start;
    bool stop;
    bool bars;
    bool ticking;
    bool back;
    friend bool operator==(const RunControls&, const RunControls&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const RunControls& c) {
    return out << "{start " << c.start << ", stop " << c.stop << ", bars " << c.bars << ", ticking "
               << c.ticking << ", back " << c.back << "}";
}

// Idle: everything but the stop button. Armed (started, the first tick to come): as idle and
// ticking, the stop button too on the inclined plane. Running: the stop and return buttons.
inline constexpr RunControls kIdle{true, false, true, false, true};
inline constexpr RunControls kArmed{true, false, true, true, true};
inline constexpr RunControls kArmedStopFromTheStart{true, true, true, true, true};
inline constexpr RunControls kRunning{false, true, false, true, true};

inline RunControls runControlsOf(canvas::Screen& screen) {
    std::vector<bool> bars;
    for (canvas::Control* control : screen.controls()) {
        if (control->kind() == canvas::ControlKind::HScrollBar) bars.push_back(control->Enabled());
    }
    const bool barsEnabled = !bars.empty() && bars.front();
    for (bool enabled : bars) {
        if (enabled != barsEnabled) ADD_FAILURE() << "the bars of " << screen.name() << " disagree";
    }
    return {screen.control<canvas::CommandButton>("Command1").Enabled(),
            screen.control<canvas::CommandButton>("Command3").Enabled(), barsEnabled,
            screen.control<canvas::Timer>("Timer1").ticking(),
            screen.control<canvas::CommandButton>("Command2").Enabled()};
}

}  // namespace testing_support
