// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's retained pixels on the page: the core's pixel surface at the device pixel ratio,
// and the rectangles its drawing calls touched since they were last sent to the page's canvas.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "canvas/surface.h"
#include "canvas/types.h"

namespace canvas::web {

// A rectangle of device pixels.
struct DeviceRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class PictureBuffer {
  public:
    // interiorWidthPx, interiorHeightPx: the drawable area in CSS pixels.
    PictureBuffer(int interiorWidthPx, int interiorHeightPx, double devicePixelRatio,
                  Rgb background);
    ~PictureBuffer();

    Surface& surface();
    // The backing store's size in device pixels.
    int width() const;
    int height() const;

    int pageId() const { return pageId_; }
    void setPageId(int id) { pageId_ = id; }

    // The whole picture is to be sent.
    void markAll();
    // Hands every rectangle touched since the last call to `paint`, as tightly packed RGBA rows.
    void takeDirty(
        const std::function<void(int x, int y, int w, int h, const std::uint8_t* rgba)>& paint);

  private:
    class Pixels;
    void touched(DeviceRect area);

    std::unique_ptr<Pixels> pixels_;
    std::vector<DeviceRect> dirty_;
    std::vector<std::uint8_t> packed_;
    int pageId_ = -1;
};

}  // namespace canvas::web
