// SPDX-License-Identifier: GPL-3.0-or-later
// The retained picture after runs, stops and returns: erasing by overdrawing must leave exactly
// what a screen that only ever saw scroll changes shows.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "atwood/atwood_screen.h"
#include "atwood/tests/atwood_histories.h"
#include "tests/support/driving.h"
#include "tests/support/picture_testing.h"
#include "tests/support/recording_surface.h"

namespace {

using atwood::AtwoodScreen;
using atwood_testing::kHistories;
using atwood_testing::kScreenName;
using testing_support::differingPixels;
using testing_support::pixelsOf;
using testing_support::saveForInspection;

// A loaded screen with the program's retained image behind its picture.
using Shown = testing_support::ImageScreen<AtwoodScreen>;

// The picture's width and height, twips.
constexpr double W = 5535;
constexpr double H = 6855;

// A freshly loaded screen brought to the bar positions by scroll changes alone, each bar moved.
std::unique_ptr<Shown> freshAt(double dpr, int bar1, int bar2) {
    auto s = std::make_unique<Shown>(dpr);
    testing_support::bringBarsTo(s->screen(), {bar1, bar2});
    return s;
}

// The band above the marker strips: the title, the pulley and the top of the strings.
QImage topBand(const Shown& s) {
    const QImage& p = s.picture();
    const int rows = static_cast<int>(0.2 * H / 15 * p.devicePixelRatio()) - 1;
    return p.copy(0, 0, p.width(), rows);
}

class AtwoodPicture : public ::testing::TestWithParam<testing_support::HistoryCase> {};

TEST_P(AtwoodPicture, OneMoreScrollChangeLeavesThePictureOfAFreshScreen) {
    const testing_support::History& history = *GetParam().history;
    const double dpr = GetParam().ratio;
    Shown s(dpr);
    const QImage loadedTop = topBand(s);
    for (size_t i = 0; i + 1 < history.steps.size(); ++i) {
        testing_support::apply(s.screen(), history.steps[i]);
        ASSERT_EQ(differingPixels(topBand(s), loadedTop), 0)
            << "title or pulley touched at step " << i << " "
            << saveForInspection(s.picture(), std::string("atwood_top_") + history.name);
    }
    ASSERT_TRUE(s.screen().mass1Bar.Enabled());
    saveForInspection(s.picture(), std::string("atwood_before_") + history.name);
    testing_support::apply(s.screen(), history.steps.back());
    const auto fresh = freshAt(dpr, s.screen().mass1Bar.Value(), s.screen().mass2Bar.Value());
    EXPECT_EQ(differingPixels(s.picture(), fresh->picture()), 0)
        << saveForInspection(s.picture(), std::string("atwood_after_") + history.name) << " vs "
        << saveForInspection(fresh->picture(), std::string("atwood_fresh_") + history.name);
    EXPECT_EQ(differingPixels(topBand(s), loadedTop), 0);
}

INSTANTIATE_TEST_SUITE_P(Sequences, AtwoodPicture,
                         ::testing::ValuesIn(testing_support::historyCases(kScreenName,
                                                                           kHistories)),
                         testing_support::historyCaseName);

// Pixels of a colour in a square of the given half side around a point, twips.
long pixelsNear(const Shown& s, double x, double y, double halfTwips, canvas::Rgb colour) {
    const double k = s.picture().devicePixelRatio() / 15;
    const QRect box(static_cast<int>((x - halfTwips) * k), static_cast<int>((y - halfTwips) * k),
                    static_cast<int>(2 * halfTwips * k), static_cast<int>(2 * halfTwips * k));
    return pixelsOf(s.picture().copy(box), colour);
}

TEST(AtwoodPictureRings, RingsOfZeroForcesEraseCompletely) {
    Shown s(1.0);
    s.screen().mass1Bar.userSetValue(1);
    // Block 1 is a flat line: its weight ring and the green tension ring over it share a centre.
    const double x1 = 0.35 * W;
    const double y1 = 0.6 * H;
    const double x2 = 0.65 * W;
    EXPECT_GT(pixelsNear(s, x1, y1, 60, canvas::kGreen), 0);
    EXPECT_GT(pixelsNear(s, x2, s.screen().state().scene.block2.centreY(), 60, canvas::kGreen), 0);
    saveForInspection(s.picture(), "atwood_zero_mass_rings");
    s.screen().mass2Bar.userSetValue(1);
    saveForInspection(s.picture(), "atwood_both_massless");
    s.screen().mass2Bar.userSetValue(31);
    // During a run the weight goes over the tension: the red ring rises with the flat block.
    s.screen().startButton.click();
    for (int i = 0; i < 30; ++i) s.screen().timer.fire();
    const double risen = s.screen().state().scene.block1.centreY();
    EXPECT_LT(risen, y1 - 200);
    EXPECT_GT(pixelsNear(s, x1, risen, 45, canvas::kRed), 0);
    saveForInspection(s.picture(), "atwood_zero_mass_rising");
    s.screen().stopButton.click();
    s.screen().mass1Bar.userSetValue(2);
    EXPECT_EQ(pixelsNear(s, x1, risen, 45, canvas::kRed), 0);
    const auto fresh = freshAt(1.0, 2, 31);
    EXPECT_EQ(differingPixels(s.picture(), fresh->picture()), 0)
        << saveForInspection(s.picture(), "atwood_rings_left");
}

TEST(AtwoodPictureRings, TheLastRingOfTheOneAgainstTwentyFiveRunIsLowestAndWiped) {
    Shown s(1.0);
    s.screen().mass1Bar.userSetValue(2);
    s.screen().mass2Bar.userSetValue(26);
    s.calls().clear();
    s.screen().startButton.click();
    testing_support::runToEnd(s.screen().timer);
    std::vector<testing_support::DrawCall> rings;
    for (const testing_support::DrawCall& c : s.calls().calls()) {
        if (c.kind == testing_support::DrawCall::Kind::Circle && c.colour == canvas::kBlue) {
            rings.push_back(c);
        }
    }
    ASSERT_EQ(rings.size(), 10u);
    const float lowest = rings.back().cy;
    for (const testing_support::DrawCall& r : rings) EXPECT_LE(r.cy, lowest);
    EXPECT_GT(lowest, 0.95 * H) << "below the old strip ends";
    EXPECT_EQ(rings.back().cx, static_cast<float>(0.75 * W));
    EXPECT_GT(pixelsNear(s, 0.75 * W, lowest, 45, canvas::kBlue), 0);
    saveForInspection(s.picture(), "atwood_run_1_25");

    s.screen().mass1Bar.userSetValue(3);
    EXPECT_EQ(pixelsNear(s, 0.75 * W, lowest, 45, canvas::kBlue), 0);
    const auto fresh = freshAt(1.0, 3, 26);
    EXPECT_EQ(differingPixels(s.picture(), fresh->picture()), 0)
        << saveForInspection(s.picture(), "atwood_run_1_25_wiped");
}

TEST(AtwoodPictureLoad, ChangingAMassAndBackRestoresTheLoadedPicture) {
    // The load's heads must be erased in the form they were drawn, arcs for all four.
    for (canvas::HScrollBar AtwoodScreen::*bar :
         {&AtwoodScreen::mass1Bar, &AtwoodScreen::mass2Bar}) {
        Shown s(1.0);
        const QImage loaded = s.picture();
        saveForInspection(loaded, "atwood_loaded");
        (s.screen().*bar).userSetValue(52);
        EXPECT_GT(differingPixels(s.picture(), loaded), 0);
        (s.screen().*bar).userSetValue(51);
        EXPECT_EQ(differingPixels(s.picture(), loaded), 0)
            << saveForInspection(s.picture(), "atwood_changed_back");
    }
}

}  // namespace
