// SPDX-License-Identifier: GPL-3.0-or-later
// A core pixel buffer as Qt shows and prints it: the buffer's bytes as a QImage at the buffer's
// ratio, and a widget that paints the buffer of the moment as it is (the run's graph, the
// series' graph).
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "canvas/pixels/pixel_surface.h"
#include "canvas/device_pixels.h"

namespace canvas::qt {

// The buffer's bytes as they are, not copied: valid while the buffer lives and is not redrawn.
QImage imageOf(const pixels::PixelSurface& surface);

class PixelView final : public QWidget {
  public:
    // `size` in device-independent pixels; `pixels` gives the buffer to paint at each paint.
    PixelView(DipSize size, std::function<const pixels::PixelSurface&()> pixels, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    std::function<const pixels::PixelSurface&()> pixels_;
};

}  // namespace canvas::qt
