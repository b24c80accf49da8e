// SPDX-License-Identifier: GPL-3.0-or-later
// What a student does on a simulation screen, as a list of steps by control names, so that one
// table of histories per screen drives both the desktop's image and the pixel buffer.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "canvas/controls.h"
#include "canvas/screen.h"
#include "tests/support/driving.h"
#include "tests/support/picture_ratios.h"

namespace testing_support {

struct HistoryStep {
    enum Op {
        SetValue,      // the program sets a bar's Value
        UserSetValue,  // the student drags a bar's thumb
        MoveBar,       // the same, by way of a neighbour when the bar stands there already
        LargeStep,     // a click on a bar's track, value the direction
        Click,         // a button
        Ticks,         // value ticks of Timer1
        ToEnd,         // ticks of Timer1 until the run ends
        Close,         // the student closes the window
    } op;
    const char* control = "Timer1";
    int value = 0;
};

struct History {
    const char* name;
    std::vector<HistoryStep> steps;  // the last one a bar change
};

// The words of a screen's table of histories: the buttons every simulation screen has, and its
// timer. A table's header takes them all with one using-directive.
namespace history_words {

using testing_support::History;
using testing_support::HistoryStep;

inline constexpr HistoryStep kStart{HistoryStep::Click, "Command1"};
inline constexpr HistoryStep kReturn{HistoryStep::Click, "Command2"};
inline constexpr HistoryStep kStop{HistoryStep::Click, "Command3"};
inline constexpr HistoryStep kToEnd{HistoryStep::ToEnd};
inline constexpr HistoryStep kClose{HistoryStep::Close};
inline constexpr HistoryStep ticks(int n) {
    return {HistoryStep::Ticks, "Timer1", n};
}

}  // namespace history_words

inline void apply(canvas::Screen& screen, const HistoryStep& step) {
    switch (step.op) {
        case HistoryStep::SetValue:
            screen.control<canvas::HScrollBar>(step.control).setValue(step.value);
            break;
        case HistoryStep::UserSetValue:
            screen.control<canvas::HScrollBar>(step.control).userSetValue(step.value);
            break;
        case HistoryStep::MoveBar:
            moveBar(screen.control<canvas::HScrollBar>(step.control), step.value);
            break;
        case HistoryStep::LargeStep:
            screen.control<canvas::HScrollBar>(step.control).userStepLarge(step.value);
            break;
        case HistoryStep::Click:
            screen.control<canvas::CommandButton>(step.control).click();
            break;
        case HistoryStep::Ticks:
            for (int i = 0; i < step.value; ++i) screen.control<canvas::Timer>(step.control).fire();
            break;
        case HistoryStep::ToEnd:
            runToEnd(screen.control<canvas::Timer>(step.control));
            break;
        case HistoryStep::Close:
            screen.raiseUnload();
            break;
    }
}

// One history of a screen, by its name, at one device pixel ratio: a parameter of the picture
// tests.
struct HistoryCase {
    const char* screen;
    const History* history;
    double ratio;
};

inline void PrintTo(const HistoryCase& c, std::ostream* out) {
    *out << c.screen << " " << c.history->name << " at " << ratioName(c.ratio);
}

// Every history at every ratio of the picture checks.
inline std::vector<HistoryCase> historyCases(const char* screen,
                                             std::span<const History> histories) {
    std::vector<HistoryCase> cases;
    for (const History& history : histories) {
        for (double ratio : kPictureRatios) cases.push_back({screen, &history, ratio});
    }
    return cases;
}

// "stopped_run_dpr125": the history's name and the ratio, as a test name.
inline std::string historyCaseName(const ::testing::TestParamInfo<HistoryCase>& info) {
    return std::string(info.param.history->name) + "_" + ratioName(info.param.ratio);
}

}  // namespace testing_support
