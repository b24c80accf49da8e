// SPDX-License-Identifier: GPL-3.0-or-later
// The rectangles the picture's buffer hands to its binding after an event: each touched area once,
// one inside or mostly over another joined with it, and of more than eight separate ones the two
// whose joining takes in the fewest untouched pixels joined.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "canvas/pixels/picture_buffer.h"
#include "canvas/units.h"

namespace {

using canvas::pixels::PixelRect;

struct Sent {
    PixelRect area;
    std::vector<std::uint8_t> rgba;
};

// Each area handed over with its rows as a binding copies them from the buffer.
std::vector<Sent> sentBy(canvas::pixels::PictureBuffer& buffer) {
    std::vector<Sent> sent;
    const std::uint8_t* rgba = buffer.pixels().rgba();
    const std::size_t rowBytes = 4 * static_cast<std::size_t>(buffer.width());
    buffer.takeDirtyAreas([&](const PixelRect& r) {
        std::vector<std::uint8_t> rows;
        for (int y = r.top; y < r.top + r.height; ++y) {
            const std::uint8_t* from = rgba + static_cast<std::size_t>(y) * rowBytes + 4 * r.left;
            rows.insert(rows.end(), from, from + 4 * r.width);
        }
        sent.push_back({r, std::move(rows)});
    });
    return sent;
}

// `count` blue squares of 4 device pixels, 20 pixels apart along a row: separate areas.
void drawSquares(canvas::pixels::PictureBuffer& buffer, int count) {
    const float pixel = canvas::kTwipsPerPixel;
    for (int i = 0; i < count; ++i) {
        const float left = (10 + 20 * i) * pixel;
        buffer.fillRect(left, 10 * pixel, left + 4 * pixel, 14 * pixel, canvas::kBlue);
    }
}

constexpr canvas::DipSize kInterior{396, 396};

TEST(PictureBuffer, EightSeparateAreasOfOneEventAreSentApart) {
    canvas::pixels::PictureBuffer buffer(kInterior, 1.0, canvas::kBackground);
    drawSquares(buffer, 8);
    const std::vector<Sent> sent = sentBy(buffer);
    ASSERT_EQ(sent.size(), 8u);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].area, (PixelRect{10 + 20 * static_cast<int>(i), 10, 4, 4})) << i;
    }
    EXPECT_TRUE(sentBy(buffer).empty()) << "each area is sent once";
}

TEST(PictureBuffer, OfNineSeparateAreasOfOneEventTheNearestTwoAreJoined) {
    canvas::pixels::PictureBuffer buffer(kInterior, 1.0, canvas::kBackground);
    drawSquares(buffer, 8);
    // A ninth square close to the third one: those two are joined, the others sent apart.
    const float pixel = canvas::kTwipsPerPixel;
    buffer.fillRect(56 * pixel, 10 * pixel, 60 * pixel, 14 * pixel, canvas::kBlue);
    const std::vector<Sent> sent = sentBy(buffer);
    ASSERT_EQ(sent.size(), 8u);
    const PixelRect joined{50, 10, 10, 4};
    std::size_t found = sent.size();
    for (std::size_t i = 0; i < sent.size(); ++i) {
        if (sent[i].area == joined) found = i;
    }
    ASSERT_LT(found, sent.size());
    // The rows as the buffer holds them: both squares and the background between them.
    const auto& rgba = sent[found].rgba;
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(4 * joined.width * joined.height));
    for (int x = 0; x < joined.width; ++x) {
        const bool inSquare = x < 4 || x >= 6;
        const std::uint8_t* p = &rgba[static_cast<std::size_t>(4 * x)];
        EXPECT_EQ(p[0], inSquare ? 0 : canvas::kBackground.r) << x;
        EXPECT_EQ(p[2], inSquare ? 255 : canvas::kBackground.b) << x;
    }
    for (int i = 0; i < 8; ++i) {
        if (i == 2) continue;
        const PixelRect square{10 + 20 * i, 10, 4, 4};
        EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                                [&](const Sent& s) { return s.area == square; }),
                  1)
            << i;
    }
}

// Joining takes in no pixel the two did not already cover between them; areas that overlap
// less stay apart, their common pixels sent twice.
TEST(PictureBuffer, AreasJoinWhenTheirUnionIsNoLargerAndMarkAllSendsEverything) {
    canvas::pixels::PictureBuffer buffer(kInterior, 1.0, canvas::kBackground);
    const float pixel = canvas::kTwipsPerPixel;
    buffer.fillRect(10 * pixel, 10 * pixel, 20 * pixel, 20 * pixel, canvas::kRed);
    buffer.fillRect(12 * pixel, 12 * pixel, 18 * pixel, 18 * pixel, canvas::kGreen);
    buffer.fillRect(20 * pixel, 10 * pixel, 30 * pixel, 20 * pixel, canvas::kBlue);
    const std::vector<Sent> joined = sentBy(buffer);
    ASSERT_EQ(joined.size(), 1u) << "one inside, one alongside";
    EXPECT_EQ(joined.front().area, (PixelRect{10, 10, 20, 10}));
    // A slanted line's bands and a block it crosses.
    buffer.fillRect(10 * pixel, 10 * pixel, 20 * pixel, 20 * pixel, canvas::kRed);
    buffer.fillRect(15 * pixel, 15 * pixel, 30 * pixel, 25 * pixel, canvas::kGreen);
    const std::vector<Sent> apart = sentBy(buffer);
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_EQ(apart[0].area, (PixelRect{10, 10, 10, 10}));
    EXPECT_EQ(apart[1].area, (PixelRect{15, 15, 15, 10}));
    buffer.markAll();
    const std::vector<Sent> all = sentBy(buffer);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front().area, (PixelRect{0, 0, buffer.width(), buffer.height()}));
}

}  // namespace

namespace {

// The desktop copies once an event is done: it hears of the first rectangle of each event only,
// and, taking the rectangles in place, finds the buffer's own pixels there.
TEST(PictureBuffer, TellsOfTheFirstRectangleWaitingAndHandsTheAreasInPlace) {
    canvas::pixels::PictureBuffer buffer(kInterior, 1.0, canvas::kBackground);
    int told = 0;
    buffer.setWaitingCallback([&] { ++told; });
    drawSquares(buffer, 3);
    EXPECT_EQ(told, 1);
    std::vector<PixelRect> areas;
    buffer.takeDirtyAreas([&](const PixelRect& r) { areas.push_back(r); });
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_EQ(areas[1], (PixelRect{30, 10, 4, 4}));
    EXPECT_EQ(buffer.pixels().pixel(30, 10), canvas::kBlue);
    EXPECT_TRUE(sentBy(buffer).empty()) << "taken once";
    drawSquares(buffer, 1);
    EXPECT_EQ(told, 2) << "a new event's first rectangle";
    buffer.redrawAt(2.0);
    EXPECT_EQ(told, 2) << "the redraw's whole picture joins the waiting rectangle";
    const std::vector<Sent> sent = sentBy(buffer);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().area, (PixelRect{0, 0, 792, 792}));
}

}  // namespace
