// SPDX-License-Identifier: GPL-3.0-or-later
// A host without windows that gives every picture box of a prepared screen a retained image,
// so that the whole program can be driven and its pictures compared without a display.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "canvas/host.h"
#include "canvas/qt/image_surface.h"
#include "canvas/screen.h"
#include "tests/support/screen_bars.h"

namespace testing_support {

class ImageHost final : public canvas::HeadlessHost {
  public:
    explicit ImageHost(double devicePixelRatio = 1.0) : ratio_(devicePixelRatio) {}
    void prepare(canvas::Screen& screen) override;
    void forget(canvas::Screen& screen) override;

    // The image of the screen's Picture1, or null when it has none.
    const QImage* picture(const canvas::Screen& screen) const;

  private:
    double ratio_;
    std::map<const canvas::Screen*, std::vector<std::unique_ptr<canvas::qt::ImageSurface>>> images_;
};

}  // namespace testing_support
