// SPDX-License-Identifier: GPL-3.0-or-later
// The retained picture after runs, stops and returns: erasing by overdrawing must leave exactly
// what a screen that only ever saw scroll changes shows.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "atwood/atwood_screen.h"
#include "tests/support/driving.h"
#include "tests/support/picture_testing.h"
#include "tests/support/recording_surface.h"
#include "tests/support/tee_surface.h"

namespace {

using atwood::AtwoodScreen;
using testing_support::attachImage;
using testing_support::differingPixels;
using testing_support::pixelsOf;
using testing_support::saveForInspection;

using testing_support::TeeSurface;

// A loaded screen with the program's retained image behind its picture.
struct Shown {
    explicit Shown(double dpr) {
        image = attachImage(screen.picture, dpr);
        tee = std::make_unique<TeeSurface>(*image, calls);
        screen.picture.setSurface(tee.get());
        screen.setNavigator(&navigator);
        screen.raiseLoad();
    }
    const QImage& picture() const { return image->image(); }
    double W() const { return screen.picture.Width(); }
    double H() const { return screen.picture.Height(); }

    AtwoodScreen screen;
    std::unique_ptr<canvas::qt::ImageSurface> image;
    testing_support::RecordingSurface calls;
    std::unique_ptr<TeeSurface> tee;
    testing_support::NavigatorStub navigator;
};

// A freshly loaded screen brought to the bar positions by scroll changes alone, each bar moved.
std::unique_ptr<Shown> freshAt(double dpr, int bar1, int bar2) {
    auto s = std::make_unique<Shown>(dpr);
    if (bar1 == 51) s->screen.mass1Bar.userSetValue(52);
    s->screen.mass1Bar.userSetValue(bar1);
    if (bar2 == 51) s->screen.mass2Bar.userSetValue(52);
    s->screen.mass2Bar.userSetValue(bar2);
    return s;
}

// The band above the marker strips: the title, the pulley and the top of the strings.
QImage topBand(const Shown& s) {
    const QImage& p = s.picture();
    const int rows = static_cast<int>(0.2 * s.H() / 15 * p.devicePixelRatio()) - 1;
    return p.copy(0, 0, p.width(), rows);
}

enum class Op { Bar1, Bar2, Start, Ticks, ToEnd, Stop, Return };
struct Step {
    Op op;
    int value = 0;
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
    // The last scroll change: bar 1 or 2 to a position.
    int finalBar;
    int finalValue;
};

void apply(Shown& s, const Step& step) {
    switch (step.op) {
        case Op::Bar1:
            s.screen.mass1Bar.userSetValue(step.value);
            break;
        case Op::Bar2:
            s.screen.mass2Bar.userSetValue(step.value);
            break;
        case Op::Start:
            s.screen.startButton.click();
            break;
        case Op::Ticks:
            for (int i = 0; i < step.value; ++i) s.screen.timer.fire();
            break;
        case Op::ToEnd:
            testing_support::runToEnd(s.screen.timer);
            break;
        case Op::Stop:
            s.screen.stopButton.click();
            break;
        case Op::Return:
            s.screen.backButton.click();
            break;
    }
}

const std::vector<Sequence>& sequences() {
    static const std::vector<Sequence> all{
        {"RunToTheEnd", {{Op::Bar1, 61}, {Op::Bar2, 41}, {Op::Start}, {Op::ToEnd}}, 2, 45},
        {"StopMidRun", {{Op::Bar2, 71}, {Op::Start}, {Op::Ticks, 37}, {Op::Stop}}, 1, 30},
        {"ChangeAfterARedrawingStart",
         {{Op::Bar1, 81}, {Op::Start}, {Op::Ticks, 25}, {Op::Stop}, {Op::Start}},
         2,
         60},
        {"ReturnDuringARunThenRunAgain",
         {{Op::Bar1, 20},
          {Op::Start},
          {Op::Ticks, 15},
          {Op::Return},
          {Op::Start},
          {Op::Ticks, 12},
          {Op::Stop}},
         1,
         35},
        {"MasslessBlocks",
         {{Op::Bar1, 1},
          {Op::Bar2, 1},
          {Op::Start},
          {Op::Ticks, 1},
          {Op::Bar2, 30},
          {Op::Start},
          {Op::ToEnd}},
         1,
         2},
        {"EqualMassesThenHeavy",
         {{Op::Start},
          {Op::Ticks, 1},
          {Op::Bar1, 101},
          {Op::Bar2, 101},
          {Op::Start},
          {Op::Ticks, 1},
          {Op::Bar2, 100},
          {Op::Start},
          {Op::Ticks, 90},
          {Op::Stop}},
         1,
         90},
        {"LightBlockRisesWithItsRings",
         {{Op::Bar1, 101},
          {Op::Bar2, 1},
          {Op::Start},
          {Op::ToEnd},
          {Op::Start},
          {Op::Ticks, 20},
          {Op::Stop}},
         2,
         3},
        {"ChangeBetweenStartAndFirstTick",
         {{Op::Start}, {Op::Bar1, 60}, {Op::Bar2, 40}, {Op::Ticks, 30}, {Op::Stop}},
         2,
         39},
        {"RunAgainWithoutAChange",
         {{Op::Bar2, 2},
          {Op::Bar1, 26},
          {Op::Start},
          {Op::ToEnd},
          {Op::Start},
          {Op::Ticks, 50},
          {Op::Return}},
         1,
         27},
    };
    return all;
}

struct PictureCase {
    size_t sequence;
    double dpr;
};

class AtwoodPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(AtwoodPicture, OneMoreScrollChangeLeavesThePictureOfAFreshScreen) {
    const Sequence& seq = sequences()[GetParam().sequence];
    const double dpr = GetParam().dpr;
    Shown s(dpr);
    const QImage loadedTop = topBand(s);
    for (size_t i = 0; i < seq.steps.size(); ++i) {
        apply(s, seq.steps[i]);
        ASSERT_EQ(differingPixels(topBand(s), loadedTop), 0)
            << "title or pulley touched at step " << i << " "
            << saveForInspection(s.picture(), std::string("atwood_top_") + seq.name);
    }
    ASSERT_TRUE(s.screen.mass1Bar.Enabled());
    saveForInspection(s.picture(), std::string("atwood_before_") + seq.name);
    (seq.finalBar == 1 ? s.screen.mass1Bar : s.screen.mass2Bar).userSetValue(seq.finalValue);
    const auto fresh = freshAt(dpr, s.screen.mass1Bar.Value(), s.screen.mass2Bar.Value());
    EXPECT_EQ(differingPixels(s.picture(), fresh->picture()), 0)
        << saveForInspection(s.picture(), std::string("atwood_after_") + seq.name) << " vs "
        << saveForInspection(fresh->picture(), std::string("atwood_fresh_") + seq.name);
    EXPECT_EQ(differingPixels(topBand(s), loadedTop), 0);
}

std::vector<PictureCase> pictureCases() {
    std::vector<PictureCase> cases;
    for (double dpr : testing_support::kPictureRatios) {
        for (size_t i = 0; i < sequences().size(); ++i) cases.push_back({i, dpr});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sequences, AtwoodPicture, ::testing::ValuesIn(pictureCases()),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                             return std::string(sequences()[info.param.sequence].name) + "_" +
                                    testing_support::ratioName(info.param.dpr);
                         });

// Pixels of a colour in a square of the given half side around a point, twips.
long pixelsNear(const Shown& s, double x, double y, double halfTwips, canvas::Rgb colour) {
    const double k = s.picture().devicePixelRatio() / 15;
    const QRect box(static_cast<int>((x - halfTwips) * k), static_cast<int>((y - halfTwips) * k),
                    static_cast<int>(2 * halfTwips * k), static_cast<int>(2 * halfTwips * k));
    return pixelsOf(s.picture().copy(box), colour);
}

TEST(AtwoodPictureRings, RingsOfZeroForcesEraseCompletely) {
    Shown s(1.0);
    s.screen.mass1Bar.userSetValue(1);
    // Block 1 is a flat line: its weight ring and the green tension ring over it share a centre.
    const double x1 = 0.35 * s.W();
    const double y1 = 0.6 * s.H();
    const double x2 = 0.65 * s.W();
    EXPECT_GT(pixelsNear(s, x1, y1, 60, canvas::kGreen), 0);
    EXPECT_GT(pixelsNear(s, x2, s.screen.state().scene.block2.centreY(), 60, canvas::kGreen), 0);
    saveForInspection(s.picture(), "atwood_zero_mass_rings");
    s.screen.mass2Bar.userSetValue(1);
    saveForInspection(s.picture(), "atwood_both_massless");
    s.screen.mass2Bar.userSetValue(31);
    // During a run the weight goes over the tension: the red ring rises with the flat block.
    s.screen.startButton.click();
    for (int i = 0; i < 30; ++i) s.screen.timer.fire();
    const double risen = s.screen.state().scene.block1.centreY();
    EXPECT_LT(risen, y1 - 200);
    EXPECT_GT(pixelsNear(s, x1, risen, 45, canvas::kRed), 0);
    saveForInspection(s.picture(), "atwood_zero_mass_rising");
    s.screen.stopButton.click();
    s.screen.mass1Bar.userSetValue(2);
    EXPECT_EQ(pixelsNear(s, x1, risen, 45, canvas::kRed), 0);
    const auto fresh = freshAt(1.0, 2, 31);
    EXPECT_EQ(differingPixels(s.picture(), fresh->picture()), 0)
        << saveForInspection(s.picture(), "atwood_rings_left");
}

TEST(AtwoodPictureRings, TheLastRingOfTheOneAgainstTwentyFiveRunIsLowestAndWiped) {
    Shown s(1.0);
    s.screen.mass1Bar.userSetValue(2);
    s.screen.mass2Bar.userSetValue(26);
    s.calls.clear();
    s.screen.startButton.click();
    testing_support::runToEnd(s.screen.timer);
    std::vector<testing_support::DrawCall> rings;
    for (const testing_support::DrawCall& c : s.calls.calls()) {
        if (c.kind == testing_support::DrawCall::Kind::Circle && c.colour == canvas::kBlue) {
            rings.push_back(c);
        }
    }
    ASSERT_EQ(rings.size(), 10u);
    const float lowest = rings.back().cy;
    for (const testing_support::DrawCall& r : rings) EXPECT_LE(r.cy, lowest);
    EXPECT_GT(lowest, 0.95 * s.H()) << "below the old strip ends";
    EXPECT_EQ(rings.back().cx, static_cast<float>(0.75 * s.W()));
    EXPECT_GT(pixelsNear(s, 0.75 * s.W(), lowest, 45, canvas::kBlue), 0);
    saveForInspection(s.picture(), "atwood_run_1_25");

    s.screen.mass1Bar.userSetValue(3);
    EXPECT_EQ(pixelsNear(s, 0.75 * s.W(), lowest, 45, canvas::kBlue), 0);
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
        (s.screen.*bar).userSetValue(52);
        EXPECT_GT(differingPixels(s.picture(), loaded), 0);
        (s.screen.*bar).userSetValue(51);
        EXPECT_EQ(differingPixels(s.picture(), loaded), 0)
            << saveForInspection(s.picture(), "atwood_changed_back");
    }
}

}  // namespace
