// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop shows the core's pixel buffer, the same pixels the web page shows and the
// determinism hashes cover: each screen's picture, text and all, as the picture widget paints it,
// equals a bare pixel surface that took the same calls, pixel for pixel, at every ratio, also
// once the widget has drawn it afresh at its window's ratio.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>

#include "canvas/pixels/pixel_surface.h"
#include "shell/navigation.h"
#include "tests/support/picture_testing.h"
#include "tests/support/pixel_pictures.h"
#include "tests/support/recorded_picture.h"

namespace {

using canvas::pixels::PixelSurface;

// Pixels of the image that differ from the buffer's (all of them when the sizes differ).
long differing(const QImage& image, const PixelSurface& pixels) {
    if (image.width() != pixels.width() || image.height() != pixels.height()) {
        return static_cast<long>(pixels.width()) * pixels.height();
    }
    long n = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb q = image.pixel(x, y);
            const canvas::Rgb p = pixels.pixel(x, y);
            n += qRed(q) != p.r || qGreen(q) != p.g || qBlue(q) != p.b;
        }
    }
    return n;
}

// A simulation screen half way through a run (moved figures, arrows, marks and the texts), its
// picture drawn both on the desktop's widget and on a bare pixel surface.
struct BothPictures {
    BothPictures(const char* name, double shownRatio, double bareRatio)
        : screen(shell::makeProgramScreen(name)) {
        auto& picture = screen->control<canvas::PictureBox>("Picture1");
        shown = testing_support::attach<testing_support::ShownPicture>(picture, shownRatio);
        bare = testing_support::attach<PixelSurface>(picture, bareRatio);
        both = std::make_unique<testing_support::TeeSurface>(*shown, *bare);
        picture.setSurface(both.get());
        screen->raiseLoad();
        screen->control<canvas::CommandButton>("Command1").click();
        for (int i = 0; i < 30; ++i) screen->control<canvas::Timer>("Timer1").fire();
    }

    std::unique_ptr<canvas::Screen> screen;
    std::unique_ptr<testing_support::ShownPicture> shown;
    std::unique_ptr<PixelSurface> bare;
    std::unique_ptr<testing_support::TeeSurface> both;
};

// The parameter is the device pixel ratio given to both surfaces, so that pixel (x, y) of one
// corresponds to pixel (x, y) of the other.
class SurfacesAgree : public ::testing::TestWithParam<double> {};

TEST_P(SurfacesAgree, TheDesktopShowsThePixelBufferOfEachScreen) {
    const double ratio = GetParam();
    for (const char* name : {"Form2", "Form3", "Form6"}) {
        BothPictures s(name, ratio, ratio);
        EXPECT_GT(testing_support::pixelsNotOf(*s.bare, canvas::kBackground), 1000) << name;
        EXPECT_EQ(differing(s.shown->image(), *s.bare), 0)
            << name << " " << testing_support::saveForInspection(s.shown->image(), "agree_shown")
            << " vs " << testing_support::saveForInspection(*s.bare, "agree");
    }
}

// A window shown on a screen of another ratio than it was made for draws its picture afresh
// there, as the bare surface draws it at that ratio from the start.
TEST_P(SurfacesAgree, AShownWindowDrawsThePictureAtItsScreensRatio) {
    const double made = GetParam();
    const double screenRatio = QWidget().devicePixelRatioF();
    if (made == screenRatio) GTEST_SKIP() << "made at the screen's ratio";
    for (const char* name : {"Form2", "Form6"}) {
        BothPictures s(name, made, screenRatio);
        canvas::qt::PictureWidget& widget = s.shown->widget();
        ASSERT_EQ(s.shown->image().devicePixelRatio(), made);
        widget.show();
        EXPECT_EQ(s.shown->image().devicePixelRatio(), screenRatio) << name;
        EXPECT_EQ(differing(s.shown->image(), *s.bare), 0)
            << name << " " << testing_support::saveForInspection(s.shown->image(), "redrawn_shown");
        widget.hide();
    }
}

// Both tests run once for each ratio in the shared list, so a ratio added there is covered here as
// well.
INSTANTIATE_TEST_SUITE_P(DevicePixelRatios, SurfacesAgree,
                         ::testing::ValuesIn(testing_support::kPictureRatios));

}  // namespace
