// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/headless_host.h"

#include <algorithm>

namespace testing_support {

// Keeps `visible` free of duplicates and in the order of first showing, while hiding or forgetting
// a screen that isn't listed changes nothing.
void HeadlessHost::show(canvas::Screen& screen, canvas::Screen*) {
    if (std::find(visible.begin(), visible.end(), &screen) == visible.end()) {
        visible.push_back(&screen);
    }
}

void HeadlessHost::hide(canvas::Screen& screen) {
    std::erase(visible, &screen);
}

void HeadlessHost::forget(canvas::Screen& screen) {
    std::erase(visible, &screen);
    std::erase(prepared, &screen);
}

}  // namespace testing_support
