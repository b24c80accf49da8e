// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for tests that look at pictures drawn into the pixel buffer; no Qt, so that they run
// in the browser build too.
#pragma once

#include <memory>
#include <string>

#include "canvas/controls.h"
#include "canvas/pixels/pixel_surface.h"
#include "tests/support/drawn_screen.h"
#include "tests/support/picture_ratios.h"

namespace testing_support {

// Number of pixels that differ between two buffers (all of them if the sizes differ).
long differingPixels(const canvas::pixels::PixelSurface& a, const canvas::pixels::PixelSurface& b);

long pixelsOf(const canvas::pixels::PixelSurface& surface, canvas::Rgb colour);
long pixelsNotOf(const canvas::pixels::PixelSurface& surface, canvas::Rgb colour);

// Writes the buffer as a PNG named "pixels_<name>" to the test output folder (TEST_OUTPUT_DIR,
// else movarel-pictures in the temporary folder), for looking at a failure; returns the path.
std::string saveForInspection(const canvas::pixels::PixelSurface& surface, const std::string& name);

template <>
struct PictureSurface<canvas::pixels::PixelSurface> {
    using Picture = canvas::pixels::PixelSurface;
    static std::unique_ptr<canvas::pixels::PixelSurface> attach(canvas::PictureBox& picture,
                                                                double devicePixelRatio);
    static const Picture& picture(const canvas::pixels::PixelSurface& surface) { return surface; }
    static long differingPixels(const Picture& a, const Picture& b) {
        return testing_support::differingPixels(a, b);
    }
    static std::string saveForInspection(const Picture& picture, const std::string& name) {
        return testing_support::saveForInspection(picture, name);
    }
};

// A loaded screen with its picture in the pixel buffer.
template <typename ScreenT = canvas::Screen>
using PixelScreen = DrawnScreen<canvas::pixels::PixelSurface, ScreenT>;

}  // namespace testing_support
