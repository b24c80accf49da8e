// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and setting every scroll bar of a screen by its place among the controls.
#pragma once

#include <vector>

#include "canvas/screen.h"

namespace testing_support {

// Brings a freshly made and loaded screen to the given bar values by scroll changes alone, each
// bar moved at least once, in the order of the screen's controls.
void bringBarsTo(canvas::Screen& screen, const std::vector<int>& values);

// The values of the screen's scroll bars, in the order of its controls.
std::vector<int> barValues(const canvas::Screen& screen);

}  // namespace testing_support
