// SPDX-License-Identifier: GPL-3.0-or-later
// A host without windows that gives every picture box of a prepared screen a pixel buffer, so
// that the whole program can be driven and its pictures compared without Qt.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "canvas/host.h"
#include "canvas/pixels/pixel_surface.h"
#include "canvas/screen.h"
#include "tests/support/screen_bars.h"

namespace testing_support {

class PixelHost final : public canvas::HeadlessHost {
  public:
    explicit PixelHost(double devicePixelRatio = 1.0) : ratio_(devicePixelRatio) {}
    void prepare(canvas::Screen& screen) override;
    void forget(canvas::Screen& screen) override;

    // The buffer of the screen's Picture1, or null when it has none.
    const canvas::pixels::PixelSurface* picture(const canvas::Screen& screen) const;

  private:
    double ratio_;
    std::map<const canvas::Screen*, std::vector<std::unique_ptr<canvas::pixels::PixelSurface>>>
        buffers_;
};

}  // namespace testing_support
