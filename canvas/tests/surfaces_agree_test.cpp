// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's pixel buffer draws the desktop's pictures: the same size, every figure in the
// same place, differing only in a few pixels along curves and in the shapes of the glyphs
// (hinted by the system on the desktop, not in the browser).
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <memory>
#include <string>

#include "shell/navigation.h"
#include "tests/support/picture_testing.h"
#include "tests/support/pixel_pictures.h"
#include "tests/support/tee_surface.h"

namespace {

using canvas::pixels::PixelSurface;

// The alpha byte is dropped, so surfaces are compared by colour alone.
canvas::Rgb rgbOf(QRgb q) {
    return {static_cast<std::uint8_t>(qRed(q)), static_cast<std::uint8_t>(qGreen(q)),
            static_cast<std::uint8_t>(qBlue(q))};
}

// Passes on every call but text.
class WithoutText final : public canvas::Surface {
  public:
    explicit WithoutText(canvas::Surface& to) : to_(to) {}
    void line(float x1, float y1, float x2, float y2, canvas::Rgb c, int pen) override {
        to_.line(x1, y1, x2, y2, c, pen);
    }
    void fillRect(float x1, float y1, float x2, float y2, canvas::Rgb c) override {
        to_.fillRect(x1, y1, x2, y2, c);
    }
    void circle(float cx, float cy, float r, canvas::Rgb c, int pen) override {
        to_.circle(cx, cy, r, c, pen);
    }
    void arc(float cx, float cy, float r, double start, double end, canvas::Rgb c,
             int pen) override {
        to_.arc(cx, cy, r, start, end, c, pen);
    }
    // Glyph shapes differ between the two surfaces, so a text call stops here and adds nothing to
    // either picture.
    void text(float, float, const std::string&, canvas::Rgb, double) override {}

  private:
    // Not owned: the surface behind it must outlive this filter.
    canvas::Surface& to_;
};

struct Counts {
    long drawn = 0;      // pixels not background on either surface
    long differing = 0;  // pixels of different colours
};

// Walks the pixel surface's size, so the image must be at least that large; the caller asserts
// equal sizes first.
Counts compare(const QImage& image, const PixelSurface& pixels) {
    Counts n;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const canvas::Rgb q = rgbOf(image.pixel(x, y));
            const canvas::Rgb p = pixels.pixel(x, y);
            // A pixel drawn on one surface only counts here and as differing, so a figure missing
            // from one side shows up. Two different colours cannot both be the background, hence
            // differing never exceeds drawn.
            n.drawn += q != canvas::kBackground || p != canvas::kBackground;
            n.differing += q != p;
        }
    }
    return n;
}

// The parameter is the device pixel ratio given to both surfaces, so that pixel (x, y) of one
// corresponds to pixel (x, y) of the other.
class SurfacesAgree : public ::testing::TestWithParam<double> {};

TEST_P(SurfacesAgree, OnEveryFigureOfEachScreenButTheText) {
    const double ratio = GetParam();
    for (const char* name : {"Form2", "Form3", "Form6"}) {
        auto screen = shell::makeProgramScreen(name);
        auto& picture = screen->control<canvas::PictureBox>("Picture1");
        auto image = testing_support::attach<canvas::qt::ImageSurface>(picture, ratio);
        auto pixels = testing_support::attach<canvas::pixels::PixelSurface>(picture, ratio);
        testing_support::TeeSurface both(*image, *pixels);
        WithoutText figures(both);
        // Set before the load event, so that whatever the screen draws while loading passes
        // through the filter and the tee too. Each call then reaches both surfaces with identical
        // arguments, and a difference can only come from how they rasterise it.
        picture.setSurface(&figures);
        screen->raiseLoad();
        // Half a run: moved figures, arrows and marks.
        screen->control<canvas::CommandButton>("Command1").click();
        for (int i = 0; i < 30; ++i) screen->control<canvas::Timer>("Timer1").fire();
        // These are ASSERTs because a size mismatch must end the test before compare reads pixels
        // the image does not have.
        ASSERT_EQ(image->image().width(), pixels->width());
        ASSERT_EQ(image->image().height(), pixels->height());
        const Counts n = compare(image->image(), *pixels);
        // A floor on the drawn pixels, without which a nearly blank picture would make the
        // percentage below meaningless.
        EXPECT_GT(n.drawn, 1000);
        // Whole-number arithmetic: 2000 drawn pixels give a limit of 60, so at most 59 may differ.
        // The streamed operands are evaluated only on failure, so pictures are saved for
        // inspection only then.
        EXPECT_LT(n.differing, n.drawn * 3 / 100)
            << name << " " << testing_support::saveForInspection(image->image(), "agree_qt")
            << " vs " << testing_support::saveForInspection(*pixels, "agree");
    }
}

// Glyphs cannot be matched pixel by pixel, so each surface's text is reduced to the bounding box
// and the number of its purely black pixels, and those are compared within tolerances.
TEST_P(SurfacesAgree, OnWhereTextGoesAndHowMuchInkItHas) {
    const double ratio = GetParam();
    for (const char* text : {"Plano Inclinado", "Máquina de", "Atwood"}) {
        canvas::qt::ImageSurface image(QSize(400, 100), ratio, canvas::kBackground);
        PixelSurface pixels({400, 100}, ratio, canvas::kBackground);
        image.text(300, 150, text, canvas::kBlack, 15);
        pixels.text(300, 150, text, canvas::kBlack, 15);
        struct Ink {
            // The box starts inside out, so the first pixel added sets all four edges. A surface
            // without ink keeps left at 2^30 and right at -1, far from the box of one that has
            // some.
            int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
            long count = 0;
            void add(int x, int y) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
                ++count;
            }
        } qt, ours;
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                if (rgbOf(image.image().pixel(x, y)) == canvas::kBlack) qt.add(x, y);
                if (pixels.pixel(x, y) == canvas::kBlack) ours.add(x, y);
            }
        }
        // In device pixels, growing with the ratio: 2 at ratio 1, 3 at ratio 2. The right edge is
        // allowed twice as much, since differences in glyph widths add up along the line.
        const double slack = 1 + ratio;
        SCOPED_TRACE(std::string(text) + " at ratio " + std::to_string(ratio));
        EXPECT_NEAR(ours.left, qt.left, slack);
        EXPECT_NEAR(ours.top, qt.top, slack);
        EXPECT_NEAR(ours.right, qt.right, 2 * slack);
        EXPECT_NEAR(ours.bottom, qt.bottom, slack);
        // The tolerance is relative to the desktop's ink: for 200 black pixels there, 140 to 260
        // pass here.
        EXPECT_NEAR(ours.count, qt.count, qt.count * 0.3);
    }
}

// Both tests run once for each ratio in the shared list, so a ratio added there is covered here as
// well.
INSTANTIATE_TEST_SUITE_P(DevicePixelRatios, SurfacesAgree,
                         ::testing::ValuesIn(testing_support::kPictureRatios));

}  // namespace
