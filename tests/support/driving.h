// SPDX-License-Identifier: GPL-3.0-or-later
// Driving screens in tests as the student would, without a display: a navigator that records
// where a screen asks to go, bar moves that always raise Change, runs ticked to their end.
#pragma once

#include <gtest/gtest.h>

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
// screen's controls.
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

}  // namespace testing_support
