// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/pixels/picture_buffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace canvas::pixels {

namespace {

// More separate rectangles than this in one event are joined two by two: each one costs the
// binding a copy (and the page a putImageData).
constexpr std::size_t kMostRectangles = 8;

long areaOf(const PixelRect& r) {
    return static_cast<long>(r.width) * r.height;
}

// The ratio a picture is drawn at: the binding's, within what the record is exact for.
double usableRatio(double devicePixelRatio) {
    if (!std::isfinite(devicePixelRatio)) return 1;
    return std::max(devicePixelRatio, kSmallestReachRatio);
}

}  // namespace

PictureBuffer::PictureBuffer(DipSize interior, double devicePixelRatio, Rgb background)
    : interior_(interior),
      background_(background),
      pixels_(std::make_unique<PixelSurface>(interior, usableRatio(devicePixelRatio), background)),
      record_(interior, background) {
    pixels_->setDirtyCallback([this](const PixelRect& area) { touched(area); });
}

void PictureBuffer::line(float x1, float y1, float x2, float y2, Rgb colour, int penWidth) {
    pixels_->line(x1, y1, x2, y2, colour, penWidth);
    record_.line(x1, y1, x2, y2, colour, penWidth);
}

void PictureBuffer::fillRect(float x1, float y1, float x2, float y2, Rgb colour) {
    pixels_->fillRect(x1, y1, x2, y2, colour);
    record_.fillRect(x1, y1, x2, y2, colour);
}

void PictureBuffer::circle(float cx, float cy, float radius, Rgb colour, int penWidth) {
    pixels_->circle(cx, cy, radius, colour, penWidth);
    record_.circle(cx, cy, radius, colour, penWidth);
}

void PictureBuffer::arc(float cx, float cy, float radius, double startRad, double endRad,
                        Rgb colour, int penWidth) {
    pixels_->arc(cx, cy, radius, startRad, endRad, colour, penWidth);
    record_.arc(cx, cy, radius, startRad, endRad, colour, penWidth);
}

void PictureBuffer::text(float x, float y, const std::string& utf8, Rgb colour, double sizePt) {
    pixels_->text(x, y, utf8, colour, sizePt);
    record_.text(x, y, utf8, colour, sizePt);
}

bool PictureBuffer::redrawAt(double devicePixelRatio) {
    const double ratio = usableRatio(devicePixelRatio);
    if (ratio == pixels_->devicePixelRatio()) return false;
    auto fresh = std::make_unique<PixelSurface>(interior_, ratio, background_);
    record_.replay(*fresh);
    pixels_ = std::move(fresh);
    pixels_->setDirtyCallback([this](const PixelRect& area) { touched(area); });
    markAll();
    return true;
}

void PictureBuffer::markAll() {
    const bool wasWaiting = !dirty_.empty();
    dirty_.assign(1, {0, 0, width(), height()});
    if (!wasWaiting && waiting_) waiting_();
}

void PictureBuffer::touched(const PixelRect& area) {
    if (area.empty()) return;
    if (dirty_.empty() && waiting_) waiting_();
    join(area);
    if (dirty_.size() > kMostRectangles) {
        // The two whose joining adds the fewest pixels not touched (a long line's neighbouring
        // bands, say) become one.
        std::size_t best[2] = {0, 1};
        // Negative for two that overlap.
        long fewest = std::numeric_limits<long>::max();
        for (std::size_t i = 0; i < dirty_.size(); ++i) {
            for (std::size_t j = i + 1; j < dirty_.size(); ++j) {
                const long added =
                    areaOf(dirty_[i].united(dirty_[j])) - areaOf(dirty_[i]) - areaOf(dirty_[j]);
                if (added < fewest) {
                    fewest = added;
                    best[0] = i;
                    best[1] = j;
                }
            }
        }
        const PixelRect joined = dirty_[best[0]].united(dirty_[best[1]]);
        dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(best[1]));
        dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(best[0]));
        join(joined);
    }
}

void PictureBuffer::join(const PixelRect& area) {
    PixelRect merged = area;
    // Rectangles that the new one and the rectangle joining them hold no more pixels than apart
    // (one inside the other, or overlapping most of it) join it, until none does. Others stay
    // apart even when they overlap: joining a slanted line's band to the block it crosses would
    // take in the pixels neither touched.
    for (bool joined = true; joined;) {
        joined = false;
        for (auto it = dirty_.begin(); it != dirty_.end(); ++it) {
            if (areaOf(merged.united(*it)) <= areaOf(merged) + areaOf(*it)) {
                merged = merged.united(*it);
                dirty_.erase(it);
                joined = true;
                break;
            }
        }
    }
    dirty_.push_back(merged);
}

void PictureBuffer::takeDirtyAreas(const std::function<void(const PixelRect&)>& take) {
    for (const PixelRect& r : dirty_) take(r);
    dirty_.clear();
}

}  // namespace canvas::pixels
