// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's retained pixels on the page: the core's pixel surface at the device pixel ratio,
// and the rectangles its drawing calls touched since they were last sent to the page's canvas.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "canvas/pixels/pixel_surface.h"

namespace canvas::web {

class PictureBuffer {
  public:
    using Painter = std::function<void(int x, int y, int w, int h, const std::uint8_t* rgba)>;

    PictureBuffer(DipSize interior, double devicePixelRatio, Rgb background);
    PictureBuffer(const PictureBuffer&) = delete;
    PictureBuffer& operator=(const PictureBuffer&) = delete;

    Surface& surface() { return pixels_; }
    // The backing store's size in device pixels.
    int width() const { return pixels_.width(); }
    int height() const { return pixels_.height(); }

    int pageId() const { return pageId_; }
    void setPageId(int id) { pageId_ = id; }

    // The whole picture is to be sent.
    void markAll();
    // Hands every rectangle touched since the last call to `paint`, as tightly packed RGBA rows.
    void takeDirty(const Painter& paint);

  private:
    void touched(const pixels::PixelRect& area);

    pixels::PixelSurface pixels_;
    std::vector<pixels::PixelRect> dirty_;
    std::vector<std::uint8_t> packed_;
    int pageId_ = -1;
};

}  // namespace canvas::web
