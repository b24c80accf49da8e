// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's retained pixels on the page: the core's pixel surface at the page's device pixel
// ratio, the rectangles its drawing calls touched since they were last sent to the page's canvas,
// and the record of the calls that still decide its pixels, from which it is drawn again when the
// ratio changes (a zoom, another monitor), exactly as a fresh page at that ratio would draw it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/pixels/pixel_surface.h"
#include "canvas/pixels/shape_record.h"

namespace canvas::web {

class PictureBuffer final : public Surface {
  public:
    using Painter = std::function<void(int x, int y, int w, int h, const std::uint8_t* rgba)>;

    PictureBuffer(DipSize interior, double devicePixelRatio, Rgb background);
    PictureBuffer(const PictureBuffer&) = delete;
    PictureBuffer& operator=(const PictureBuffer&) = delete;

    // Every call goes to the pixels and to the record.
    void line(float x1, float y1, float x2, float y2, Rgb colour, int penWidth) override;
    void fillRect(float x1, float y1, float x2, float y2, Rgb colour) override;
    void circle(float cx, float cy, float radius, Rgb colour, int penWidth) override;
    void arc(float cx, float cy, float radius, double startRad, double endRad, Rgb colour,
             int penWidth) override;
    void text(float x, float y, const std::string& utf8, Rgb colour, double sizePt) override;

    DipSize interior() const { return interior_; }
    // The backing store's size in device pixels, and its ratio: the page's, but never under
    // pixels::kSmallestReachRatio.
    int width() const { return pixels_->width(); }
    int height() const { return pixels_->height(); }
    double devicePixelRatio() const { return pixels_->devicePixelRatio(); }
    const pixels::ShapeRecord& record() const { return record_; }

    // Draws the picture afresh at another ratio, the whole of it to be sent; false when the
    // ratio it would take is the one it has.
    bool redrawAt(double devicePixelRatio);

    // The whole picture is to be sent.
    void markAll();
    // Hands every rectangle touched since the last call to `paint`, as tightly packed RGBA rows.
    void takeDirty(const Painter& paint);

  private:
    void touched(const pixels::PixelRect& area);

    DipSize interior_;
    Rgb background_;
    std::unique_ptr<pixels::PixelSurface> pixels_;
    pixels::ShapeRecord record_;
    std::vector<pixels::PixelRect> dirty_;
    std::vector<std::uint8_t> packed_;
};

}  // namespace canvas::web
