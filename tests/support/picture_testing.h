// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for tests that look at pictures as the desktop shows them: the picture widget's
// retained image, copied from the core's pixel buffer.
#pragma once

#include <QImage>
#include <memory>
#include <string>

#include "canvas/controls.h"
#include "canvas/qt/picture_widget.h"
#include "tests/support/drawn_screen.h"
#include "tests/support/picture_ratios.h"

namespace testing_support {

// Number of pixels that differ between two images of the same size (all pixels if the sizes
// differ).
long differingPixels(const QImage& a, const QImage& b);

// Number of pixels not of the given colour.
long pixelsNotOf(const QImage& image, canvas::Rgb colour);

// Number of pixels of the given colour.
long pixelsOf(const QImage& image, canvas::Rgb colour);

// Number of pixels of the given colour in the rectangle between two corners given in twips.
long pixelsOfWithin(const QImage& image, double x1Twips, double y1Twips, double x2Twips,
                    double y2Twips, canvas::Rgb colour);

// Writes the image to the test output folder (TEST_OUTPUT_DIR, else movarel-pictures in the
// temporary folder) under the given name, for looking at a failure; returns the path.
std::string saveForInspection(const QImage& image, const std::string& name);

// A picture box's widget as the desktop's window makes it, without the window: calls go to its
// buffer, and image() is what the widget shows.
class ShownPicture final : public canvas::Surface {
  public:
    ShownPicture(const canvas::PictureBox& picture, double devicePixelRatio);

    void line(float x1, float y1, float x2, float y2, canvas::Rgb colour, int penWidth) override {
        buffer().line(x1, y1, x2, y2, colour, penWidth);
    }
    void fillRect(float x1, float y1, float x2, float y2, canvas::Rgb colour) override {
        buffer().fillRect(x1, y1, x2, y2, colour);
    }
    void circle(float cx, float cy, float radius, canvas::Rgb colour, int penWidth) override {
        buffer().circle(cx, cy, radius, colour, penWidth);
    }
    void arc(float cx, float cy, float radius, double startRad, double endRad, canvas::Rgb colour,
             int penWidth) override {
        buffer().arc(cx, cy, radius, startRad, endRad, colour, penWidth);
    }
    void text(float x, float y, const std::string& utf8, canvas::Rgb colour,
              double sizePt) override {
        buffer().text(x, y, utf8, colour, sizePt);
    }

    const QImage& image() const { return widget_->image(); }
    canvas::qt::PictureWidget& widget() { return *widget_; }

  private:
    canvas::pixels::PictureBuffer& buffer() { return widget_->surface(); }

    std::unique_ptr<canvas::qt::PictureWidget> widget_;
};

template <>
struct PictureSurface<ShownPicture> {
    using Picture = QImage;
    static std::unique_ptr<ShownPicture> attach(canvas::PictureBox& picture,
                                                double devicePixelRatio);
    static const QImage& picture(const ShownPicture& surface) { return surface.image(); }
    static long differingPixels(const QImage& a, const QImage& b) {
        return testing_support::differingPixels(a, b);
    }
    static std::string saveForInspection(const QImage& image, const std::string& name) {
        return testing_support::saveForInspection(image, name);
    }
};

// A loaded screen with its picture as the desktop shows it.
template <typename ScreenT = canvas::Screen>
using ImageScreen = DrawnScreen<ShownPicture, ScreenT>;

}  // namespace testing_support
