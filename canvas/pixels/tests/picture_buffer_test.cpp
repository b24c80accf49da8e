// SPDX-License-Identifier: GPL-3.0-or-later
// The rectangles the picture's buffer hands to its binding after an event: each touched area once,
// overlapping ones joined, and more than eight separate ones sent as their bounding box.
#include <gtest/gtest.h>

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

TEST(PictureBuffer, NineSeparateAreasOfOneEventAreSentAsTheirBoundingBox) {
    canvas::pixels::PictureBuffer buffer(kInterior, 1.0, canvas::kBackground);
    drawSquares(buffer, 9);
    const std::vector<Sent> sent = sentBy(buffer);
    ASSERT_EQ(sent.size(), 1u);
    const PixelRect expected{10, 10, 20 * 8 + 4, 4};
    EXPECT_EQ(sent.front().area, expected);
    // The rows as the buffer holds them: blue squares on the background between them.
    const auto& rgba = sent.front().rgba;
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(4 * expected.width * expected.height));
    for (int x = 0; x < expected.width; ++x) {
        const bool inSquare = x % 20 < 4;
        const std::uint8_t* p = &rgba[static_cast<std::size_t>(4 * x)];
        EXPECT_EQ(p[0], inSquare ? 0 : canvas::kBackground.r) << x;
        EXPECT_EQ(p[2], inSquare ? 255 : canvas::kBackground.b) << x;
    }
}

TEST(PictureBuffer, OverlappingAreasAreJoinedAndMarkAllSendsEverything) {
    canvas::pixels::PictureBuffer buffer(kInterior, 1.0, canvas::kBackground);
    const float pixel = canvas::kTwipsPerPixel;
    buffer.fillRect(10 * pixel, 10 * pixel, 20 * pixel, 20 * pixel, canvas::kRed);
    buffer.fillRect(15 * pixel, 15 * pixel, 30 * pixel, 25 * pixel, canvas::kGreen);
    const std::vector<Sent> joined = sentBy(buffer);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined.front().area, (PixelRect{10, 10, 20, 15}));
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
