// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for tests that look at pictures drawn into the pixel buffer; no Qt, so that they run
// in the browser build too.
#pragma once

#include <memory>
#include <string>

#include "canvas/controls.h"
#include "canvas/pixels/pixel_surface.h"
#include "tests/support/picture_ratios.h"
#include "tests/support/surface_host.h"

namespace testing_support {

// A picture box's pixel buffer without any window, at the given device pixel ratio; the
// interior is as every binding lays it out.
std::unique_ptr<canvas::pixels::PixelSurface> attachPixels(canvas::PictureBox& picture,
                                                           double devicePixelRatio = 1.0);

// Number of pixels that differ between two buffers (all of them if the sizes differ).
long differingPixels(const canvas::pixels::PixelSurface& a, const canvas::pixels::PixelSurface& b);

long pixelsOf(const canvas::pixels::PixelSurface& surface, canvas::Rgb colour);
long pixelsNotOf(const canvas::pixels::PixelSurface& surface, canvas::Rgb colour);

// Writes the buffer as a PNG named "pixels_<name>" to the test output folder (TEST_OUTPUT_DIR,
// else movarel-pictures in the temporary folder), for looking at a failure; returns the path.
std::string saveForInspection(const canvas::pixels::PixelSurface& surface, const std::string& name);

// Every picture box of a prepared screen in a pixel buffer.
class PixelHost final : public SurfaceHost<canvas::pixels::PixelSurface> {
  public:
    explicit PixelHost(double devicePixelRatio = 1.0)
        : SurfaceHost(attachPixels, devicePixelRatio) {}

    // The buffer of the screen's Picture1, or null when it has none.
    const canvas::pixels::PixelSurface* picture(const canvas::Screen& screen) const {
        return firstSurface(screen);
    }
};

}  // namespace testing_support
