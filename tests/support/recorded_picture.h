// SPDX-License-Identifier: GPL-3.0-or-later
// The picture-box half of the tests' tee: a picture drawing into its surface and a recorder at
// once.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "canvas/controls.h"
#include "canvas/surface.h"
#include "canvas/tee_surface.h"
#include "tests/support/recording_surface.h"

namespace testing_support {

using canvas::TeeSurface;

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
