// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for tests that look at pictures.
#pragma once

#include <QImage>
#include <memory>
#include <string>

#include "canvas/controls.h"
#include "canvas/qt/image_surface.h"
#include "tests/support/driving.h"
#include "tests/support/picture_ratios.h"
#include "tests/support/surface_host.h"
#include "tests/support/tee_surface.h"

namespace testing_support {

// A picture box's retained image without any window, at the given device pixel ratio; the
// interior is as the binding makes it.
std::unique_ptr<canvas::qt::ImageSurface> attachImage(canvas::PictureBox& picture,
                                                      double devicePixelRatio = 1.0);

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

// A loaded simulation screen of the given type, its picture in the retained image the program
// uses and in a recorder at once, its switches going to a navigator stub.
template <typename SimulationScreen>
struct ShownScreen {
    explicit ShownScreen(double devicePixelRatio = 1.0)
        : drawn(screen.picture, attachImage(screen.picture, devicePixelRatio)) {
        screen.setNavigator(&navigator);
        screen.raiseLoad();
    }
    const QImage& picture() const { return drawn.surface().image(); }
    RecordingSurface& calls() { return drawn.calls(); }

    NavigatorStub navigator;
    SimulationScreen screen;
    RecordedPicture<canvas::qt::ImageSurface> drawn;
};

// Every picture box of a prepared screen in a retained image.
class ImageHost final : public SurfaceHost<canvas::qt::ImageSurface> {
  public:
    explicit ImageHost(double devicePixelRatio = 1.0)
        : SurfaceHost(attachImage, devicePixelRatio) {}

    // The image of the screen's Picture1, or null when it has none.
    const QImage* picture(const canvas::Screen& screen) const {
        const canvas::qt::ImageSurface* surface = firstSurface(screen);
        return surface ? &surface->image() : nullptr;
    }
};

}  // namespace testing_support
