// SPDX-License-Identifier: GPL-3.0-or-later
// The inclined plane's picture, pixel for pixel: erasing by overdrawing must leave no trace of an
// earlier figure, arrowhead or mark, and must never cut into the title.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "canvas/numbers.h"
#include "inclined/inclined_figure.h"
#include "inclined/inclined_physics.h"
#include "inclined/inclined_screen.h"
#include "inclined/tests/inclined_histories.h"
#include "tests/support/driving.h"
#include "tests/support/picture_testing.h"

namespace {

using inclined::InclinedScene;
using inclined::InclinedScreen;
using inclined::Point;
using inclined_testing::kHistories;
using inclined_testing::kRuns;
using inclined_testing::kScreenName;
using inclined_testing::RunSetting;
using testing_support::bringBarsTo;
using testing_support::differingPixels;
using testing_support::moveBar;
using testing_support::saveForInspection;

using Shown = testing_support::ImageScreen<InclinedScreen>;

// What the picture must show: the title, the given trace marks and one figure on a blank picture.
QImage expectedPicture(const InclinedScene& figure, int angleDeg, double dpr,
                       const std::vector<Point>& marks = {}) {
    InclinedScreen layout;
    canvas::PictureBox picture("Picture1");
    picture.place(layout.picture.geometry());
    picture.DrawWidth = 2;
    picture.FontSize = 15;
    auto surface = testing_support::attach<canvas::qt::ImageSurface>(picture, dpr);
    picture.CurrentX = 0.35 * 6000;
    picture.CurrentY = 0.05 * 6000;
    picture.print("Plano Inclinado");
    for (const Point& cornerA : marks) {
        InclinedScene marked;
        marked.cornerA = cornerA;
        inclined::drawMarks(picture, marked);
    }
    canvas::drawFigure(picture, inclined::figureOf(figure, {angleDeg, 0}, 6000, 6000, 3.1416),
                       inclined::kDrawnParts, inclined::kInclinedColours);
    return surface->image().copy();
}

QImage expectedHomePicture(int angleDeg, int frictionBar, double dpr) {
    const InclinedScene home =
        inclined::homeScene({angleDeg, inclined::frictionCoefOf(frictionBar)}, 6000, 6000);
    return expectedPicture(home, angleDeg, dpr);
}

std::string nameOf(const std::string& base, double dpr) {
    return base + "_" + testing_support::ratioName(dpr);
}

class AfterAnyHistory : public ::testing::TestWithParam<testing_support::HistoryCase> {};

TEST_P(AfterAnyHistory, OneMoreBarChangeShowsOnlyTheTitleAndTheNewFigure) {
    const testing_support::History& history = *GetParam().history;
    const double dpr = GetParam().ratio;
    Shown tested(dpr);
    for (const testing_support::HistoryStep& step : history.steps) {
        testing_support::apply(tested.screen(), step);
    }
    const int angle = tested.screen().angleBar.Value();
    const int friction = tested.screen().frictionBar.Value();

    Shown fresh(dpr);
    bringBarsTo(fresh.screen(), {angle, friction});
    EXPECT_EQ(differingPixels(tested.picture(), fresh.picture()), 0)
        << saveForInspection(tested.picture(), nameOf(history.name, dpr)) << " "
        << saveForInspection(fresh.picture(), nameOf(std::string(history.name) + "_fresh", dpr));
    const QImage expected = expectedHomePicture(angle, friction, dpr);
    EXPECT_EQ(differingPixels(fresh.picture(), expected), 0)
        << saveForInspection(expected, nameOf(std::string(history.name) + "_expected", dpr));
}

INSTANTIATE_TEST_SUITE_P(Histories, AfterAnyHistory,
                         ::testing::ValuesIn(testing_support::historyCases(kScreenName,
                                                                           kHistories)),
                         testing_support::historyCaseName);

// A run's picture at every tick: the title, the marks so far and the figure where it has slid.
class DuringARun : public ::testing::TestWithParam<RunSetting> {};

TEST_P(DuringARun, EveryTickShowsOnlyTheTitleTheMarksAndTheMovedFigure) {
    const RunSetting& r = GetParam();
    Shown tested(r.ratio);
    bringBarsTo(tested.screen(), {r.angleDeg, r.frictionBar});
    const double mu = inclined::frictionCoefOf(r.frictionBar);
    InclinedScene figure = inclined::startScene(
        inclined::homeScene({r.angleDeg, mu}, 6000, 6000).planeTop, {r.angleDeg, mu}, 6000, 6000);
    std::vector<Point> marks;
    double t = 0;
    double t0 = 0;
    tested.screen().startButton.click();
    int tick = 0;
    while (true) {
        tested.screen().timer.fire();
        if (!tested.screen().timer.ticking()) break;
        ++tick;
        t = t + 0.01;
        inclined::moveScene(figure, {r.angleDeg, mu}, 6000, t, t0);
        t0 = t;
        if (canvas::isTenthTick(t)) marks.push_back(figure.cornerA);
        const QImage expected = expectedPicture(figure, r.angleDeg, r.ratio, marks);
        const long differing = differingPixels(tested.picture(), expected);
        ASSERT_EQ(differing, 0) << "tick " << tick << " "
                                << saveForInspection(tested.picture(), "run_tick") << " "
                                << saveForInspection(expected, "run_tick_expected");
    }
    EXPECT_GT(tick, 40);
    EXPECT_EQ(marks.size(), static_cast<std::size_t>(tick / 10));
    saveForInspection(tested.picture(), nameOf("run_end_" + std::to_string(r.angleDeg) + "_" +
                                                   std::to_string(r.frictionBar),
                                               r.ratio));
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
        const double mu = inclined::frictionCoefOf(frictionBar);
        const InclinedScene home = inclined::homeScene({90, mu}, 6000, 6000);
        EXPECT_EQ(yellowAbove(tested.picture(), home.blockCentre), 0)
            << saveForInspection(tested.picture(), "upright_at_rest");
        InclinedScene figure = inclined::startScene(home.planeTop, {90, mu}, 6000, 6000);
        tested.screen().startButton.click();
        double t = 0;
        for (int tick = 1; tick <= 40; ++tick) {
            tested.screen().timer.fire();
            const double t0 = t;
            t = t + 0.01;
            inclined::moveScene(figure, {90, mu}, 6000, t, t0);
            ASSERT_EQ(yellowAbove(tested.picture(), figure.blockCentre), 0)
                << "tick " << tick << " " << saveForInspection(tested.picture(), "upright_falling");
        }
    }
}

TEST(InclinedPicture, StopInMidSlideThenStartRedrawsTheBlockAtTheTopAtTheFirstTick) {
    Shown tested(1.0);
    bringBarsTo(tested.screen(), {30, 0});
    const InclinedScene top = inclined::startScene(
        inclined::homeScene({30, 0}, 6000, 6000).planeTop, {30, 0}, 6000, 6000);
    InclinedScene stopped = top;
    double t = 0;
    double t0 = 0;
    tested.screen().startButton.click();
    for (int i = 0; i < 25; ++i) {
        tested.screen().timer.fire();
        t = t + 0.01;
        inclined::moveScene(stopped, {30, 0}, 6000, t, t0);
        t0 = t;
    }
    tested.screen().stopButton.click();
    // The start wipes the marks and leaves the stopped figure for the first tick to erase.
    tested.screen().startButton.click();
    EXPECT_EQ(differingPixels(tested.picture(), expectedPicture(stopped, 30, 1.0)), 0)
        << saveForInspection(tested.picture(), "restart_start");
    tested.screen().timer.fire();
    InclinedScene moved = top;
    inclined::moveScene(moved, {30, 0}, 6000, 0.01, 0);
    EXPECT_EQ(differingPixels(tested.picture(), expectedPicture(moved, 30, 1.0)), 0)
        << saveForInspection(tested.picture(), "restart_first_tick");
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
// written once and never redrawn.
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
            const QImage expected = expectedHomePicture(angle, friction, 1.0);
            ASSERT_EQ(differingPixels(tested.picture(), expected), 0)
                << angle << " deg " << saveForInspection(tested.picture(), "title_sweep");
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
