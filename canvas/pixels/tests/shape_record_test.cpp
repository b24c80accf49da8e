// SPDX-License-Identifier: GPL-3.0-or-later
// What a picture keeps to be drawn again at another ratio: every pixel a call sets lies in its
// reach; each rule that forgets a call forgets only calls that decide no pixel, and the calls
// kept, replayed on a fresh buffer, give the pixels of all the calls drawn there.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "canvas/pixels/pixel_reach.h"
#include "canvas/pixels/pixel_surface.h"
#include "canvas/pixels/shape_record.h"
#include "canvas/units.h"
#include "tests/support/pixel_pictures.h"

namespace {

using canvas::Rgb;
using canvas::Surface;
using canvas::pixels::PixelSurface;
using canvas::pixels::Reach;
using canvas::pixels::ShapeRecord;

constexpr Rgb kBg = canvas::kBackground;
constexpr canvas::DipSize kInterior{396, 396};
// The ratios a page may draw at, fractional ones among them.
constexpr double kRatios[] = {1, 1.25, 1.5, 2, 2.75, 3};

// A drawing call, made on any surface.
using Call = std::function<void(Surface&)>;

// The record of `calls`, and for each ratio whether replaying it gives what drawing all of them
// there gives.
struct Recorded {
    std::unique_ptr<ShapeRecord> record = std::make_unique<ShapeRecord>(kInterior, kBg);

    void draw(const std::vector<Call>& calls) {
        for (const Call& call : calls) {
            call(*record);
            all.push_back(call);
        }
    }

    // Pixels in which the replay differs from all the calls drawn at `ratio`.
    long differing(double ratio) const {
        PixelSurface direct(kInterior, ratio, kBg);
        for (const Call& call : all) call(direct);
        PixelSurface replayed(kInterior, ratio, kBg);
        record->replay(replayed);
        return testing_support::differingPixels(direct, replayed);
    }

    void expectExact() const {
        for (const double ratio : kRatios) EXPECT_EQ(differing(ratio), 0) << "ratio " << ratio;
    }

    std::vector<Call> all;
};

Call line(float x1, float y1, float x2, float y2, Rgb colour, int pen = 2) {
    return [=](Surface& s) { s.line(x1, y1, x2, y2, colour, pen); };
}

Call circle(float cx, float cy, float r, Rgb colour) {
    return [=](Surface& s) { s.circle(cx, cy, r, colour, 2); };
}

Call fill(float x1, float y1, float x2, float y2, Rgb colour) {
    return [=](Surface& s) { s.fillRect(x1, y1, x2, y2, colour); };
}

// Each drawing call's pixels, at every ratio, have their centres inside its reach.
TEST(PixelReach, HoldsEveryPixelACallSets) {
    using canvas::pixels::arcReach;
    using canvas::pixels::circleReach;
    using canvas::pixels::fillRectReach;
    using canvas::pixels::lineReach;
    using canvas::pixels::textReach;
    std::mt19937 random(7);
    auto in = [&random](double from, double to) {
        return static_cast<float>(std::uniform_real_distribution<double>(from, to)(random));
    };
    const char* texts[] = {"Plano Inclinado", "m1 = 50 kg", "Máquina de Atwood", "ÿ¿j"};
    long checked = 0;
    for (int i = 0; i < 30; ++i) {
        const float x1 = in(-300, 6200), y1 = in(-300, 6200), x2 = in(-300, 6200),
                    y2 = in(-300, 6200), r = in(0, 900);
        const double start = in(0, 2 * std::numbers::pi), end = in(0, 2 * std::numbers::pi);
        const int pen = 1 + i % 3;
        const char* text = texts[i % 4];
        const double size = 6 + i % 12;
        const std::vector<std::pair<Reach, Call>> calls = {
            {lineReach(x1, y1, x2, y2, pen), line(x1, y1, x2, y2, canvas::kRed, pen)},
            {fillRectReach(x1, y1, x2, y2), fill(x1, y1, x2, y2, canvas::kRed)},
            {circleReach(x1, y1, r, pen),
             [=](Surface& s) { s.circle(x1, y1, r, canvas::kRed, pen); }},
            {arcReach(x1, y1, r, pen),
             [=](Surface& s) { s.arc(x1, y1, r, start, end, canvas::kRed, pen); }},
            {textReach(x1, y1, text, size),
             [=](Surface& s) { s.text(x1, y1, text, canvas::kRed, size); }},
        };
        for (const double ratio : kRatios) {
            for (const auto& [reach, call] : calls) {
                PixelSurface s(kInterior, ratio, kBg);
                canvas::pixels::PixelRect set;
                s.setDirtyCallback(
                    [&set](const canvas::pixels::PixelRect& area) { set = set.united(area); });
                call(s);
                for (int y = set.top; y < set.top + set.height; ++y) {
                    for (int x = set.left; x < set.left + set.width; ++x) {
                        if (s.pixel(x, y) == kBg) continue;
                        Reach centre;
                        centre.kind = Reach::Kind::Box;
                        centre.x1 = centre.x2 = (x + 0.5) / ratio;
                        centre.y1 = centre.y2 = (y + 0.5) / ratio;
                        ASSERT_TRUE(canvas::pixels::mayMeet(reach, centre))
                            << "call " << i << " at ratio " << ratio << ": pixel " << x << ", " << y
                            << " lies outside its reach";
                        ++checked;
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 500000);
}

TEST(PixelReach, CallsApartDoNotMeetAndCallsThatTouchDo) {
    using canvas::pixels::circleReach;
    using canvas::pixels::lineReach;
    using canvas::pixels::mayMeet;
    // A level segment 2 pixels wide, 15 twips a pixel: its band reaches 1.42 pixels from it.
    const Reach level = lineReach(0, 1500, 3000, 1500, 2);
    EXPECT_TRUE(mayMeet(level, lineReach(1500, 1530, 1500, 3000, 2)));
    EXPECT_FALSE(mayMeet(level, lineReach(1500, 1545, 1500, 3000, 2)));
    // A ring of radius 10 pixels around a point of the segment misses the segment only outside.
    EXPECT_TRUE(mayMeet(level, circleReach(1500, 1650, 150, 2)));
    EXPECT_FALSE(mayMeet(level, circleReach(1500, 1700, 150, 2)));
    // A small ring inside a large one's hole meets nothing of it.
    EXPECT_FALSE(mayMeet(circleReach(3000, 3000, 1500, 2), circleReach(3000, 3000, 300, 2)));
    EXPECT_TRUE(mayMeet(circleReach(3000, 3000, 1500, 2), circleReach(3000, 4200, 300, 2)));
}

TEST(ShapeRecord, AnErasedFigureGoesWithItsErasure) {
    Recorded r;
    r.draw({line(300, 300, 3000, 2000, canvas::kRed), circle(2000, 2000, 60, canvas::kBlue)});
    EXPECT_EQ(r.record->kept(), 2u);
    // The segment erased from its other end: the same shape.
    r.draw({circle(2000, 2000, 60, kBg), line(3000, 2000, 300, 300, kBg)});
    EXPECT_EQ(r.record->kept(), 0u);
    EXPECT_EQ(r.record->recorded(), 4u);
    r.expectExact();
}

TEST(ShapeRecord, AnErasureThatCutsAFigureStaysUntilTheFigureGoesToo) {
    Recorded r;
    const Call plane = line(300, 4000, 5000, 4000, canvas::kBlack);
    r.draw({plane, line(2000, 3000, 2000, 5000, canvas::kRed)});
    r.draw({line(2000, 3000, 2000, 5000, kBg)});
    EXPECT_EQ(r.record->kept(), 2u) << "the plane and the erasure that cut it";
    r.expectExact();
    r.draw({line(300, 4000, 5000, 4000, kBg)});
    EXPECT_EQ(r.record->kept(), 0u);
    r.expectExact();
}

TEST(ShapeRecord, AnErasureOfOverlappingPartsGoesOnceTheLastPartIsErased) {
    Recorded r;
    // An arrow: a shaft and a head that overlap, erased part by part.
    r.draw({line(1000, 1000, 1000, 3000, canvas::kGreen), circle(1000, 3000, 60, canvas::kGreen)});
    r.draw({line(1000, 1000, 1000, 3000, kBg)});
    EXPECT_EQ(r.record->kept(), 2u);
    r.draw({circle(1000, 3000, 60, kBg)});
    EXPECT_EQ(r.record->kept(), 0u);
    r.expectExact();
}

TEST(ShapeRecord, ARopeThatGrowsFromOneEndKeepsOnlyItsLongest) {
    Recorded r;
    for (float y = 1000; y < 3000; y += 37.3f) r.draw({line(3000, 900, 3000, y, canvas::kBlack)});
    EXPECT_EQ(r.record->kept(), 1u);
    r.expectExact();
    // A shorter one after it, or one from another end, or askew, covers nothing of it.
    r.draw({line(3000, 900, 3000, 2000, canvas::kRed), line(3000, 1000, 3000, 4000, canvas::kRed),
            line(3000, 900, 3010, 4000, canvas::kRed)});
    EXPECT_EQ(r.record->kept(), 4u);
    r.expectExact();
}

TEST(ShapeRecord, ARopeThatShortensKeepsOnlyTheErasuresThatStillCutSomething) {
    Recorded r;
    // A pulley's ring at the rope's fixed end, which every erasure of the rope cuts, and a mark
    // beside the rope's lower part, which only the longer erasures cut.
    r.draw({circle(3000, 600, 300, canvas::kBlack), circle(3030, 2500, 30, canvas::kBlue)});
    float end = 3000;
    r.draw({line(3000, 900, 3000, end, canvas::kBlack)});
    std::vector<std::size_t> kept;
    for (int tick = 0; tick < 60; ++tick) {
        const float shorter = end - 31.7f;
        r.draw({line(3000, 900, 3000, end, kBg), line(3000, 900, 3000, shorter, canvas::kBlack)});
        end = shorter;
        kept.push_back(r.record->kept());
    }
    // Once past the mark the ring, the mark, the rope, the latest erasure and those that
    // ended within the mark's reach stay, however long the rope keeps shortening.
    EXPECT_LE(kept[30], 10u);
    EXPECT_EQ(kept[59], kept[30]);
    r.expectExact();
    // Askew, from another end or with another pen, an erasure is of no run of the rope's.
    r.draw({line(3000, 900, 3010, 2000, kBg), line(3000, 1000, 3000, 1500, kBg),
            line(3000, 900, 3000, 1500, kBg, 3)});
    r.expectExact();
}

TEST(ShapeRecord, WhatAFilledRectangleCoversIsForgotten) {
    Recorded r;
    // Marks in a strip from 16 to 24 pixels across, wiped; one reaching past the strip stays.
    for (float y = 300; y < 5000; y += 250) r.draw({circle(300, y, 30, canvas::kBlue)});
    r.draw({circle(340, 2600, 30, canvas::kBlue)});
    r.draw({fill(240, 200, 360, 5500, kBg)});
    EXPECT_EQ(r.record->kept(), 2u) << "the mark past the strip and the wipe that cut it";
    r.expectExact();
}

// A long mix of drawings, drawings again and erasures of what was drawn, many of them crossing,
// and ropes: what is kept replays exactly.
TEST(ShapeRecord, AReplayEqualsAllTheCallsAtEveryRatio) {
    Recorded r;
    std::mt19937 random(11);
    auto in = [&random](int from, int to) {
        return static_cast<float>(std::uniform_int_distribution<int>(from, to)(random)) + 0.37f;
    };
    // Shapes drawn so far, each to be drawn in any colour.
    std::vector<std::function<Call(Rgb)>> shapes;
    for (int i = 0; i < 600; ++i) {
        const float x = in(0, 5900), y = in(0, 5900), x2 = in(0, 5900), y2 = in(0, 5900);
        const float size = in(10, 400);
        switch (i % 6) {
            case 0:
                shapes.push_back([=](Rgb c) { return line(x, y, x2, y2, c); });
                break;
            case 1:
                shapes.push_back([=](Rgb c) { return circle(x, y, size, c); });
                break;
            case 2:
                shapes.push_back([=](Rgb c) { return fill(x, y, x + size, y + size, c); });
                break;
            case 3:
                shapes.push_back([=](Rgb c) { return line(3000, 600, 3000, y, c); });
                break;
            default:
                break;
        }
        if (i % 6 < 4) {
            r.draw({shapes.back()(i % 2 ? canvas::kRed : canvas::kBlue)});
        } else {
            // An earlier shape erased, or drawn again in another colour.
            const auto& earlier = shapes[static_cast<std::size_t>(in(0, 1000)) % shapes.size()];
            r.draw({earlier(i % 6 == 4 ? kBg : canvas::kGreen)});
        }
    }
    EXPECT_LT(r.record->kept(), r.record->recorded());
    r.expectExact();
}

TEST(ShapeRecord, AFillForgetsOnlyWhatLiesHalfAPixelInsideItsEdges) {
    // Strokes of a pen of 1 (a reach of half a pen times the square root of two either side)
    // inside a wipe from 20 to 30 pixels each way, their reach a tenth of a pixel to half a pixel
    // past its edges: at some ratio each sets a pixel the wipe leaves, and stays.
    const float px = canvas::kTwipsPerPixel;
    const float reach = 0.5f * std::numbers::sqrt2_v<float>;
    for (const float past : {0.1f, 0.25f, 0.4f, 0.5f}) {
        SCOPED_TRACE(past);
        Recorded r;
        const float low = (20 - past + reach) * px, high = (30 + past - reach) * px;
        r.draw({line(low, 22 * px, low, 28 * px, canvas::kBlue, 1),
                line(high, 22 * px, high, 28 * px, canvas::kBlue, 1),
                line(22 * px, low, 28 * px, low, canvas::kBlue, 1),
                line(22 * px, high, 28 * px, high, canvas::kBlue, 1)});
        r.draw({fill(20 * px, 20 * px, 30 * px, 30 * px, kBg)});
        EXPECT_EQ(r.record->kept(), 5u);
        r.expectExact();
    }
}

TEST(ShapeRecord, TextsAtOnePlaceWithOtherWordsAreOtherShapes) {
    Recorded r;
    const auto text = [](const char* words, Rgb colour) -> Call {
        return [=](Surface& s) { s.text(600, 600, words, colour, 9.75); };
    };
    // The second text does not cover the first's "W", and its erasure leaves it.
    r.draw({text("Wal", canvas::kBlack), text("la", canvas::kRed)});
    EXPECT_EQ(r.record->kept(), 2u);
    r.expectExact();
    r.draw({text("la", kBg)});
    r.expectExact();
    r.draw({text("Wal", kBg)});
    EXPECT_EQ(r.record->kept(), 0u);
    r.expectExact();
}

}  // namespace
