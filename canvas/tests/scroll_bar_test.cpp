// SPDX-License-Identifier: GPL-3.0-or-later
// The scroll bar's rules (canvas/scroll_bar.h) on the bars of the screens: 81 and 89 pixels wide
// and 25 high, 73 wide and 17 high.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "canvas/scroll_bar.h"

namespace {

using canvas::BarLayout;
using canvas::BarPart;
using canvas::BarPress;
using canvas::BarStep;

// The angle bar of the inclined plane at `value`.
BarLayout angleBar(int value) {
    return canvas::layOutBar(81, 25, 0, 90, 5, value);
}

TEST(BarLayout, ArrowsTrackAndThumbOfTheScreensBars) {
    struct Case {
        int width, height, min, max, large, value;
        int arrow, track, thumb, travel, thumbLeft;
    };
    for (const Case& c : {
             // The angle bar: the value's share of 27 pixels of travel, 13.5 rounded up.
             Case{81, 25, 0, 90, 5, 45, 14, 53, 26, 27, 28},
             Case{81, 25, 0, 90, 5, 90, 14, 53, 26, 27, 41},
             // The inclined plane's friction bar, and the mass bars of two screens.
             Case{81, 25, 0, 1000, 50, 0, 14, 53, 26, 27, 14},
             Case{89, 25, 1, 101, 5, 51, 14, 61, 26, 35, 32},
             Case{73, 17, 1, 101, 5, 101, 14, 45, 26, 19, 33},
             // A large change worth more than the smallest thumb: 53 x 10 / 20 = 26.5, rounded up.
             Case{81, 25, 0, 10, 10, 0, 14, 53, 27, 26, 14},
             // No range: the thumb fills the track.
             Case{81, 25, 5, 5, 1, 5, 14, 53, 53, 0, 14},
             // Narrower than two arrows and a thumb.
             Case{40, 17, 0, 90, 5, 90, 14, 12, 12, 0, 14},
             Case{20, 17, 0, 90, 5, 0, 10, 0, 0, 0, 10},
         }) {
        SCOPED_TRACE(testing::Message()
                     << c.width << " wide, " << c.min << ".." << c.max << " at " << c.value);
        const BarLayout bar = canvas::layOutBar(c.width, c.height, c.min, c.max, c.large, c.value);
        EXPECT_EQ(bar.arrow, c.arrow);
        EXPECT_EQ(bar.track, c.track);
        EXPECT_EQ(bar.thumb, c.thumb);
        EXPECT_EQ(bar.travel, c.travel);
        EXPECT_EQ(bar.thumbLeft, c.thumbLeft);
    }
}

TEST(BarLayout, EachPixelBelongsToOnePartFromLeftToRight) {
    const BarLayout bar = angleBar(45);  // thumb over 28..53
    struct Case {
        int x, y;
        BarPart part;
    };
    for (const Case& c : {Case{0, 0, BarPart::LeftArrow}, Case{13, 24, BarPart::LeftArrow},
                          Case{14, 12, BarPart::LeftTrack}, Case{27, 12, BarPart::LeftTrack},
                          Case{28, 12, BarPart::Thumb}, Case{53, 12, BarPart::Thumb},
                          Case{54, 12, BarPart::RightTrack}, Case{66, 12, BarPart::RightTrack},
                          Case{67, 12, BarPart::RightArrow}, Case{80, 12, BarPart::RightArrow},
                          Case{81, 12, BarPart::None}, Case{-1, 12, BarPart::None},
                          Case{40, 25, BarPart::None}, Case{40, -1, BarPart::None}}) {
        EXPECT_EQ(canvas::barPartAt(bar, c.x, c.y), c.part) << c.x << "," << c.y;
    }
}

TEST(BarDrag, EachPixelOfADragGivesTheNearestValue) {
    // 90 values over 27 pixels: 3 1/3 values a pixel, so a drag rounds where flooring would not
    // (2 px: 6.67, 5 px: 16.67, 20 px: 66.67).
    struct Case {
        int from, distance, value, thumbLeft;
    };
    for (const Case& c :
         {Case{0, 1, 3, 15}, Case{0, 2, 7, 16}, Case{0, 3, 10, 17}, Case{0, 4, 13, 18},
          Case{0, 5, 17, 19}, Case{0, 6, 20, 20}, Case{0, 20, 67, 34}, Case{45, -1, 42, 27},
          Case{45, -2, 38, 26}, Case{45, -5, 28, 23}}) {
        SCOPED_TRACE(testing::Message() << c.distance << " px from " << c.from);
        const BarLayout bar = angleBar(c.from);
        EXPECT_EQ(canvas::valueAfterDrag(bar, c.distance), c.value);
        EXPECT_EQ(canvas::draggedThumbLeft(bar, c.distance), c.thumbLeft);
    }
}

TEST(BarDrag, NoDistanceKeepsTheValueAndTheEndsGiveMinAndMax) {
    // 11 lies between the pixels of 10 and 13: a press and release leaves it.
    for (int value : {0, 11, 44, 90}) {
        EXPECT_EQ(canvas::valueAfterDrag(angleBar(value), 0), value);
    }
    EXPECT_EQ(canvas::valueAfterDrag(angleBar(11), -4), 0);
    EXPECT_EQ(canvas::draggedThumbLeft(angleBar(11), -40), 14);
    EXPECT_EQ(canvas::valueAfterDrag(angleBar(11), 25), 90);
    EXPECT_EQ(canvas::draggedThumbLeft(angleBar(11), 400), 41);
    // The mass bar of the Atwood machine: 100 values over 19 pixels, from 1 to 101.
    const BarLayout mass = canvas::layOutBar(73, 17, 1, 101, 5, 51);
    EXPECT_EQ(canvas::valueAfterDrag(mass, 1), 56);
    EXPECT_EQ(canvas::valueAfterDrag(mass, 2), 62);
    EXPECT_EQ(canvas::valueAfterDrag(mass, -10), 1);
    // A thumb that fills its track does not move.
    const BarLayout full = canvas::layOutBar(40, 17, 0, 90, 5, 30);
    EXPECT_EQ(canvas::valueAfterDrag(full, 5), 30);
}

constexpr BarStep kSmallLeft{BarStep::Size::Small, -1};
constexpr BarStep kSmallRight{BarStep::Size::Small, +1};
constexpr BarStep kLargeRight{BarStep::Size::Large, +1};
constexpr BarStep kNone{};

TEST(BarPress, AHeldArrowRepeatsOnlyWhileThePointerIsOverIt) {
    const BarLayout bar = angleBar(45);
    BarPress press;
    EXPECT_EQ(press.press(bar, 75, 12), kSmallRight);
    EXPECT_EQ(press.repeat(bar), kSmallRight);
    // Off the bar, then onto the track beside the arrow: no repeat.
    press.moveTo(75, 40);
    EXPECT_EQ(press.repeat(bar), kNone);
    press.moveTo(60, 12);
    EXPECT_EQ(press.repeat(bar), kNone);
    // Back over it: the repeats resume.
    press.moveTo(70, 3);
    EXPECT_EQ(press.repeat(bar), kSmallRight);
    EXPECT_EQ(press.release(), std::nullopt);
    EXPECT_EQ(press.repeat(bar), kNone);

    EXPECT_EQ(press.press(bar, 2, 2), kSmallLeft);
    EXPECT_EQ(press.repeat(bar), kSmallLeft);
    press.cancel();
    EXPECT_EQ(press.repeat(bar), kNone);
}

// Holds the right track at `x` on the angle bar from 0 until the repeats stop (at most 100);
// returns the values the steps gave.
std::vector<int> holdTrack(int x, int y) {
    canvas::HScrollBar model("HScroll1");
    model.configure(0, 90, 1, 5, 0);
    std::vector<int> values;
    model.onChange = [&] { values.push_back(model.Value()); };
    BarPress press;
    canvas::takeStep(model, press.press(canvas::layOutBar(model, 81, 25), x, y));
    for (int i = 0; i < 100; ++i) {
        const BarStep step = press.repeat(canvas::layOutBar(model, 81, 25));
        if (step == kNone) break;
        canvas::takeStep(model, step);
    }
    return values;
}

TEST(BarPress, AHeldTrackPagesUntilTheThumbReachesThePointer) {
    // At 65 the thumb covers 34..59, left of the pointer at 60; at 70 it covers 35..60.
    EXPECT_EQ(holdTrack(60, 12),
              (std::vector<int>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70}));
    // Beside the right arrow the thumb reaches the pointer only at the end.
    EXPECT_EQ(holdTrack(66, 12).back(), 90);
}

TEST(BarPress, AHeldTrackResumesOnlyOnItsOwnSideOfTheThumb) {
    BarLayout bar = angleBar(0);  // thumb over 14..39
    BarPress press;
    EXPECT_EQ(press.press(bar, 50, 12), kLargeRight);
    press.moveTo(20, 12);  // now over the thumb
    EXPECT_EQ(press.repeat(bar), kNone);
    bar = angleBar(40);  // thumb over 26..51: the pointer is left of it
    EXPECT_EQ(press.repeat(bar), kNone);
    press.moveTo(60, 12);
    EXPECT_EQ(press.repeat(bar), kLargeRight);
}

TEST(BarPress, TheThumbFollowsThePointerAndSetsTheValueOnRelease) {
    BarPress press;
    EXPECT_EQ(press.press(angleBar(0), 20, 12), kNone);
    EXPECT_TRUE(press.dragging());
    // The thumb follows wherever the pointer goes, on the bar or off it.
    press.moveTo(30, 60);
    EXPECT_EQ(press.dragThumbLeft(), 24);
    EXPECT_EQ(press.repeat(angleBar(0)), kNone);
    press.moveTo(40, -30);
    EXPECT_EQ(press.dragThumbLeft(), 34);
    EXPECT_EQ(press.release(), 67);
    EXPECT_FALSE(press.dragging());
    // A cancelled drag sets nothing.
    press.press(angleBar(0), 20, 12);
    press.moveTo(40, 12);
    press.cancel();
    EXPECT_EQ(press.release(), std::nullopt);
}

TEST(WheelTurns, ANotchIsOneStepAndFinerTurnsAddUpToWholeNotches) {
    using canvas::WheelUnit;
    struct Turn {
        double amount;
        WheelUnit unit;
        int notches;
    };
    canvas::WheelTurns wheel;
    for (const Turn& t : {
             // Qt's eighths of a degree, 120 to every wheel's notch, only add up.
             Turn{120, WheelUnit::Eighths, 1},
             Turn{-240, WheelUnit::Eighths, -2},
             // A fine wheel or a touchpad: 40 eighths at a time.
             Turn{40, WheelUnit::Eighths, 0},
             Turn{40, WheelUnit::Eighths, 0},
             Turn{40, WheelUnit::Eighths, 1},
             // A real wheel's notch in pixels, as the engines and their zooms send it, is one
             // notch whatever its size, down to the least.
             Turn{86, WheelUnit::Pixels, 1},
             Turn{-86, WheelUnit::Pixels, -1},
             Turn{100, WheelUnit::Pixels, 1},
             Turn{120, WheelUnit::Pixels, 1},
             Turn{53.333333333333336, WheelUnit::Pixels, 1},
             Turn{250, WheelUnit::Pixels, 1},
             Turn{-400, WheelUnit::Pixels, -1},
             Turn{32, WheelUnit::Pixels, 1},
             // A touchpad's finer pixels add up to a hundred; what is left waits, whichever way
             // it turns.
             Turn{31.5, WheelUnit::Pixels, 0},
             Turn{30, WheelUnit::Pixels, 0},
             Turn{30, WheelUnit::Pixels, 0},
             Turn{8.5, WheelUnit::Pixels, 1},
             Turn{-20, WheelUnit::Pixels, 0},
             Turn{-30, WheelUnit::Pixels, 0},
             Turn{-30, WheelUnit::Pixels, 0},
             Turn{-20, WheelUnit::Pixels, -1},
             Turn{0.5, WheelUnit::Pixels, 0},
             Turn{10, WheelUnit::Pixels, 0},
             // A notch among them is one step and forgets what they had gathered.
             Turn{86, WheelUnit::Pixels, 1},
             Turn{20, WheelUnit::Pixels, 0},
             Turn{30, WheelUnit::Pixels, 0},
             Turn{30, WheelUnit::Pixels, 0},
             Turn{20, WheelUnit::Pixels, 1},
             // Lines: a notch is whatever the system gives, one line or more; finer lines add
             // up to three.
             Turn{3, WheelUnit::Lines, 1},
             Turn{-3, WheelUnit::Lines, -1},
             Turn{1, WheelUnit::Lines, 1},
             Turn{6, WheelUnit::Lines, 1},
             Turn{0.75, WheelUnit::Lines, 0},
             Turn{0.75, WheelUnit::Lines, 0},
             Turn{0.75, WheelUnit::Lines, 0},
             Turn{0.75, WheelUnit::Lines, 1},
             // Pages: one notch each.
             Turn{1, WheelUnit::Pages, 1},
             Turn{-1, WheelUnit::Pages, -1},
             Turn{3, WheelUnit::Pages, 1},
             // Nonsense turns nothing; a huge turn is bounded.
             Turn{std::numeric_limits<double>::quiet_NaN(), WheelUnit::Pixels, 0},
             Turn{std::numeric_limits<double>::infinity(), WheelUnit::Lines, 0},
             Turn{1e300, WheelUnit::Eighths, 65536},
         }) {
        EXPECT_EQ(wheel.turn(t.amount, t.unit), t.notches)
            << t.amount << " in unit " << static_cast<int>(t.unit);
    }
}

}  // namespace
