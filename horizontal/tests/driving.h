// SPDX-License-Identifier: GPL-3.0-or-later
// Driving the horizontal screen in tests: bars by mass.
#pragma once

#include "horizontal/horizontal_screen.h"

namespace horizontal_testing {

// Sets the bars, one Change each where the value differs: friction, then block 1, then block 2.
inline void setSetup(horizontal::HorizontalScreen& screen, int mass1, int mass2,
                     int frictionSteps) {
    screen.frictionBar.setValue(frictionSteps);
    screen.mass1Bar.setValue(mass1 + 1);
    screen.mass2Bar.setValue(mass2 + 1);
}

}  // namespace horizontal_testing
