// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/screen_bars.h"

namespace testing_support {

// Reads and sets scroll bars by position in control order, so one screen's list fits another with
// the same bars.
std::vector<int> barValues(const canvas::Screen& screen) {
    std::vector<int> values;
    for (const canvas::Control* control : screen.controls()) {
        if (control->kind() == canvas::ControlKind::HScrollBar) {
            values.push_back(static_cast<const canvas::HScrollBar&>(*control).Value());
        }
    }
    return values;
}

void bringBarsTo(canvas::Screen& screen, const std::vector<int>& values) {
    std::size_t i = 0;
    for (canvas::Control* control : screen.controls()) {
        if (control->kind() != canvas::ControlKind::HScrollBar) continue;
        auto& bar = static_cast<canvas::HScrollBar&>(*control);
        // Too few values throw std::out_of_range; surplus ones are ignored.
        const int target = values.at(i++);
        // A bar already at its target steps off first, so it still moves: at a maximum of 90, to
        // 89 and back.
        if (bar.Value() == target) bar.setValue(target == bar.Max() ? target - 1 : target + 1);
        bar.setValue(target);
    }
}

}  // namespace testing_support
