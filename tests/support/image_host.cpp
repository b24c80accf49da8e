// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/image_host.h"

#include "tests/support/picture_testing.h"

namespace testing_support {

void ImageHost::prepare(canvas::Screen& screen) {
    HeadlessHost::prepare(screen);
    auto& images = images_[&screen];
    for (canvas::Control* control : screen.controls()) {
        if (control->kind() == canvas::ControlKind::PictureBox) {
            images.push_back(attachImage(static_cast<canvas::PictureBox&>(*control), ratio_));
        }
    }
}

void ImageHost::forget(canvas::Screen& screen) {
    HeadlessHost::forget(screen);
    for (canvas::Control* control : screen.controls()) {
        if (control->kind() == canvas::ControlKind::PictureBox) {
            static_cast<canvas::PictureBox&>(*control).setSurface(nullptr);
        }
    }
    images_.erase(&screen);
}

const QImage* ImageHost::picture(const canvas::Screen& screen) const {
    const auto it = images_.find(&screen);
    if (it == images_.end() || it->second.empty()) return nullptr;
    return &it->second.front()->image();
}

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
        const int target = values.at(i++);
        if (bar.Value() == target) bar.setValue(target == bar.Max() ? target - 1 : target + 1);
        bar.setValue(target);
    }
}

}  // namespace testing_support
