// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/pixel_pictures.h"

#include <stb_image_write.h>

#include "canvas/device_pixels.h"
#include "tests/support/inspection.h"

namespace testing_support {

using canvas::pixels::PixelSurface;

// Attaches a pixel buffer to a picture box, then compares, counts and saves such buffers through
// their own pixel access. The returned pointer owns the buffer, while the box refers to it without
// owning it, so it must outlive the box's use of it.
std::unique_ptr<PixelSurface> PictureSurface<PixelSurface>::attach(canvas::PictureBox& picture,
                                                                   double devicePixelRatio) {
    auto surface = std::make_unique<PixelSurface>(canvas::pictureInteriorDip(picture.geometry()),
                                                  devicePixelRatio, picture.BackColor);
    picture.setSurface(surface.get());
    return surface;
}

long differingPixels(const PixelSurface& a, const PixelSurface& b) {
    // Checked first because the loops below use the first buffer's bounds to read both.
    if (a.width() != b.width() || a.height() != b.height()) {
        return static_cast<long>(a.width()) * a.height();
    }
    long count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
    }
    return count;
}

long pixelsOf(const PixelSurface& surface, canvas::Rgb colour) {
    long count = 0;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) count += surface.pixel(x, y) == colour;
    }
    return count;
}

long pixelsNotOf(const PixelSurface& surface, canvas::Rgb colour) {
    // Widened before multiplying, so that the product is not computed in int.
    return static_cast<long>(surface.width()) * surface.height() - pixelsOf(surface, colour);
}

std::string saveForInspection(const PixelSurface& surface, const std::string& name) {
    // The prefix keeps this picture from overwriting the desktop image saved under the same name.
    const std::string path = inspectionPath("pixels_" + name + ".png");
    // Four bytes a pixel and rows that follow each other without padding, hence a stride of width
    // times 4.
    stbi_write_png(path.c_str(), surface.width(), surface.height(), 4, surface.rgba(),
                   surface.width() * 4);
    return path;
}

}  // namespace testing_support
