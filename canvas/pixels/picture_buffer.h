// SPDX-License-Identifier: GPL-3.0-or-later
// A picture's retained pixels as both bindings show them: the core's pixel surface at the
// window's or the page's device pixel ratio, the rectangles its drawing calls touched since they
// were last handed to the binding (the desktop's image, the page's canvas), and the record of the
// calls that still decide its pixels, from which it is drawn again when the ratio changes (a zoom,
// another monitor), exactly as a fresh picture at that ratio would be drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/pixels/pixel_surface.h"
#include "canvas/pixels/shape_record.h"

namespace canvas::pixels {

class PictureBuffer final : public Surface {
  public:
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
    // The backing store's size in device pixels, and its ratio: the binding's, but never under
    // kSmallestReachRatio.
    int width() const { return pixels_->width(); }
    int height() const { return pixels_->height(); }
    double devicePixelRatio() const { return pixels_->devicePixelRatio(); }
    const ShapeRecord& record() const { return record_; }
    const PixelSurface& pixels() const { return *pixels_; }

    // Draws the picture afresh at another ratio, the whole of it to be sent; false when the
    // ratio it would take is the one it has.
    bool redrawAt(double devicePixelRatio);

    // The whole picture is to be sent.
    void markAll();
    // Hands every rectangle touched since the last call to `take`, its pixels left in place in
    // pixels().rgba(), from which each binding copies them.
    void takeDirtyAreas(const std::function<void(const PixelRect&)>& take);
    // Called when a rectangle is touched while none is waiting to be taken: the desktop hands
    // the rectangles over once the event that drew them is done, as the page does.
    void setWaitingCallback(std::function<void()> callback) { waiting_ = std::move(callback); }

  private:
    void touched(const PixelRect& area);
    // Adds an area to those waiting, joined with every one it overlaps.
    void join(const PixelRect& area);

    DipSize interior_;
    Rgb background_;
    std::unique_ptr<PixelSurface> pixels_;
    ShapeRecord record_;
    std::vector<PixelRect> dirty_;
    std::function<void()> waiting_;
};

}  // namespace canvas::pixels
