// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for tests that look at pictures in the desktop's retained image.
#pragma once

#include <QImage>
#include <memory>
#include <string>

#include "canvas/controls.h"
#include "canvas/qt/image_surface.h"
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

template <>
struct PictureSurface<canvas::qt::ImageSurface> {
    using Picture = QImage;
    static std::unique_ptr<canvas::qt::ImageSurface> attach(canvas::PictureBox& picture,
                                                            double devicePixelRatio);
    static const QImage& picture(const canvas::qt::ImageSurface& surface) {
        return surface.image();
    }
    static long differingPixels(const QImage& a, const QImage& b) {
        return testing_support::differingPixels(a, b);
    }
    static std::string saveForInspection(const QImage& image, const std::string& name) {
        return testing_support::saveForInspection(image, name);
    }
};

// A loaded screen with its picture in the desktop's image.
template <typename ScreenT = canvas::Screen>
using ImageScreen = DrawnScreen<canvas::qt::ImageSurface, ScreenT>;

}  // namespace testing_support
