// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/pixel_host.h"

#include "tests/support/pixel_pictures.h"

namespace testing_support {

// Gives each picture box of a prepared screen a pixel buffer that the host owns, filed under the
// screen's address, and takes it away again in forget.
void PixelHost::prepare(canvas::Screen& screen) {
    HeadlessHost::prepare(screen);
    auto& buffers = buffers_[&screen];
    for (canvas::Control* control : screen.controls()) {
        if (control->kind() == canvas::ControlKind::PictureBox) {
            buffers.push_back(attachPixels(static_cast<canvas::PictureBox&>(*control), ratio_));
        }
    }
}

void PixelHost::forget(canvas::Screen& screen) {
    HeadlessHost::forget(screen);
    for (canvas::Control* control : screen.controls()) {
        if (control->kind() == canvas::ControlKind::PictureBox) {
            // The boxes hold plain pointers to the buffers, so they let go before the erase below
            // frees them.
            static_cast<canvas::PictureBox&>(*control).setSurface(nullptr);
        }
    }
    buffers_.erase(&screen);
}

const canvas::pixels::PixelSurface* PixelHost::picture(const canvas::Screen& screen) const {
    const auto it = buffers_.find(&screen);
    // A screen prepared without picture boxes has an entry with an empty list, on which front
    // would be undefined.
    if (it == buffers_.end() || it->second.empty()) return nullptr;
    return it->second.front().get();
}

}  // namespace testing_support
