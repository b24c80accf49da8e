// SPDX-License-Identifier: GPL-3.0-or-later
// A loaded screen whose picture draws into a surface of a chosen type and into a recorder at
// once: the one piece every picture test stands on, on what the desktop's picture widget shows
// (testing_support::ShownPicture, tests/support/picture_testing.h) and on the bare pixel buffer
// of the browser build (canvas::pixels::PixelSurface, tests/support/pixel_pictures.h) alike.
// Each of those headers says what this needs of its surface by specialising PictureSurface.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "canvas/controls.h"
#include "canvas/screen.h"
#include "tests/support/driving.h"
#include "tests/support/history.h"
#include "tests/support/recorded_picture.h"
#include "tests/support/recording_surface.h"

namespace testing_support {

// What a picture test needs of a surface type:
//   using Picture = ...;  what the test looks at (a QImage, or the pixel buffer itself)
//   static std::unique_ptr<S> attach(canvas::PictureBox&, double devicePixelRatio);
//       the box's surface without any window, its interior as the binding makes it; the box
//       draws into it from then on
//   static const Picture& picture(const S&);
//   static long differingPixels(const Picture&, const Picture&);
//   static std::string saveForInspection(const Picture&, const std::string& name);
template <typename Surface>
struct PictureSurface;

template <typename Surface>
std::unique_ptr<Surface> attach(canvas::PictureBox& picture, double devicePixelRatio = 1.0) {
    return PictureSurface<Surface>::attach(picture, devicePixelRatio);
}

// A screen, loaded, its Picture1 drawing into a Surface and a recorder, its switches going to a
// navigator stub. ScreenT is a screen type, made here, or canvas::Screen for one of the program's
// screens made by name (shell::makeProgramScreen).
template <typename Surface, typename ScreenT = canvas::Screen>
class DrawnScreen {
  public:
    using Picture = typename PictureSurface<Surface>::Picture;

    explicit DrawnScreen(double devicePixelRatio = 1.0)
        : DrawnScreen(std::make_unique<ScreenT>(), devicePixelRatio) {}
    DrawnScreen(std::unique_ptr<ScreenT> screen, double devicePixelRatio)
        : screen_(std::move(screen)), ratio_(devicePixelRatio) {
        canvas::PictureBox& box = pictureBox();
        drawn_ = std::make_unique<RecordedPicture<Surface>>(box, attach<Surface>(box, ratio_));
        screen_->setNavigator(&navigator);
        screen_->raiseLoad();
    }

    ScreenT& screen() { return *screen_; }
    const ScreenT& screen() const { return *screen_; }
    double ratio() const { return ratio_; }
    const Picture& picture() const { return PictureSurface<Surface>::picture(drawn_->surface()); }
    RecordingSurface& calls() { return drawn_->calls(); }
    void apply(const HistoryStep& step) { testing_support::apply(*screen_, step); }

    // The picture that drawing only the surviving calls on a blank surface gives. It differs
    // from picture() when an erasure leaves a trace or cuts into another figure.
    std::unique_ptr<Surface> survivingPicture() const {
        const canvas::PictureBox& box = pictureBox();
        canvas::PictureBox blank(box.name());
        blank.place(box.geometry());
        blank.BackColor = box.BackColor;
        auto clean = attach<Surface>(blank, ratio_);
        for (const DrawCall* c : survivingCalls(drawn_->calls().calls(), box.BackColor)) {
            replay(*clean, *c);
        }
        return clean;
    }

    NavigatorStub navigator;

  private:
    canvas::PictureBox& pictureBox() const {
        return screen_->template control<canvas::PictureBox>("Picture1");
    }

    std::unique_ptr<ScreenT> screen_;
    double ratio_;
    std::unique_ptr<RecordedPicture<Surface>> drawn_;
};

// Pixels in which the picture differs from its surviving figures, the picture saved as `name`
// (and the surviving one beside it) when any does.
template <typename Surface, typename ScreenT>
long tracesOrCuts(const DrawnScreen<Surface, ScreenT>& drawn, const std::string& name,
                  std::string* saved = nullptr) {
    using Pictures = PictureSurface<Surface>;
    const auto surviving = drawn.survivingPicture();
    const long differing =
        Pictures::differingPixels(drawn.picture(), Pictures::picture(*surviving));
    if (differing != 0 && saved) {
        *saved = Pictures::saveForInspection(drawn.picture(), name) + " vs " +
                 Pictures::saveForInspection(Pictures::picture(*surviving), name + "_clean");
    }
    return differing;
}

}  // namespace testing_support
