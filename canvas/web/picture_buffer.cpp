// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/web/picture_buffer.h"

#include <algorithm>

namespace canvas::web {

namespace {

// More separate rectangles than this in one event are sent as their bounding box: each one
// costs the page a copy and a putImageData.
constexpr std::size_t kMostRectangles = 8;

// Edges are half-open, so rectangles that merely touch do not overlap: with left 0, width 10
// beside left 10, the test 10 < 10 fails.
bool overlap(const pixels::PixelRect& a, const pixels::PixelRect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

}  // namespace

PictureBuffer::PictureBuffer(DipSize interior, double devicePixelRatio, Rgb background)
    : pixels_(interior, devicePixelRatio, background) {
    // The callback holds this object's address, which copying would leave pointing at the old one.
    pixels_.setDirtyCallback([this](const pixels::PixelRect& area) { touched(area); });
}

void PictureBuffer::markAll() {
    dirty_.assign(1, {0, 0, width(), height()});
}

// Keeps the rectangles in dirty_ from overlapping, so no pixel is sent twice in one pass.
void PictureBuffer::touched(const pixels::PixelRect& area) {
    if (area.empty()) return;
    pixels::PixelRect merged = area;
    // Rectangles that overlap the new one join it, until none does.
    for (bool joined = true; joined;) {
        joined = false;
        for (auto it = dirty_.begin(); it != dirty_.end(); ++it) {
            if (overlap(*it, merged)) {
                merged = merged.united(*it);
                dirty_.erase(it);
                joined = true;
                // The erase invalidated the iterator, and the grown union may now reach rectangles
                // already passed, so the scan restarts.
                break;
            }
        }
    }
    dirty_.push_back(merged);
    if (dirty_.size() > kMostRectangles) {
        pixels::PixelRect all;
        for (const pixels::PixelRect& r : dirty_) all = all.united(r);
        dirty_.assign(1, all);
    }
}

// `paint` must not draw into this picture, since touched() would change dirty_ during the loop.
void PictureBuffer::takeDirty(const Painter& paint) {
    const std::uint8_t* source = pixels_.rgba();
    const std::size_t rowBytes = static_cast<std::size_t>(width()) * 4;
    for (const pixels::PixelRect& r : dirty_) {
        const std::size_t bytes = static_cast<std::size_t>(r.width) * 4;
        packed_.resize(bytes * r.height);
        for (int row = 0; row < r.height; ++row) {
            // In a picture 100 pixels wide, left 5 and top 2 start at byte 2 * 400 + 5 * 4 = 820.
            const std::uint8_t* from =
                source + static_cast<std::size_t>(r.top + row) * rowBytes + r.left * 4;
            std::copy(from, from + bytes,
                      packed_.begin() + static_cast<std::ptrdiff_t>(row * bytes));
        }
        // The next rectangle reuses packed_, so the pointer serves only during this call.
        paint(r.left, r.top, r.width, r.height, packed_.data());
    }
    dirty_.clear();
}

}  // namespace canvas::web
