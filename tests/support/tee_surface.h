// SPDX-License-Identifier: GPL-3.0-or-later
// Sends every drawing call to two surfaces: the retained image and a recorder, say.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "canvas/controls.h"
#include "canvas/surface.h"
#include "tests/support/recording_surface.h"

namespace testing_support {

class TeeSurface final : public canvas::Surface {
  public:
    TeeSurface(canvas::Surface& a, canvas::Surface& b) : a_(a), b_(b) {}
    void line(float x1, float y1, float x2, float y2, canvas::Rgb c, int pen) override {
        a_.line(x1, y1, x2, y2, c, pen);
        b_.line(x1, y1, x2, y2, c, pen);
    }
    void fillRect(float x1, float y1, float x2, float y2, canvas::Rgb c) override {
        a_.fillRect(x1, y1, x2, y2, c);
        b_.fillRect(x1, y1, x2, y2, c);
    }
    void circle(float cx, float cy, float r, canvas::Rgb c, int pen) override {
        a_.circle(cx, cy, r, c, pen);
        b_.circle(cx, cy, r, c, pen);
    }
    void arc(float cx, float cy, float r, double start, double end, canvas::Rgb c,
             int pen) override {
        a_.arc(cx, cy, r, start, end, c, pen);
        b_.arc(cx, cy, r, start, end, c, pen);
    }
    void text(float x, float y, const std::string& t, canvas::Rgb c, double sizePt) override {
        a_.text(x, y, t, c, sizePt);
        b_.text(x, y, t, c, sizePt);
    }

  private:
    canvas::Surface& a_;
    canvas::Surface& b_;
};

// A picture box drawing into its surface (a retained image or a pixel buffer) and into a recorder
// at once.
template <typename PictureSurface>
class RecordedPicture {
  public:
    RecordedPicture(canvas::PictureBox& picture, std::unique_ptr<PictureSurface> surface)
        : surface_(std::move(surface)), tee_(*surface_, calls_) {
        picture.setSurface(&tee_);
    }

    const PictureSurface& surface() const { return *surface_; }
    RecordingSurface& calls() { return calls_; }
    const RecordingSurface& calls() const { return calls_; }

  private:
    std::unique_ptr<PictureSurface> surface_;
    RecordingSurface calls_;
    TeeSurface tee_;
};

}  // namespace testing_support
