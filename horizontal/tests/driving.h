// SPDX-License-Identifier: GPL-3.0-or-later
// Driving the horizontal screen in tests: bars by mass, runs tick by tick, a navigator stub.
#pragma once

#include <string>
#include <vector>

#include "horizontal/horizontal_screen.h"

namespace horizontal_testing {

struct NavigatorStub final : canvas::Navigator {
    void switchTo(canvas::Screen&, const std::string& target) override {
        switches.push_back(target);
    }
    void endProgram() override { ++ends; }
    std::vector<std::string> switches;
    int ends = 0;
};

// Sets the bars, one Change each where the value differs: friction, then block 1, then block 2.
inline void setSetup(horizontal::HorizontalScreen& screen, int mass1, int mass2,
                     int frictionSteps) {
    screen.HScroll3.setValue(frictionSteps);
    screen.HScroll1.setValue(mass1 + 1);
    screen.HScroll2.setValue(mass2 + 1);
}

// Fires ticks while the timer runs; returns how many moved the blocks (the last one ends the run).
inline int runToEnd(horizontal::HorizontalScreen& screen, int limit = 20000) {
    int ticks = 0;
    while (screen.Timer1.ticking() && ticks <= limit) {
        screen.Timer1.fire();
        ++ticks;
    }
    return ticks - 1;
}

}  // namespace horizontal_testing
