// SPDX-License-Identifier: GPL-3.0-or-later
// A host without windows that gives every picture box of a prepared screen a surface of its own,
// so that the whole program can be driven and its pictures compared without a display. Which
// surface, and how it is laid over the box, says the attaching function.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "canvas/controls.h"
#include "canvas/screen.h"
#include "tests/support/headless_host.h"

namespace testing_support {

template <typename PictureSurface>
class SurfaceHost : public HeadlessHost {
  public:
    using Attach = std::unique_ptr<PictureSurface> (*)(canvas::PictureBox&, double);

    SurfaceHost(Attach attach, double devicePixelRatio)
        : attach_(attach), ratio_(devicePixelRatio) {}

    void prepare(canvas::Screen& screen) override {
        HeadlessHost::prepare(screen);
        auto& surfaces = surfaces_[&screen];
        for (canvas::PictureBox* picture : picturesOf(screen)) {
            surfaces.push_back(attach_(*picture, ratio_));
        }
    }

    void forget(canvas::Screen& screen) override {
        HeadlessHost::forget(screen);
        for (canvas::PictureBox* picture : picturesOf(screen)) picture->setSurface(nullptr);
        surfaces_.erase(&screen);
    }

  protected:
    // The surface of the screen's first picture box, or null when it has none.
    const PictureSurface* firstSurface(const canvas::Screen& screen) const {
        const auto it = surfaces_.find(&screen);
        if (it == surfaces_.end() || it->second.empty()) return nullptr;
        return it->second.front().get();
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

    Attach attach_;
    double ratio_;
    std::map<const canvas::Screen*, std::vector<std::unique_ptr<PictureSurface>>> surfaces_;
};

}  // namespace testing_support
