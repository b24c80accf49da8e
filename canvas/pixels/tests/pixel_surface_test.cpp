// SPDX-License-Identifier: GPL-3.0-or-later
// The pixel buffer behind the browser's pictures: which pixels each figure sets, that drawing it
// again in the background colour removes exactly those, text included, at every pixel ratio.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numbers>
#include <vector>

#include "canvas/pixels/glyphs.h"
#include "canvas/pixels/pixel_surface.h"
#include "physics/trigonometry.h"
#include "tests/support/pixel_pictures.h"

namespace {

using canvas::Rgb;
using canvas::pixels::PixelRect;
using canvas::pixels::PixelSurface;
using testing_support::differingPixels;
using testing_support::pixelsOf;

using testing_support::kPictureRatios;
// The pixel-counting tests draw in colours other than this one, so a pixel equal to it counts as
// untouched or erased.
constexpr Rgb kBg = canvas::kBackground;

// 400 x 400 device-independent pixels: 6000 x 6000 twips.
PixelSurface blank(double ratio) {
    // The figures' coordinates are in twips, 15 to a device-independent pixel, while the size here
    // is in device-independent pixels. At ratio 1.25 the buffer is 500 x 500, and the twip
    // coordinate 3000 falls on device position 3000 / 15 * 1.25 = 250.
    return PixelSurface({400, 400}, ratio, kBg);
}

// Segments, circles, arcs, rectangles and text at fractional coordinates, many overlapping.
void drawMix(PixelSurface& s, Rgb colour) {
    // Everything below depends only on i, so a second call with another colour repeats the same
    // geometry bit for bit. The erasing tests rest on this: a coordinate that varied between calls
    // would leave remnants for a reason that has nothing to do with the surface.
    for (int i = 0; i < 24; ++i) {
        const float f = i * 0.37f;
        s.line(300.3f + 201.7f * f, 411.9f + 13.3f * i, 4711.13f - 97.1f * f, 5300.77f - 171.9f * f,
               colour, 2);
        s.circle(1000.5f + 150.25f * i, 2400.1f + 77.7f * f, 30 + 2.5f * i, colour, 2);
        // Both angles are brought into 0..2 pi separately, so the end can come out smaller than
        // the start. At i = 5 the start is 3.8 and the end 6.35 - 6.28 = 0.07, an arc that passes
        // through angle zero.
        const double start = std::fmod(0.3 + i * 0.7, 2 * std::numbers::pi);
        const double end = std::fmod(4.1 + i * 0.45, 2 * std::numbers::pi);
        s.arc(2500.6f + 91.3f * f, 1500.2f + 101.9f * i, 60, start, end, colour, 2);
        s.arc(700.7f + 180.1f * i, 4700.9f - 33.3f * f, 60, 3.1416, 0, colour, 2);
        // The sizes run from 8 to 31 points, and the accented letter takes two bytes in UTF-8, so
        // the mix also covers text beyond ASCII.
        s.text(200.3f + 97.7f * i, 150.6f + 211.1f * f, "Máquina de Atwood", colour, 8 + i);
    }
    // Degenerate figures: a segment of no length, a circle of radius zero and an arc whose ends
    // coincide. Whatever pixels they set must be set again by the erasing pass, just as for
    // ordinary figures.
    s.line(3000, 3000, 3000, 3000, colour, 2);
    s.circle(4000.4f, 900.6f, 0, colour, 2);
    s.arc(4500, 4500, 60, 1, 1, colour, 2);
    s.fillRect(5100.4f, 100.6f, 5400.2f, 5900.8f, colour);
}

class EachRatio : public ::testing::TestWithParam<double> {};

TEST_P(EachRatio, DrawingAgainInTheBackgroundLeavesOnlyBackground) {
    PixelSurface s = blank(GetParam());
    drawMix(s, canvas::kRed);
    // Guards the final check against passing for nothing: a surface that drew no figure at all
    // would also end up wholly background.
    ASSERT_GT(pixelsOf(s, canvas::kRed), 20000);
    drawMix(s, kBg);
    // Comparing with the full area, not with the count before drawing, catches a leftover pixel of
    // any colour, even one that is neither red nor background.
    EXPECT_EQ(pixelsOf(s, kBg), static_cast<long>(s.width()) * s.height());
}

TEST_P(EachRatio, ErasingFiguresLeavesOneDrawnAfterThemWhole) {
    // Erase A, drawn before B, then draw B again: B is whole, A is gone.
    PixelSurface s = blank(GetParam());
    // A is blue and B red, so a remnant of A differs from the reference picture wherever it lies
    // outside B.
    drawMix(s, canvas::kBlue);
    s.text(400.5f, 2000.25f, "Plano Inclinado", canvas::kRed, 15);
    s.line(100.5f, 2000.25f, 5900.75f, 2100.5f, canvas::kRed, 2);
    // The reference has never held A. Its two calls must keep the same arguments as those on s, or
    // the comparison would report differences that erasing did not cause.
    PixelSurface onlyB = blank(GetParam());
    onlyB.text(400.5f, 2000.25f, "Plano Inclinado", canvas::kRed, 15);
    onlyB.line(100.5f, 2000.25f, 5900.75f, 2100.5f, canvas::kRed, 2);
    // Erasing A also cuts background holes into B where the two cross, since the buffer keeps
    // colours and not figures. Drawing B once more fills them.
    drawMix(s, kBg);
    s.text(400.5f, 2000.25f, "Plano Inclinado", canvas::kRed, 15);
    s.line(100.5f, 2000.25f, 5900.75f, 2100.5f, canvas::kRed, 2);
    EXPECT_EQ(differingPixels(s, onlyB), 0);
}

TEST_P(EachRatio, EveryCallReportsTheSmallestAreasHoldingEveryPixelItChanged) {
    PixelSurface s = blank(GetParam());
    std::vector<PixelRect> reported;
    s.setDirtyCallback([&](const PixelRect& r) { reported.push_back(r); });
    // Each call in a colour not yet on the picture, so that it changes every pixel it sets. A
    // line reports each band of rows apart, from the top down; any other call, one area.
    auto check = [&](auto draw, bool banded = false) {
        const PixelSurface before = s;
        reported.clear();
        draw();
        const int bandRows = banded ? PixelSurface::kLineBandRows : s.height();
        std::vector<PixelRect> changed;
        for (int top = 0; top < s.height(); top += bandRows) {
            PixelRect band;
            for (int y = top; y < std::min(top + bandRows, s.height()); ++y) {
                for (int x = 0; x < s.width(); ++x) {
                    if (s.pixel(x, y) != before.pixel(x, y)) band = band.united({x, y, 1, 1});
                }
            }
            if (!band.empty()) changed.push_back(band);
        }
        ASSERT_FALSE(changed.empty());
        EXPECT_EQ(reported, changed);
    };
    // Across several bands, and within one.
    check([&] { s.line(310.2f, 420.7f, 4400.9f, 3100.3f, canvas::kRed, 2); }, true);
    ASSERT_GT(reported.size(), 4u);
    check([&] { s.line(3000.5f, 10.25f, 5000.5f, 40.75f, canvas::kRed, 1); }, true);
    EXPECT_EQ(reported.size(), 1u);
    check([&] { s.circle(3000, 3000, 600.5f, canvas::kBlue, 2); });
    check([&] { s.arc(1000, 5000, 60, 3.1416, 0, canvas::kGreen, 2); });
    check([&] { s.fillRect(150, 300, 450, 600, canvas::kYellow); });
    check([&] { s.text(2100, 300, "Plano Inclinado", canvas::kBlack, 15); });
    // Right of the picture: nothing set, nothing reported.
    reported.clear();
    s.line(6100, 100, 6100, 5000, canvas::kRed, 2);
    EXPECT_TRUE(reported.empty());
    // Drawn again as they are, nothing drawn over them since (a tick draws the plane again
    // where the block left it): nothing changed, nothing reported.
    s.line(3000.5f, 10.25f, 5000.5f, 40.75f, canvas::kRed, 1);
    s.circle(3000, 3000, 600.5f, canvas::kBlue, 2);
    s.text(2100, 300, "Plano Inclinado", canvas::kBlack, 15);
    EXPECT_TRUE(reported.empty());
}

// Runs each test of EachRatio once for every ratio in the list. The plain tests get no parameter
// and loop over ratios themselves.
INSTANTIATE_TEST_SUITE_P(DevicePixelRatios, EachRatio, ::testing::ValuesIn(kPictureRatios));

// FNV-1a over the buffer's bytes.
std::uint64_t hashOf(const PixelSurface& s) {
    // The exclusive-or comes before the multiplication, as FNV-1a requires, and the unsigned
    // product wraps modulo 2^64 by definition. Going byte by byte keeps the result independent of
    // the machine's byte order.
    std::uint64_t h = 14695981039346656037ull;
    for (std::size_t i = 0; i < s.rgbaSize(); ++i) {
        h = (h ^ s.rgba()[i]) * 1099511628211ull;
    }
    return h;
}

TEST(PixelBuffer, IsTheSameBitForBitOnEveryPlatform) {
    // Taken from the native build; the WebAssembly build must draw the very same pixels. A
    // deliberate change of the rasteriser changes them, and the new values are printed here.
    const std::uint64_t expected[] = {0x3fa29f27dc807e20, 0x6c7bea65bec6cc10, 0xa327f2ebf4336c55,
                                      0x7aa1578724512120};
    // The expected values are matched to the ratios by position, so adding, removing or reordering
    // a ratio in kPictureRatios means changing the table with it.
    for (std::size_t i = 0; i < std::size(kPictureRatios); ++i) {
        PixelSurface s = blank(kPictureRatios[i]);
        drawMix(s, canvas::kRed);
        // Not fatal, so that one run prints the hashes of all the ratios that differ. Any change
        // to drawMix, even the order of its calls, can alter these values too.
        EXPECT_EQ(hashOf(s), expected[i])
            << "ratio " << kPictureRatios[i] << ": 0x" << std::hex << hashOf(s);
    }
}

TEST(PixelBuffer, HasTheDevicePixelsOfTheInteriorAtEachRatio) {
    struct Case {
        double ratio;
        int width, height;
    };
    // The odd sizes show that a fraction of a device pixel is rounded up: 397 * 1.25 = 496.25
    // gives 497 and 233 * 1.25 = 291.25 gives 292.
    for (const Case& c :
         {Case{1.0, 397, 233}, Case{1.25, 497, 292}, Case{1.5, 596, 350}, Case{2.0, 794, 466}}) {
        const PixelSurface s({397, 233}, c.ratio, kBg);
        EXPECT_EQ(s.width(), c.width) << c.ratio;
        EXPECT_EQ(s.height(), c.height) << c.ratio;
        // The size is settled before the first four bytes are read through the raw pointer.
        ASSERT_EQ(s.rgbaSize(), static_cast<std::size_t>(c.width) * c.height * 4);
        // Red, green, blue, alpha in that byte order, whatever the machine's.
        const std::uint8_t* first = s.rgba();
        EXPECT_EQ((std::vector<int>{first[0], first[1], first[2], first[3]}),
                  (std::vector<int>{0, 255, 255, 255}));
    }
}

TEST(Segment, OfPenTwoCoversTwoPixelsPerRatioAcrossAndOnePenBeyondEachEnd) {
    // The pixels, device units, that a segment between two points on a whole-pixel row or
    // column sets: its length plus half the pen at each end, the pen's width across; a pixel
    // whose centre falls on the band's edge belongs to it on the right and lower sides.
    struct Case {
        double ratio;
        float x1, y1, x2, y2;
        PixelRect pixels;
    };
    // At ratio 1.5, x from 150 to 450 twips is 15 to 45 device pixels, and half the pen adds 1.5
    // at each end: 13.5 to 46.5. The centre of pixel 13 lies on the left edge and is left out,
    // that of pixel 46 lies on the right edge and is taken in, so pixels 14 to 46 are set, 33 of
    // them. The segment of no length still gives a square as wide as the pen.
    for (const Case& c : {
             Case{1.0, 150, 300, 450, 300, {9, 19, 22, 2}},
             Case{1.0, 450, 300, 150, 300, {9, 19, 22, 2}},
             Case{2.0, 150, 300, 450, 300, {18, 38, 44, 4}},
             Case{1.0, 300, 150, 300, 450, {19, 9, 2, 22}},
             Case{1.5, 300, 150, 300, 450, {29, 14, 3, 33}},
             Case{1.5, 150, 300, 450, 300, {14, 29, 33, 3}},
             Case{1.25, 150, 300, 450, 300, {11, 24, 28, 2}},
             Case{1.0, 600, 600, 600, 600, {39, 39, 2, 2}},
         }) {
        PixelSurface s = blank(c.ratio);
        s.line(c.x1, c.y1, c.x2, c.y2, canvas::kBlack, 2);
        for (int y = 0; y < s.height(); ++y) {
            for (int x = 0; x < s.width(); ++x) {
                // Left and top belong to the rectangle, left + width and top + height do not.
                // Testing the whole picture against this finds stray pixels as well as missing
                // ones.
                const bool inside = x >= c.pixels.left && x < c.pixels.left + c.pixels.width &&
                                    y >= c.pixels.top && y < c.pixels.top + c.pixels.height;
                ASSERT_EQ(s.pixel(x, y) == canvas::kBlack, inside)
                    << "ratio " << c.ratio << " pixel " << x << "," << y;
            }
        }
    }
}

TEST(Segment, SetsTheSamePixelsWhicheverEndComesFirst) {
    for (double ratio : kPictureRatios) {
        PixelSurface forward = blank(ratio);
        PixelSurface backward = blank(ratio);
        // The ends are swapped as whole points, with the very same floats, and the comparison
        // allows no difference. Edge arithmetic that rounded differently from the other end would
        // show here on a slant.
        forward.line(123.4f, 5600.7f, 4321.9f, 987.6f, canvas::kBlack, 2);
        backward.line(4321.9f, 987.6f, 123.4f, 5600.7f, canvas::kBlack, 2);
        EXPECT_EQ(differingPixels(forward, backward), 0) << ratio;
    }
}

TEST(Segment, OfASlantIsABandOfThePensWidth) {
    // Centres well inside the band are set, centres well outside are not.
    const double ratio = 1.5;
    PixelSurface s = blank(ratio);
    // The ends in device pixels, worked out in double from the decimal values, whereas the call
    // takes floats. The tiny disagreement between the two is absorbed by the 0.01 allowance below.
    const double ax = 310.2 / 15 * ratio, ay = 420.7 / 15 * ratio;
    const double bx = 4400.9 / 15 * ratio, by = 3100.3 / 15 * ratio;
    s.line(310.2f, 420.7f, 4400.9f, 3100.3f, canvas::kBlack, 2);
    const double len = std::hypot(bx - ax, by - ay);
    // Half of a pen 2 wide is 1 device-independent pixel, hence `ratio` device pixels.
    const double half = ratio;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            const double px = x + 0.5 - ax, py = y + 0.5 - ay;
            // The dot product with the segment's direction gives the distance along it from the
            // first end, and the cross product gives the distance from its line. Both are measured
            // from the pixel's centre, hence the 0.5.
            const double along = (px * (bx - ax) + py * (by - ay)) / len;
            const double across = std::fabs(px * (by - ay) - py * (bx - ax)) / len;
            const bool set = s.pixel(x, y) == canvas::kBlack;
            // The range along the segment is longer than the segment by half a pen at each end,
            // because its ends are square.
            if (along > -half + 0.01 && along < len + half - 0.01 && across < half - 0.01) {
                ASSERT_TRUE(set) << x << "," << y;
            }
            // Not the plain opposite of the test above: a centre within 0.01 of an edge meets
            // neither condition and may be set or not.
            if (along < -half - 0.01 || along > len + half + 0.01 || across > half + 0.01) {
                ASSERT_FALSE(set) << x << "," << y;
            }
        }
    }
}

// Whether angle a (0..2pi) lies on the counter-clockwise way from start to end, at least
// `margin` radians inside (+1), outside (-1), or near an end (0).
int sideOf(double a, double start, double end, double margin) {
    const double turn = 2 * std::numbers::pi;
    // An end smaller than the start means the arc passes through angle zero, so a turn is added.
    // From pi to 0 the span is 0 + 2 pi - pi = pi.
    const double span = end >= start ? end - start : end + turn - start;
    // fmod keeps the sign of its first argument, so two turns are added first to keep it positive
    // even when a is less than start.
    const double from = std::fmod(a - start + 2 * turn, turn);
    if (from > margin && from < span - margin) return +1;
    // The upper limit leaves out angles just before the start, which come out here as nearly a
    // full turn. For an arc of a whole turn this condition cannot hold, so no angle counts as
    // outside.
    if (from > span + margin && from < turn - margin) return -1;
    return 0;
}

TEST(Arc, RunsCounterClockwiseOnTheScreenFromStartToEnd) {
    const double pi = std::numbers::pi;
    struct Case {
        double start, end;
    };
    // The list includes arcs that cross angle zero, such as 5.9 to 0.4 with a span of about 0.78,
    // a whole turn, and 3.1416, which lies slightly past pi.
    const Case cases[] = {{pi, 0},    {0, pi},    {3 * pi / 2, pi / 2}, {pi / 2, 3 * pi / 2},
                          {0.2, 0.5}, {5.9, 0.4}, {0.1, 6.0},           {3.1416, 0},
                          {0, 2 * pi}};
    for (double ratio : {1.0, 1.25, 2.0}) {
        for (const Case& c : cases) {
            PixelSurface s = blank(ratio);
            const double radius = 900;  // 60 device-independent pixels
            s.arc(3000, 3000, radius, c.start, c.end, canvas::kRed, 2);
            // Device pixels per twip. The radius becomes 60 * ratio device pixels, so the ratio
            // cancels out of the margin below: 3 / 60 = 0.05 radians at each ratio.
            const double k = ratio / 15;
            // The pen's square ends reach one pen width beyond each end.
            const double margin = 3 * ratio / (radius * k);
            int inside = 0, outside = 0;
            for (int step = 0; step < 720; ++step) {
                const double a = step * pi / 360;
                const int side = sideOf(a, c.start, c.end, margin);
                if (side == 0) continue;
                // The pixel holding a point of the arc's centre line. Its own centre is at most
                // 0.71 pixels from that point, less than the half pen of at least 1, so inside the
                // arc it must be set.
                const int x = static_cast<int>(std::floor(3000 * k + radius * k * std::cos(a)));
                // The sine is subtracted because y grows downwards on the screen, which makes
                // growing angles run counter-clockwise as seen.
                const int y = static_cast<int>(std::floor(3000 * k - radius * k * std::sin(a)));
                const bool set = s.pixel(x, y) == canvas::kRed;
                ASSERT_EQ(set, side > 0) << "ratio " << ratio << ", arc " << c.start << " to "
                                         << c.end << ", angle " << a;
                (side > 0 ? inside : outside)++;
            }
            // Shows that the margin did not swallow the arc: 0.2 to 0.5 leaves only the angles
            // between 0.25 and 0.45 to test. No such check is made for the outside, since a whole
            // turn has none.
            EXPECT_GT(inside, 0);
        }
    }
}

TEST(Arc, FromPiToZeroStaysBelowTheCentreButForItsSquareEnds) {
    for (double ratio : kPictureRatios) {
        PixelSurface s = blank(ratio);
        s.arc(3000, 3000, 900, std::numbers::pi, 0, canvas::kRed, 2);
        // At its ends the arc runs vertically, so the square ends rise half a pen, `ratio` device
        // pixels, over the centre's row. Only pixels lying wholly higher than that count as above.
        const double centreY = 3000.0 / 15 * ratio;
        long above = 0, below = 0;
        for (int y = 0; y < s.height(); ++y) {
            for (int x = 0; x < s.width(); ++x) {
                if (s.pixel(x, y) != canvas::kRed) continue;
                (y + 1 < centreY - ratio ? above : below)++;
            }
        }
        EXPECT_EQ(above, 0) << ratio;
        // Without this, an arc that drew nothing would also have no pixel above the centre.
        EXPECT_GT(below, 100) << ratio;
    }
}

TEST(Circle, IsARingOfThePensWidth) {
    for (double ratio : kPictureRatios) {
        PixelSurface s = blank(ratio);
        s.circle(3000.7f, 2000.2f, 600, canvas::kGreen, 2);
        // The radius of 600 twips is 40 device-independent pixels. The ring reaches half a pen,
        // `ratio` device pixels, to either side of it.
        const double cx = 3000.7 / 15 * ratio, cy = 2000.2 / 15 * ratio, r = 40 * ratio;
        for (int y = 0; y < s.height(); ++y) {
            for (int x = 0; x < s.width(); ++x) {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                const bool set = s.pixel(x, y) == canvas::kGreen;
                // As with the slanted segment, centres within 0.01 of the ring's edges are not
                // judged, because the call's floats and these doubles differ slightly.
                if (std::fabs(d - r) < ratio - 0.01) {
                    ASSERT_TRUE(set) << x << "," << y;
                }
                if (std::fabs(d - r) > ratio + 0.01) {
                    ASSERT_FALSE(set) << x << "," << y;
                }
            }
        }
    }
}

TEST(FilledRectangle, CoversExactlyThePixelsBetweenItsRoundedCorners) {
    struct Case {
        double ratio;
        float x1, y1, x2, y2;
        PixelRect pixels;
    };
    // Corners round to the nearest device pixel, halves upwards here: at ratio 1.25, 150 and 450
    // twips are 12.5 and 37.5, giving 13 and 38, a width of 25. The second case names the corners
    // in the opposite order and must give the same pixels.
    for (const Case& c : {Case{1.0, 150, 300, 450, 600, {10, 20, 20, 20}},
                          Case{1.0, 450, 600, 150, 300, {10, 20, 20, 20}},
                          Case{2.0, 150, 300, 450, 600, {20, 40, 40, 40}},
                          Case{1.25, 150, 300, 450, 600, {13, 25, 25, 25}},
                          Case{1.5, 150, 300, 450, 600, {15, 30, 30, 30}}}) {
        PixelSurface s = blank(c.ratio);
        s.fillRect(c.x1, c.y1, c.x2, c.y2, canvas::kBlue);
        long blue = 0;
        for (int y = c.pixels.top; y < c.pixels.top + c.pixels.height; ++y) {
            for (int x = c.pixels.left; x < c.pixels.left + c.pixels.width; ++x) {
                blue += s.pixel(x, y) == canvas::kBlue;
            }
        }
        EXPECT_EQ(blue, static_cast<long>(c.pixels.width) * c.pixels.height) << c.ratio;
        // The first count fills the expected rectangle. An equal count over the whole picture then
        // proves that no blue pixel lies outside it.
        EXPECT_EQ(pixelsOf(s, canvas::kBlue), blue) << c.ratio;
    }
}

TEST(Clipping, FiguresPastTheEdgesDrawOnlyInside) {
    // Out-of-bounds writes would show under AddressSanitizer.
    for (double ratio : kPictureRatios) {
        PixelSurface s = blank(ratio);
        s.fillRect(-500, -500, 99999, 99999, canvas::kBlue);
        // Clipping must trim the rectangle to the picture without losing a row or column at its
        // borders.
        EXPECT_EQ(pixelsOf(s, canvas::kBlue), static_cast<long>(s.width()) * s.height());
        s.line(-3000, 200, 9000, 250, canvas::kRed, 2);
        // The distance between these ends is twice FLT_MAX, which overflows a float, and
        // converting such a position to int without limiting it first would be undefined.
        s.line(-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX, canvas::kRed, 2);
        s.line(5999, -10, 6100, 7000, canvas::kRed, 2);
        s.circle(0, 0, 3000, canvas::kRed, 2);
        s.circle(6000, 6000, 45, canvas::kRed, 2);
        // A radius of a thousand million twips: the circle passes the picture's left edge as an
        // almost straight line, while nearly all of it lies far outside.
        s.circle(-1e9f, 5, 1e9f + 30, canvas::kRed, 2);
        s.circle(FLT_MAX, FLT_MAX, 10, canvas::kRed, 2);
        s.line(FLT_MAX, 10, FLT_MAX, 20, canvas::kRed, 2);
        s.line(-FLT_MAX, 10, -FLT_MAX, 20, canvas::kRed, 2);
        s.arc(6000, 0, 900, 0, 2 * std::numbers::pi, canvas::kRed, 2);
        s.arc(-3, 6003, 60, 0, 1.5, canvas::kRed, 2);
        // Starts about 7 device-independent pixels from the right edge and 3 from the bottom, so
        // glyphs are cut on both sides. The next text starts beyond the left and top edges.
        s.text(5900, 5950, "Plano Inclinado", canvas::kRed, 15);
        s.text(-300, -10, "Máquina de", canvas::kRed, 15);
        s.text(-FLT_MAX, FLT_MAX, "Atwood", canvas::kRed, 15);
        s.text(100, 100, "Atwood", canvas::kRed, 1e9);
        s.fillRect(-FLT_MAX, 10, FLT_MAX, 20, canvas::kRed);
        // Figures that are partly outside must still draw the part inside, so dropping them whole
        // would fail here.
        EXPECT_GT(pixelsOf(s, canvas::kRed), 1000);
    }
}

TEST(Text, IsOneColourWithoutAntialiasingAndStartsAtItsTopLeftCorner) {
    for (double ratio : kPictureRatios) {
        PixelSurface s = blank(ratio);
        s.text(2100, 300, "Plano Inclinado", canvas::kBlack, 15);
        const long black = pixelsOf(s, canvas::kBlack);
        EXPECT_GT(black, 200 * ratio * ratio);
        // Black and background together fill the picture, so no pixel has a blended shade, as
        // smoothed glyph edges would.
        EXPECT_EQ(black + pixelsOf(s, kBg), static_cast<long>(s.width()) * s.height());
        // A 20-pixel em: "P" starts a pixel or so right of the corner, the capitals reach up to
        // a few pixels below it, and nothing hangs below the em.
        int left = s.width(), top = s.height(), bottom = 0;
        for (int y = 0; y < s.height(); ++y) {
            for (int x = 0; x < s.width(); ++x) {
                if (s.pixel(x, y) != canvas::kBlack) continue;
                left = std::min(left, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        // 2100 and 300 twips are 140 and 20 device-independent pixels, the text's corner. The
        // limits scale with the ratio, except for the 2 pixels in the top's lower limit.
        EXPECT_GE(left, 140 * ratio);
        EXPECT_LE(left, 143 * ratio);
        EXPECT_GE(top, 20 * ratio + 2);
        EXPECT_LE(top, 20 * ratio + 6 * ratio);
        EXPECT_LT(bottom, 20 * ratio + 24 * ratio);
    }
}

TEST(Text, AnAccentedLetterDiffersFromItsPlainOne) {
    PixelSurface plain = blank(1.0);
    PixelSurface accented = blank(1.0);
    plain.text(300, 300, "Maquina", canvas::kBlack, 15);
    accented.text(300, 300, "Máquina", canvas::kBlack, 15);
    // A text routine that dropped the accent would draw two identical pictures.
    EXPECT_GT(differingPixels(plain, accented), 5);
}

// The arcs' directions, over the angles arcs are drawn at and far beyond.
TEST(ArcDirections, AgreeWithTheLibraryToTheLastBitsOrSo) {
    // Steps of about a hundredth of a degree, from -40 to 400 degrees, so both negative angles and
    // angles past a full turn are included.
    for (int i = -4000; i <= 40000; ++i) {
        const double a = i * 3.1416 / 180 / 100;
        // Doubles between 0.5 and 1 lie 1.1e-16 apart, so near the peaks this allows three such
        // steps of difference.
        ASSERT_NEAR(canvas::sine(a), std::sin(a), 4e-16) << a;
        ASSERT_NEAR(canvas::cosine(a), std::cos(a), 4e-16) << a;
    }
    for (double a : {0.0, 2 * std::numbers::pi, 1e3, -1e5, 123456.789}) {
        // The tolerance grows with the angle beyond 1000 radians: 1e-15 at 1e3, 1e-13 at -1e5.
        EXPECT_NEAR(canvas::sine(a), std::sin(a), 1e-15 * std::max(1.0, std::fabs(a) / 1e3)) << a;
        EXPECT_NEAR(canvas::cosine(a), std::cos(a), 1e-15 * std::max(1.0, std::fabs(a) / 1e3)) << a;
    }
    // Exact on purpose: at angle zero no rounding is tolerated.
    EXPECT_EQ(canvas::sine(0), 0.0);
    EXPECT_EQ(canvas::cosine(0), 1.0);
}

}  // namespace
