// SPDX-License-Identifier: GPL-3.0-or-later
// The retained picture as a plain pixel buffer, without Qt: what the browser build draws into
// and shows. Drawing is aliased and every figure's pixel set depends only on the call's shape,
// never on its colour, so drawing a figure again in the background colour removes exactly the
// pixels it set, text included. The arithmetic is + - * / and sqrt in double precision and a
// sine and cosine of our own, which give the same bits on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "canvas/device_pixels.h"
#include "canvas/surface.h"

namespace canvas::pixels {

// An area of the buffer in device pixels.
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    // The smallest rectangle holding both; an empty one adds nothing.
    PixelRect united(const PixelRect& other) const;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class PixelSurface final : public Surface {
  public:
    // interior: the drawable area in device-independent pixels; the buffer has
    // ceil(size x ratio) device pixels each way, filled with the background.
    PixelSurface(DipSize interior, double devicePixelRatio, Rgb background);

    void line(float x1, float y1, float x2, float y2, Rgb colour, int penWidth) override;
    void fillRect(float x1, float y1, float x2, float y2, Rgb colour) override;
    void circle(float cx, float cy, float radius, Rgb colour, int penWidth) override;
    void arc(float cx, float cy, float radius, double startRad, double endRad, Rgb colour,
             int penWidth) override;
    void text(float x, float y, const std::string& utf8, Rgb colour, double sizePt) override;

    // Device pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    double devicePixelRatio() const { return ratio_; }

    // Rows from the top, each pixel four bytes red, green, blue, alpha (always 255): the layout
    // of a canvas ImageData, on any byte order.
    const std::uint8_t* rgba() const {
        return reinterpret_cast<const std::uint8_t*>(pixels_.data());
    }
    std::size_t rgbaSize() const { return pixels_.size() * sizeof(std::uint32_t); }
    Rgb pixel(int x, int y) const;

    // A line reports the pixels it changed in bands of this many device rows, from the top.
    static constexpr int kLineBandRows = 32;

    // Called after each drawing call with the smallest rectangle of device pixels that holds
    // every pixel it changed (a filled rectangle: all of itself); not called when it changed
    // none (wholly outside the buffer, or drawn again as it was). A line is reported band by
    // band (kLineBandRows), each band's smallest rectangle apart: a long slanted line's
    // bounding box is mostly pixels it never set, which a binding would copy and repaint.
    void setDirtyCallback(std::function<void(const PixelRect&)> callback) {
        dirtyCallback_ = std::move(callback);
    }

  private:
    struct Point {
        double x;
        double y;
    };

    double device(float twips) const;
    // Sets a pixel inside the buffer and, when that changes it, widens the area of the call
    // under way: each drawing call runs between beginCall and endCall, which reports the area.
    void set(int x, int y, std::uint32_t value);
    // Sets the pixels of row y from first to last, both included, widening the area by those
    // that change.
    void setRun(int first, int last, int y, std::uint32_t value);
    void beginCall();
    void endCall();
    void touched(const PixelRect& area);
    // The band of half-width `half` around the segment, square ends included.
    void stroke(Point a, Point b, double half, std::uint32_t value);
    // Ring pixels around `centre`; `inSector` limits them to an arc.
    template <typename InSector>
    void ring(Point centre, double radius, double half, std::uint32_t value,
              const InSector& inSector);
    // The square end of an arc: a half square of side 2 half beyond `end`, away along `outward`.
    void cap(Point end, Point outward, double half, std::uint32_t value);

    int width_;
    int height_;
    double ratio_;
    std::vector<std::uint32_t> pixels_;
    std::function<void(const PixelRect&)> dirtyCallback_;
    // Device pixels, right and bottom excluded.
    struct {
        int left, top, right, bottom;
    } call_{};
};

}  // namespace canvas::pixels
