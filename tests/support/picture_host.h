// SPDX-License-Identifier: GPL-3.0-or-later
// A host without windows that gives every picture box of a prepared screen a surface of its own,
// so that the whole program can be driven and its pictures compared without a display; on the
// desktop's retained image or on the pixel buffer (tests/support/drawn_screen.h).
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "canvas/controls.h"
#include "canvas/screen.h"
#include "tests/support/drawn_screen.h"
#include "tests/support/headless_host.h"

namespace testing_support {

template <typename Surface>
class PictureHost final : public HeadlessHost {
  public:
    using Picture = typename PictureSurface<Surface>::Picture;

    explicit PictureHost(double devicePixelRatio = 1.0) : ratio_(devicePixelRatio) {}

    void prepare(canvas::Screen& screen) override {
        HeadlessHost::prepare(screen);
        auto& surfaces = surfaces_[&screen];
        for (canvas::PictureBox* picture : picturesOf(screen)) {
            surfaces.push_back(attach<Surface>(*picture, ratio_));
        }
    }

    void forget(canvas::Screen& screen) override {
        HeadlessHost::forget(screen);
        for (canvas::PictureBox* picture : picturesOf(screen)) picture->setSurface(nullptr);
        surfaces_.erase(&screen);
    }

    // The picture of the screen's Picture1, or null when it has none.
    const Picture* picture(const canvas::Screen& screen) const {
        const auto it = surfaces_.find(&screen);
        if (it == surfaces_.end() || it->second.empty()) return nullptr;
        return &PictureSurface<Surface>::picture(*it->second.front());
    }

  private:
    static std::vector<canvas::PictureBox*> picturesOf(canvas::Screen& screen) {
        std::vector<canvas::PictureBox*> pictures;
        for (canvas::Control* control : screen.controls()) {
            if (control->kind() == canvas::ControlKind::PictureBox) {
                pictures.push_back(static_cast<canvas::PictureBox*>(control));
            }
        }
        return pictures;
    }

    double ratio_;
    std::map<const canvas::Screen*, std::vector<std::unique_ptr<Surface>>> surfaces_;
};

}  // namespace testing_support
