// SPDX-License-Identifier: GPL-3.0-or-later
// Driving the inclined plane screen without a display, as the student would.
#pragma once

#include <ostream>

#include "inclined/inclined_screen.h"
#include "tests/support/driving.h"

namespace inclined_testing {

// Brings a loaded screen to the given bars, moving each at least once, the angle last.
inline void bringTo(inclined::InclinedScreen& screen, int angleDeg, int frictionBar) {
    testing_support::moveBar(screen.frictionBar, frictionBar);
    testing_support::moveBar(screen.angleBar, angleDeg);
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
    return {s.startButton.Enabled(), s.stopButton.Enabled(), s.angleBar.Enabled(),
            s.frictionBar.Enabled(), s.timer.ticking(),      s.backButton.Enabled()};
}

inline constexpr ControlStates kIdle{true, false, true, true, false, true};
inline constexpr ControlStates kStarting{true, true, true, true, true, true};
inline constexpr ControlStates kRunning{false, true, false, false, true, true};

}  // namespace inclined_testing
