// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/web/picture_buffer.h"

#include <algorithm>
#include <cmath>

#include "canvas/constants.h"

namespace canvas::web {

namespace {

// More separate rectangles than this are sent as their bounding box.
constexpr std::size_t kMostRectangles = 8;

bool overlap(const DeviceRect& a, const DeviceRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

DeviceRect united(const DeviceRect& a, const DeviceRect& b) {
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width);
    const int bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

}  // namespace

// Provisional pixels: filled rectangles only, until the shared pixel surface is in.
class PictureBuffer::Pixels final : public Surface {
  public:
    Pixels(PictureBuffer& owner, int width, int height, double ratio, Rgb background)
        : owner_(owner),
          width_(width),
          height_(height),
          ratio_(ratio),
          rgba_(static_cast<std::size_t>(width) * height * 4) {
        for (std::size_t i = 0; i < rgba_.size(); i += 4) put(i, background);
    }
    void line(float x1, float y1, float x2, float y2, Rgb, int penWidth) override {
        touch(x1, y1, x2, y2, penWidth);
    }
    void fillRect(float x1, float y1, float x2, float y2, Rgb colour) override {
        const int left = std::max(0, device(std::min(x1, x2)));
        const int top = std::max(0, device(std::min(y1, y2)));
        const int right = std::min(width_, device(std::max(x1, x2)) + 1);
        const int bottom = std::min(height_, device(std::max(y1, y2)) + 1);
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x)
                put((static_cast<std::size_t>(y) * width_ + x) * 4, colour);
        }
        touch(x1, y1, x2, y2, 1);
    }
    void circle(float cx, float cy, float r, Rgb, int penWidth) override {
        touch(cx - r, cy - r, cx + r, cy + r, penWidth);
    }
    void arc(float cx, float cy, float r, double, double, Rgb, int penWidth) override {
        touch(cx - r, cy - r, cx + r, cy + r, penWidth);
    }
    void text(float x, float y, const std::string&, Rgb, double sizePt) override {
        touch(x, y, x + 4000, y + sizePt * kTwipsPerPoint * 2, 1);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    const std::uint8_t* data() const { return rgba_.data(); }

  private:
    int device(float twips) const {
        return static_cast<int>(std::floor(twips / kTwipsPerPixel * ratio_));
    }
    void put(std::size_t at, Rgb c) {
        rgba_[at] = c.r;
        rgba_[at + 1] = c.g;
        rgba_[at + 2] = c.b;
        rgba_[at + 3] = 255;
    }
    void touch(double x1, double y1, double x2, double y2, int penWidth) {
        const int pad = static_cast<int>(std::ceil((penWidth + 2) * ratio_));
        const int left = device(static_cast<float>(std::min(x1, x2))) - pad;
        const int top = device(static_cast<float>(std::min(y1, y2))) - pad;
        const int right = device(static_cast<float>(std::max(x1, x2))) + pad + 1;
        const int bottom = device(static_cast<float>(std::max(y1, y2))) + pad + 1;
        owner_.touched({left, top, right - left, bottom - top});
    }

    PictureBuffer& owner_;
    int width_;
    int height_;
    double ratio_;
    std::vector<std::uint8_t> rgba_;
};

PictureBuffer::PictureBuffer(int interiorWidthPx, int interiorHeightPx, double devicePixelRatio,
                             Rgb background)
    : pixels_(std::make_unique<Pixels>(
          *this, static_cast<int>(std::ceil(interiorWidthPx * devicePixelRatio)),
          static_cast<int>(std::ceil(interiorHeightPx * devicePixelRatio)), devicePixelRatio,
          background)) {}

PictureBuffer::~PictureBuffer() = default;

Surface& PictureBuffer::surface() {
    return *pixels_;
}

int PictureBuffer::width() const {
    return pixels_->width();
}

int PictureBuffer::height() const {
    return pixels_->height();
}

void PictureBuffer::markAll() {
    dirty_.assign(1, {0, 0, width(), height()});
}

void PictureBuffer::touched(DeviceRect area) {
    const int left = std::max(area.x, 0), top = std::max(area.y, 0);
    const int right = std::min(area.x + area.width, width());
    const int bottom = std::min(area.y + area.height, height());
    if (right <= left || bottom <= top) return;
    DeviceRect merged{left, top, right - left, bottom - top};
    // Rectangles that overlap the new one join it, until none does.
    for (bool joined = true; joined;) {
        joined = false;
        for (auto it = dirty_.begin(); it != dirty_.end(); ++it) {
            if (overlap(*it, merged)) {
                merged = united(*it, merged);
                dirty_.erase(it);
                joined = true;
                break;
            }
        }
    }
    dirty_.push_back(merged);
    if (dirty_.size() > kMostRectangles) {
        DeviceRect all = dirty_.front();
        for (const DeviceRect& r : dirty_) all = united(all, r);
        dirty_.assign(1, all);
    }
}

void PictureBuffer::takeDirty(
    const std::function<void(int x, int y, int w, int h, const std::uint8_t* rgba)>& paint) {
    const std::uint8_t* source = pixels_->data();
    for (const DeviceRect& r : dirty_) {
        packed_.resize(static_cast<std::size_t>(r.width) * r.height * 4);
        for (int row = 0; row < r.height; ++row) {
            const std::uint8_t* from =
                source + (static_cast<std::size_t>(r.y + row) * width() + r.x) * 4;
            std::copy(from, from + static_cast<std::size_t>(r.width) * 4,
                      packed_.begin() + static_cast<std::ptrdiff_t>(row) * r.width * 4);
        }
        paint(r.x, r.y, r.width, r.height, packed_.data());
    }
    dirty_.clear();
}

}  // namespace canvas::web
