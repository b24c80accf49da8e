// SPDX-License-Identifier: GPL-3.0-or-later
// The inclined plane's picture, pixel for pixel: erasing by overdrawing must leave no trace of an
// earlier figure, arrowhead or mark, and must never cut into the title.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "inclined/inclined_figure.h"
#include "inclined/inclined_screen.h"
#include "inclined/tests/inclined_histories.h"
#include "tests/support/driving.h"
#include "tests/support/picture_testing.h"

namespace {

using inclined::InclinedScreen;
using inclined::Point;
using inclined_testing::kHistories;
using inclined_testing::kRuns;
using inclined_testing::kScreenName;
using inclined_testing::RunSetting;
using testing_support::bringBarsTo;
using testing_support::differingPixels;
using testing_support::DrawCall;
using testing_support::moveBar;
using testing_support::saveForInspection;
using testing_support::tracesOrCuts;

using Shown = testing_support::ImageScreen<InclinedScreen>;

std::string nameOf(const std::string& base, double dpr) {
    return base + "_" + testing_support::ratioName(dpr);
}

// The marks a run has left so far: blue rings of kMarkRadius.
long marksOf(Shown& shown) {
    long marks = 0;
    for (const DrawCall& c : shown.calls().calls()) {
        marks += c.kind == DrawCall::Kind::Circle && c.colour == canvas::kBlue &&
                 c.radius == static_cast<float>(canvas::kMarkRadius);
    }
    return marks;
}

class AfterAnyHistory : public ::testing::TestWithParam<testing_support::HistoryCase> {};

TEST_P(AfterAnyHistory, OneMoreBarChangeShowsOnlyTheTitleAndTheNewFigure) {
    const testing_support::History& history = *GetParam().history;
    const double dpr = GetParam().ratio;
    Shown tested(dpr);
    for (const testing_support::HistoryStep& step : history.steps) tested.apply(step);
    const int angle = tested.screen().angleBar.Value();
    const int friction = tested.screen().frictionBar.Value();

    Shown fresh(dpr);
    bringBarsTo(fresh.screen(), {angle, friction});
    EXPECT_EQ(differingPixels(tested.picture(), fresh.picture()), 0)
        << saveForInspection(tested.picture(), nameOf(history.name, dpr)) << " "
        << saveForInspection(fresh.picture(), nameOf(std::string(history.name) + "_fresh", dpr));
    // The fresh screen holds the title and the one figure it drew last, nothing else.
    std::string saved;
    EXPECT_EQ(tracesOrCuts(fresh, nameOf(std::string(history.name) + "_fresh", dpr), &saved), 0)
        << saved;
}

INSTANTIATE_TEST_SUITE_P(Histories, AfterAnyHistory,
                         ::testing::ValuesIn(testing_support::historyCases(kScreenName,
                                                                           kHistories)),
                         testing_support::historyCaseName);

// A run's picture at every tick: the title, the marks so far (two every tenth of a second) and
// the figure where it has slid, nothing of the figures before.
class DuringARun : public ::testing::TestWithParam<RunSetting> {};

TEST_P(DuringARun, EveryTickShowsOnlyTheTitleTheMarksAndTheMovedFigure) {
    const RunSetting& r = GetParam();
    Shown tested(r.ratio);
    bringBarsTo(tested.screen(), {r.angleDeg, r.frictionBar});
    tested.screen().startButton.click();
    const std::string name =
        nameOf("run_" + std::to_string(r.angleDeg) + "_" + std::to_string(r.frictionBar), r.ratio);
    int tick = 0;
    while (true) {
        tested.screen().timer.fire();
        if (!tested.screen().timer.ticking()) break;
        ++tick;
        std::string saved;
        ASSERT_EQ(tracesOrCuts(tested, name, &saved), 0) << "tick " << tick << " " << saved;
        ASSERT_EQ(marksOf(tested), 2 * (tick / 10)) << "tick " << tick;
    }
    EXPECT_GT(tick, 40);
    saveForInspection(tested.picture(), name + "_end");
}

INSTANTIATE_TEST_SUITE_P(Setups, DuringARun, ::testing::ValuesIn(kRuns));

// A vertical wall holds nothing: no friction arrow rises from the block's centre, at rest or
// while the block falls, whatever the friction.
TEST(InclinedPicture, AVerticalPlaneShowsNoFrictionArrowAtRestOrDuringTheFall) {
    const auto yellowAbove = [](const QImage& image, const Point& centre) {
        return testing_support::pixelsOfWithin(image, centre.x - 45, centre.y - 700, centre.x + 45,
                                               centre.y - 45, canvas::kYellow);
    };
    for (int frictionBar : {0, 1, 1000}) {
        SCOPED_TRACE(frictionBar);
        Shown tested(1.0);
        bringBarsTo(tested.screen(), {90, frictionBar});
        const auto centre = [&] { return tested.screen().state().scene.blockCentre; };
        EXPECT_EQ(yellowAbove(tested.picture(), centre()), 0)
            << saveForInspection(tested.picture(), "upright_at_rest");
        tested.screen().startButton.click();
        for (int tick = 1; tick <= 40; ++tick) {
            tested.screen().timer.fire();
            ASSERT_EQ(yellowAbove(tested.picture(), centre()), 0)
                << "tick " << tick << " " << saveForInspection(tested.picture(), "upright_falling");
        }
    }
}

TEST(InclinedPicture, StopInMidSlideThenStartRedrawsTheBlockAtTheTopAtTheFirstTick) {
    Shown tested(1.0);
    bringBarsTo(tested.screen(), {30, 0});
    tested.screen().startButton.click();
    for (int i = 0; i < 25; ++i) tested.screen().timer.fire();
    tested.screen().stopButton.click();
    // The marks' strips, along the left and the bottom edges.
    const auto marksShown = [&] {
        return testing_support::pixelsOfWithin(tested.picture(), 0.04 * 6000, 0.05 * 6000,
                                               0.06 * 6000, 0.95 * 6000, canvas::kBlue) +
               testing_support::pixelsOfWithin(tested.picture(), 0.04 * 6000, 0.94 * 6000,
                                               0.96 * 6000, 0.96 * 6000, canvas::kBlue);
    };
    ASSERT_GT(marksShown(), 0);
    const inclined::InclinedFigure stopped = tested.screen().state().drawnFigure;
    // The start wipes the marks and leaves the stopped figure for the first tick to erase.
    tested.screen().startButton.click();
    EXPECT_EQ(marksShown(), 0);
    EXPECT_EQ(tested.screen().state().drawnFigure, stopped);
    std::string saved;
    EXPECT_EQ(tracesOrCuts(tested, "restart_start", &saved), 0) << saved;
    // The first tick shows what the first tick of a first run shows.
    tested.screen().timer.fire();
    Shown first(1.0);
    bringBarsTo(first.screen(), {30, 0});
    first.screen().startButton.click();
    first.screen().timer.fire();
    EXPECT_EQ(differingPixels(tested.picture(), first.picture()), 0)
        << saveForInspection(tested.picture(), "restart_first_tick") << " "
        << saveForInspection(first.picture(), "restart_first_tick_expected");
}

TEST(InclinedPicture, ReturningInMidSlideLeavesThePictureAsItWas) {
    Shown tested(1.0);
    bringBarsTo(tested.screen(), {30, 0});
    tested.screen().startButton.click();
    for (int i = 0; i < 33; ++i) tested.screen().timer.fire();
    const QImage interrupted = tested.picture().copy();
    tested.screen().backButton.click();
    tested.screen().raiseLoad();
    tested.screen().timer.fire();
    EXPECT_EQ(tested.navigator.switches, std::vector<std::string>{"Form7"});
    EXPECT_EQ(differingPixels(tested.picture(), interrupted), 0);
}

// Near 68 degrees the block's top corner comes within a few pixels of the title, which is
// written once and never redrawn: erasing the block must not cut into it.
TEST(InclinedPicture, TheBlockPassesTheTitleWithoutCuttingIt) {
    for (int friction : {0, 500}) {
        Shown tested(1.0);
        moveBar(tested.screen().frictionBar, friction);
        std::vector<int> angles;
        for (int a = 60; a <= 76; ++a) angles.push_back(a);
        for (int a = 75; a >= 60; --a) angles.push_back(a);
        for (int a : {70, 65, 70, 67, 69, 68, 60}) angles.push_back(a);
        for (int angle : angles) {
            tested.screen().angleBar.userSetValue(angle);
            std::string saved;
            ASSERT_EQ(tracesOrCuts(tested, "title_sweep", &saved), 0) << angle << " deg " << saved;
        }
    }
}

TEST(InclinedPicture, SavesTheMainFiguresForInspection) {
    struct Figure {
        const char* name;
        int angleDeg;
        int frictionBar;
    };
    {
        Shown loaded(1.0);
        saveForInspection(loaded.picture(), "inclined_load");
    }
    for (const Figure& f : {Figure{"inclined_30_0", 30, 0}, Figure{"inclined_45_500", 45, 500},
                            Figure{"inclined_10_200", 10, 200}, Figure{"inclined_90_500", 90, 500},
                            Figure{"inclined_68_0", 68, 0}, Figure{"inclined_0_300", 0, 300}}) {
        Shown s(2.0);
        bringBarsTo(s.screen(), {f.angleDeg, f.frictionBar});
        EXPECT_GT(testing_support::pixelsOf(s.picture(), canvas::kBlue), 0);
        EXPECT_GT(testing_support::pixelsOf(s.picture(), canvas::kRed), 0);
        EXPECT_GT(testing_support::pixelsOf(s.picture(), canvas::kGreen), 0);
        EXPECT_GT(testing_support::pixelsOf(s.picture(), canvas::kBlack), 0);
        saveForInspection(s.picture(), f.name);
    }
}

}  // namespace
