// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/pixels/picture_buffer.h"

#include <algorithm>
#include <cmath>

namespace canvas::pixels {

namespace {

// More separate rectangles than this in one event are handed over as their bounding box: each
// one costs the binding a copy (and the page a putImageData).
constexpr std::size_t kMostRectangles = 8;

bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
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
    PixelRect merged = area;
    // Rectangles that overlap the new one join it, until none does.
    for (bool joined = true; joined;) {
        joined = false;
        for (auto it = dirty_.begin(); it != dirty_.end(); ++it) {
            if (overlap(*it, merged)) {
                merged = merged.united(*it);
                dirty_.erase(it);
                joined = true;
                break;
            }
        }
    }
    dirty_.push_back(merged);
    if (dirty_.size() > kMostRectangles) {
        PixelRect all;
        for (const PixelRect& r : dirty_) all = all.united(r);
        dirty_.assign(1, all);
    }
}

void PictureBuffer::takeDirtyAreas(const std::function<void(const PixelRect&)>& take) {
    for (const PixelRect& r : dirty_) take(r);
    dirty_.clear();
}

}  // namespace canvas::pixels
