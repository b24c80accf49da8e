// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <numbers>

#include "canvas/controls.h"
#include "tests/support/picture_testing.h"

namespace {

using testing_support::pixelsNotOf;
using testing_support::pixelsOf;

// A 6000 x 6000 twip picture with a pen of 2.
void setUp(canvas::PictureBox& picture) {
    // At 15 twips to the pixel this is 400 x 400 pixels at a ratio of 1. The pixel positions
    // expected further down, such as a centre at 200, depend on this size.
    picture.place({0, 0, 6000, 6000});
    picture.DrawWidth = 2;
}

// Segments, arcs, circles and rectangles at fractional coordinates, some overlapping.
void drawMix(canvas::PictureBox& p, canvas::Rgb colour, bool withRects) {
    for (int i = 0; i < 24; ++i) {
        // The fractional factor shifts each round's figures by uneven amounts, so their ends and
        // centres fall at many different positions within a pixel instead of repeating one
        // alignment.
        const double f = i * 0.37;
        p.line(300.3 + 201.7 * f, 411.9 + 13.3 * i, 4711.13 - 97.1 * f, 5300.77 - 171.9 * f,
               colour);
        p.circle(1000.5 + 150.25 * i, 2400.1 + 77.7 * f, 30 + 2.5 * i, colour);
        // Both angles are wrapped into 0 to 2 pi, so some rounds give a start below the end and
        // others a start above it. Round 0 runs from 0.3 to 4.1, while round 8 runs from 5.9 to
        // about 1.42 and has to pass through 0.
        const double start = std::fmod(0.3 + i * 0.7, 2 * std::numbers::pi);
        const double end = std::fmod(4.1 + i * 0.45, 2 * std::numbers::pi);
        p.arc(2500.6 + 91.3 * f, 1500.2 + 101.9 * i, 60, colour, start, end);
        p.arc(700.7 + 180.1 * i, 4700.9 - 33.3 * f, 60, colour, 3.1416, 0);
    }
    if (withRects) p.fillRect(5100.4, 100.6, 5400.2, 5900.8, colour);
}

// The parameter is the device pixel ratio handed to attach, so each test here runs once for every
// ratio in the instantiation below.
class EraseByOverdrawing : public ::testing::TestWithParam<double> {};

TEST_P(EraseByOverdrawing, DrawingAgainInTheBackgroundLeavesOnlyBackground) {
    canvas::PictureBox picture("Picture1");
    setUp(picture);
    auto surface = testing_support::attach<testing_support::ShownPicture>(picture, GetParam());
    drawMix(picture, canvas::kRed, true);
    // Guards the check that follows: if nothing had been drawn, a count of zero after erasing
    // would prove nothing.
    ASSERT_GT(pixelsNotOf(surface->image(), canvas::kBackground), 1000);
    // The calls repeat with identical coordinates, so they must touch the same pixels as before. A
    // pixel missed this time, or an edge blended between two colours, would keep a trace of red
    // and be counted.
    drawMix(picture, canvas::kBackground, true);
    EXPECT_EQ(pixelsNotOf(surface->image(), canvas::kBackground), 0)
        << testing_support::saveForInspection(surface->image(), "erase_mix");
}

TEST_P(EraseByOverdrawing, ErasingOneFigureLeavesAnotherDrawnLaterIntact) {
    // Erase A, drawn before B, then draw B again: B is whole, A is gone.
    canvas::PictureBox picture("Picture1");
    setUp(picture);
    auto surface = testing_support::attach<testing_support::ShownPicture>(picture, GetParam());
    drawMix(picture, canvas::kBlue, false);
    picture.line(100.5, 2000.25, 5900.75, 2100.5, canvas::kRed);
    QImage onlyB;
    {
        // The reference has the same size, pen and ratio but never receives A, so it shows what B
        // looks like on an untouched background.
        canvas::PictureBox other("Picture1");
        setUp(other);
        auto reference = testing_support::attach<testing_support::ShownPicture>(other, GetParam());
        other.line(100.5, 2000.25, 5900.75, 2100.5, canvas::kRed);
        // A deep copy, because the reference surface and its picture are destroyed at the end of
        // this block while the comparison comes later.
        onlyB = reference->image().copy();
    }
    // Where the figures of A cross B, this also paints over parts of B, which is why the line has
    // to be drawn again before comparing.
    drawMix(picture, canvas::kBackground, false);
    picture.line(100.5, 2000.25, 5900.75, 2100.5, canvas::kRed);
    // Both kinds of failure count here: remains of A, and gaps or extra pixels in the redrawn B.
    EXPECT_EQ(testing_support::differingPixels(surface->image(), onlyB), 0);
}

INSTANTIATE_TEST_SUITE_P(DevicePixelRatios, EraseByOverdrawing,
                         ::testing::ValuesIn(testing_support::kPictureRatios));

TEST(Arc, FromPiToZeroIsTheLowerHalfOnly) {
    for (double ratio : {1.0, 2.0}) {
        canvas::PictureBox picture("Picture1");
        setUp(picture);
        auto surface = testing_support::attach<testing_support::ShownPicture>(picture, ratio);
        const double cx = 3000, cy = 3000, radius = 900;  // 60 pixels
        // The start exceeds the end, so the arc runs on from pi through 3 pi / 2, the bottom of
        // the circle, up to 2 pi.
        picture.arc(cx, cy, radius, canvas::kRed, std::numbers::pi, 0);
        const QImage& image = surface->image();
        // Twips become device pixels: 3000 / 15 is 200 at a ratio of 1 and 400 at 2, and the
        // radius becomes 60 or 120.
        const int centreY = static_cast<int>(cy / 15 * ratio);
        const int centreX = static_cast<int>(cx / 15 * ratio);
        const int r = static_cast<int>(radius / 15 * ratio);
        long above = 0, below = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The mask drops the alpha byte, leaving red, green and blue to compare.
                if ((image.pixel(x, y) & 0xffffff) != 0xff0000) continue;
                // The pen reaches a pixel or two above the centre line at the two ends.
                if (y < centreY - 2 * ratio)
                    ++above;
                else
                    ++below;
            }
        }
        EXPECT_EQ(above, 0) << "ratio " << ratio;
        // Half a circle of radius 60 is about 188 pixels long, so 100 is a loose lower bound that
        // still fails on an empty or badly broken arc.
        EXPECT_GT(below, 100) << "ratio " << ratio;
        // The lowest point of the circle, (200, 260) at a ratio of 1, ties the arc to its centre
        // and radius; the counts alone would accept a misplaced one.
        EXPECT_EQ(image.pixel(centreX, centreY + r) & 0xffffff, 0xff0000u);
    }
}

TEST(Arc, ThroughZeroWhenStartExceedsEnd) {
    // From 3pi/2 (down) to pi/2 (up) through 0: the right half.
    canvas::PictureBox picture("Picture1");
    setUp(picture);
    auto surface = testing_support::attach<testing_support::ShownPicture>(picture);
    picture.arc(3000, 3000, 900, canvas::kRed, 3 * std::numbers::pi / 2, std::numbers::pi / 2);
    const QImage& image = surface->image();
    long left = 0, right = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Red pixels are then split at the centre column, 3000 / 15 = 200, with two pixels of
            // allowance for the pen's width at the arc's ends.
            if ((image.pixel(x, y) & 0xffffff) != 0xff0000) continue;
            (x < 200 - 2 ? left : right)++;
        }
    }
    EXPECT_EQ(left, 0);
    EXPECT_GT(right, 100);
}

TEST(FilledRectangle, CoversExactlyThePixelsBetweenItsCorners) {
    struct Case {
        double ratio;
        double x1, y1, x2, y2;
        QRect pixels;
    };
    // The far edges are excluded: 150 to 450 twips is 10 to 30 pixels, filling columns 10 to 29.
    // The second case swaps the corners and expects the same area. At 1.5 the edges fall on 15 and
    // 45, giving a width of 30.
    for (const Case& c : {Case{1.0, 150, 300, 450, 600, QRect(10, 20, 20, 20)},
                          Case{1.0, 450, 600, 150, 300, QRect(10, 20, 20, 20)},
                          Case{2.0, 150, 300, 450, 600, QRect(20, 40, 40, 40)},
                          Case{1.5, 150, 300, 450, 600, QRect(15, 30, 30, 30)}}) {
        canvas::PictureBox picture("Picture1");
        setUp(picture);
        auto surface = testing_support::attach<testing_support::ShownPicture>(picture, c.ratio);
        picture.fillRect(c.x1, c.y1, c.x2, c.y2, canvas::kBlue);
        const QImage& image = surface->image();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool blue = (image.pixel(x, y) & 0xffffff) == 0x0000ff;
                // Compares both ways, so a missing pixel inside fails as well as a stray one
                // outside. The assertion ends the test at the first mismatch instead of reporting
                // thousands.
                ASSERT_EQ(blue, c.pixels.contains(x, y))
                    << "ratio " << c.ratio << " pixel " << x << "," << y;
            }
        }
    }
}

TEST(FilledRectangle, IsClippedAtTheEdges) {
    canvas::PictureBox picture("Picture1");
    setUp(picture);
    auto surface = testing_support::attach<testing_support::ShownPicture>(picture);
    picture.fillRect(-500, -500, 99999, 99999, canvas::kBlue);
    EXPECT_EQ(pixelsOf(surface->image(), canvas::kBlue),
              static_cast<long>(surface->image().width()) * surface->image().height());
}

TEST(Text, IsDrawnInTheForegroundWithoutAntialiasing) {
    canvas::PictureBox picture("Picture1");
    setUp(picture);
    auto surface = testing_support::attach<testing_support::ShownPicture>(picture);
    picture.FontSize = 15;
    picture.CurrentX = 2100;
    picture.CurrentY = 300;
    picture.print("Plano Inclinado");
    const QImage& image = surface->image();
    const long black = pixelsOf(image, canvas::kBlack);
    EXPECT_GT(black, 100);
    // Black and background together must account for the whole image, so a single intermediate
    // shade from smoothed glyph edges makes the sum fall short.
    EXPECT_EQ(black + pixelsOf(image, canvas::kBackground),
              static_cast<long>(image.width()) * image.height());
    // Nothing above or left of its top-left corner.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xffffff) == 0) {
                // The text starts at 2100 / 15 = 140 across and 300 / 15 = 20 down; one pixel of
                // slack is allowed each way.
                EXPECT_GE(x, 140 - 1);
                EXPECT_GE(y, 20 - 1);
            }
        }
    }
}

}  // namespace

#include "canvas/qt/picture_widget.h"

namespace {

TEST(PictureWidget, PaintsEveryDevicePixelOfItsAreaAtEveryRatio) {
    for (double ratio : testing_support::kPictureRatios) {
        canvas::qt::PictureWidget widget(QSize(400, 300), canvas::kBackground, ratio, nullptr);
        QImage target(QSize(400, 300) * ratio, QImage::Format_RGB32);
        // With the ratio set, painting on the image uses device-independent units, so the 400 x
        // 300 widget spans all of its device pixels.
        target.setDevicePixelRatio(ratio);
        // A colour the widget never paints: what is left of it, the widget missed.
        constexpr canvas::Rgb kSentinel{255, 0, 255};
        target.fill(qRgb(kSentinel.r, kSentinel.g, kSentinel.b));
        // Empty render flags leave out the window background that Qt would otherwise fill in
        // first, which could hide pixels the widget itself misses.
        widget.render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
        EXPECT_EQ(testing_support::pixelsOf(target, kSentinel), 0)
            << "ratio " << ratio << ": "
            << testing_support::saveForInspection(target, "widget_frame");
    }
}

}  // namespace

namespace {

// The widget shows the retained picture pixel for pixel: a repaint takes its source rectangle
// in the image's device pixels. Figures near the bottom-right corner show where a source
// rectangle left in device-independent pixels would show the top-left part of the picture.
TEST(PictureWidget, ShowsTheRetainedPicturePixelForPixelAtEveryRatio) {
    for (double ratio : testing_support::kPictureRatios) {
        SCOPED_TRACE(testing_support::ratioName(ratio));
        canvas::qt::PictureWidget widget(QSize(400, 300), canvas::kBackground, ratio, nullptr);
        // The interior is 396 x 296 pixels, 5940 x 4440 twips.
        canvas::pixels::PictureBuffer& surface = widget.surface();
        // Ends at about pixel 395 across and 295 down at a ratio of 1, just inside the interior's
        // far corner.
        surface.fillRect(5500, 4000, 5930, 4430, canvas::kRed);
        surface.line(4800.5, 4420.25, 5935.75, 3100.5, canvas::kBlue, 2);
        surface.circle(300, 300, 150, canvas::kBlack, 1);
        QImage target(QSize(400, 300) * ratio, QImage::Format_RGB32);
        target.setDevicePixelRatio(ratio);
        target.fill(qRgb(255, 0, 255));
        widget.render(&target, QPoint(), QRegion(), QWidget::RenderFlags());
        const QImage& picture = widget.image();
        // The interior starts 2 pixels in, a fractional number of device pixels at some ratios.
        const double inset = canvas::qt::PictureWidget::kBorderDip * ratio;
        // Negative means no shift has been tried yet, so the first count is taken whatever it is.
        long best = -1;
        // At a ratio of 1.25, for example, the inset is 2.5 and shifts of 2 and 3 are both tried.
        // When the inset is whole, the two are equal.
        for (int shift :
             {static_cast<int>(std::floor(inset)), static_cast<int>(std::ceil(inset))}) {
            long differing = 0;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    differing += (picture.pixel(x, y) & 0xffffff) !=
                                 (target.pixel(x + shift, y + shift) & 0xffffff);
                }
            }
            // Keeps the better shift. One single shift must match the entire picture; different
            // areas cannot each use their own.
            if (best < 0 || differing < best) best = differing;
        }
        EXPECT_EQ(best, 0) << testing_support::saveForInspection(target, "widget_corner");
    }
}

}  // namespace
