// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/image_host.h"

#include "tests/support/picture_testing.h"

namespace testing_support {

// Gives each picture box of a prepared screen an image that the host owns, filed under the
// screen's address, and takes it away again in forget.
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
            // Detached before the erase below destroys the images, so that no box keeps a pointer
            // to a freed surface.
            static_cast<canvas::PictureBox&>(*control).setSurface(nullptr);
        }
    }
    images_.erase(&screen);
}

const QImage* ImageHost::picture(const canvas::Screen& screen) const {
    const auto it = images_.find(&screen);
    // The find adds no entry for an unknown screen, as operator[] would.
    if (it == images_.end() || it->second.empty()) return nullptr;
    return &it->second.front()->image();
}

}  // namespace testing_support
