// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/host.h"

#include <algorithm>

namespace canvas {

// Keeps shown screens as pointers in visible, ignoring the owner; showing a screen twice adds no
// second entry.
void HeadlessHost::show(Screen& screen, Screen*) {
    if (std::find(visible.begin(), visible.end(), &screen) == visible.end()) {
        visible.push_back(&screen);
    }
}

void HeadlessHost::hide(Screen& screen) {
    std::erase(visible, &screen);
}

void HeadlessHost::forget(Screen& screen) {
    std::erase(visible, &screen);
    // Also dropped here, as the screen is about to be destroyed.
    std::erase(prepared, &screen);
}

}  // namespace canvas
