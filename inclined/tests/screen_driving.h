// SPDX-License-Identifier: GPL-3.0-or-later
// Driving the inclined plane screen without a display, as the student would.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "canvas/screen.h"
#include "inclined/inclined_screen.h"

namespace inclined_testing {

// Records where the screen asks to go.
class NavigatorStub final : public canvas::Navigator {
  public:
    void switchTo(canvas::Screen&, const std::string& target) override {
        switches.push_back(target);
    }
    void endProgram() override { ended = true; }

    std::vector<std::string> switches;
    bool ended = false;
};

// The student moves the bar to `value`; when it is there already, by way of a neighbour, so that
// the bar raises Change at least once. Does nothing while the bar is disabled.
inline void moveBar(canvas::HScrollBar& bar, int value) {
    if (bar.Value() == value) bar.userSetValue(value == bar.Max() ? value - 1 : value + 1);
    bar.userSetValue(value);
}

// Brings a loaded screen to the given bars, moving each at least once, the angle last.
inline void bringTo(inclined::InclinedScreen& screen, int angleDeg, int frictionBar) {
    moveBar(screen.HScroll2, frictionBar);
    moveBar(screen.HScroll1, angleDeg);
}

struct ControlStates {
    bool start;  // Command1
    bool stop;   // Command3
    bool angleBar;
    bool frictionBar;
    bool ticking;
    bool back;  // Command2
    friend bool operator==(const ControlStates&, const ControlStates&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const ControlStates& c) {
    return out << "{start " << c.start << ", stop " << c.stop << ", angle bar " << c.angleBar
               << ", friction bar " << c.frictionBar << ", ticking " << c.ticking << ", back "
               << c.back << "}";
}

inline ControlStates statesOf(const inclined::InclinedScreen& s) {
    return {s.Command1.Enabled(), s.Command3.Enabled(), s.HScroll1.Enabled(),
            s.HScroll2.Enabled(), s.Timer1.ticking(),   s.Command2.Enabled()};
}

inline constexpr ControlStates kIdle{true, false, true, true, false, true};
inline constexpr ControlStates kStarting{true, true, true, true, true, true};
inline constexpr ControlStates kRunning{false, true, false, false, true, true};

// Fires ticks until the run ends; returns how many ticks moved the block.
inline int runToEnd(inclined::InclinedScreen& screen, int limit = 100000) {
    int moving = 0;
    while (screen.Timer1.ticking() && moving <= limit) {
        screen.Timer1.fire();
        if (screen.Timer1.ticking()) ++moving;
    }
    return moving;
}

}  // namespace inclined_testing
