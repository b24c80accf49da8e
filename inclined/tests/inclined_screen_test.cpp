// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "canvas/numbers.h"
#include "inclined/inclined_screen.h"
#include "tests/support/driving.h"
#include "tests/support/recording_surface.h"

namespace {

using inclined::InclinedScreen;
using testing_support::bringBarsTo;
using testing_support::DrawCall;
using testing_support::kArmedStopFromTheStart;
using testing_support::kIdle;
using testing_support::kRunning;
using testing_support::moveBar;
using testing_support::runControlsOf;
using testing_support::runToEnd;

// The picture's width and height, twips.
constexpr double W = 6000;
constexpr double H = 6000;

// A loaded screen drawing into a recorder, with its navigation recorded.
class InclinedScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The expected texts are written with a decimal point ("4.90"), so the number locale is
        // set to its default value before anything is formatted.
        canvas::setNumberLocale({});
        screen.setNavigator(&navigator);
        // The navigator and the surface are attached before Load is raised, because Load itself
        // draws: the first recorded call is its title. Attached afterwards, the recorder would
        // miss the opening picture.
        screen.picture.setSurface(&recorder);
        screen.raiseLoad();
    }

    const std::vector<DrawCall>& calls() const { return recorder.calls(); }

    long countOf(DrawCall::Kind kind) const {
        return std::count_if(calls().begin(), calls().end(),
                             [kind](const DrawCall& c) { return c.kind == kind; });
    }

    InclinedScreen screen;
    testing_support::RecordingSurface recorder;
    testing_support::NavigatorStub navigator;
};

// Checks a screen as constructed, without the fixture, so Load has not run and nothing here
// depends on a surface or a navigator.
TEST(InclinedLayout, ControlsInReadingOrderAtTheirPlacesWithTheirTexts) {
    struct Expected {
        const char* name;
        canvas::TwipsRect place;
        const char* text;  // caption of a label or button; accessible name of a bar or box
    };
    // The order of the rows is part of the check: row i is compared with controls()[i], so a
    // control added to or moved within the screen needs its row at the same index. Places are
    // left, top, width and height.
    const Expected expected[] = {
        {"Label1", {360, 360, 1575, 495}, "Ángulo de Inclinación"},
        {"HScroll1", {2280, 360, 1215, 375}, "Ángulo de Inclinación"},
        {"Text1", {3960, 360, 1215, 375}, "Ángulo de Inclinación"},
        {"Label2", {5640, 240, 1695, 495}, "Coeficiente de Fricción"},
        {"HScroll2", {7680, 360, 1215, 375}, "Coeficiente de Fricción"},
        {"Text2", {9240, 360, 1215, 375}, "Coeficiente de Fricción"},
        {"Label3", {240, 1560, 1695, 495}, "Aceleración del Bloque"},
        {"Text3", {2280, 1560, 1695, 375}, "Aceleración del Bloque"},
        {"Label4", {240, 2400, 1695, 495}, "Tiempo de Deslizamiento"},
        {"Text4", {2280, 2400, 1095, 375}, "Tiempo de Deslizamiento"},
        {"Label5", {360, 3360, 1575, 255}, "Distancia Recorrida"},
        {"Text5", {2280, 3360, 1095, 375}, "Distancia Recorrida"},
        {"Command1", {600, 4440, 2655, 615}, "Iniciar Movimiento"},
        {"Command3", {600, 5400, 2655, 615}, "Detener Movimiento"},
        {"Command2", {600, 6360, 2655, 615}, "Regresar"},
        {"Picture1", {4440, 1560, 6000, 6000}, ""},
        {"Timer1", {0, 0, 0, 0}, ""},
    };
    InclinedScreen screen;
    EXPECT_EQ(screen.name(), "Form2");
    EXPECT_EQ(screen.caption(), "Plano Inclinado.");
    // An assertion rather than an expectation, because the loop below indexes the screen's
    // controls by the table's length.
    ASSERT_EQ(screen.controls().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        const canvas::Control& c = *screen.controls()[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(c.name(), e.name);
        EXPECT_EQ(c.geometry().left, e.place.left);
        EXPECT_EQ(c.geometry().top, e.place.top);
        EXPECT_EQ(c.geometry().width, e.place.width);
        EXPECT_EQ(c.geometry().height, e.place.height);
        // The kind decides which cast is valid and where the text is found. The picture and the
        // timer fall to the default, so their empty texts in the table are not compared.
        switch (c.kind()) {
            case canvas::ControlKind::Label:
                EXPECT_EQ(static_cast<const canvas::Label&>(c).Caption(), e.text);
                break;
            case canvas::ControlKind::CommandButton:
                EXPECT_EQ(static_cast<const canvas::CommandButton&>(c).Caption(), e.text);
                break;
            case canvas::ControlKind::HScrollBar:
            case canvas::ControlKind::TextBox:
                EXPECT_EQ(c.accessibleName(), e.text);
                break;
            default:
                break;
        }
        if (c.kind() == canvas::ControlKind::Label || c.kind() == canvas::ControlKind::TextBox ||
            c.kind() == canvas::ControlKind::CommandButton) {
            EXPECT_EQ(c.font().sizePt, 9.75);
            EXPECT_TRUE(c.font().bold);
            EXPECT_FALSE(c.font().italic);
        }
    }
    // The angle bar moves in whole degrees and the friction bar in thousandths: position 1000 is a
    // coefficient of 1, a small step of 10 is 0.01 and a large step of 50 is 0.05.
    const struct {
        const canvas::HScrollBar& bar;
        int max, small, large;
    } bars[] = {{screen.angleBar, 90, 1, 5}, {screen.frictionBar, 1000, 10, 50}};
    for (const auto& b : bars) {
        EXPECT_EQ(b.bar.Min(), 0);
        EXPECT_EQ(b.bar.Max(), b.max);
        EXPECT_EQ(b.bar.SmallChange(), b.small);
        EXPECT_EQ(b.bar.LargeChange(), b.large);
        EXPECT_EQ(b.bar.Value(), 0);
    }
    // The timer has no interval until a start gives it one; the Runs test finds 100 there after
    // the click.
    EXPECT_EQ(screen.timer.Interval(), 0);
    EXPECT_EQ(screen.picture.BackColor, canvas::kBackground);
}

TEST_F(InclinedScreenTest, LoadWritesTheTitleDrawsTheFlatPlaneWithTwoArrowsAndGoesIdle) {
    ASSERT_FALSE(calls().empty());
    const DrawCall& title = calls().front();
    EXPECT_EQ(title.kind, DrawCall::Kind::Text);
    EXPECT_EQ(title.text, "Plano Inclinado");
    // The expected position is narrowed to single precision just as the recorded one is, so exact
    // equality holds: 0.35 x 6000 is 2100 and 0.05 x 6000 is 300.
    EXPECT_EQ(title.x, static_cast<float>(0.35 * W));
    EXPECT_EQ(title.y, static_cast<float>(0.05 * H));
    EXPECT_EQ(title.sizePt, 15);
    EXPECT_EQ(title.colour, canvas::kBlack);
    // The plane, four block sides, two shafts; two heads.
    EXPECT_EQ(countOf(DrawCall::Kind::Line), 7);
    EXPECT_EQ(countOf(DrawCall::Kind::Arc), 2);
    // One title, seven lines and two arcs make the ten calls, so a call of another kind would show
    // up here even though it is not counted above.
    EXPECT_EQ(calls().size(), 10u);
    for (const DrawCall& c : calls()) {
        if (c.kind != DrawCall::Kind::Text) {
            EXPECT_EQ(c.penWidth, 2);
        }
    }
    // The plane is the first thing drawn after the title. It runs from 0.2 W to 0.95 W, and both
    // ends lie at 0.85 H because the angle is 0.
    const DrawCall& plane = calls()[1];
    EXPECT_EQ(plane.colour, canvas::kBlack);
    EXPECT_FLOAT_EQ(plane.x1, 1200);
    EXPECT_FLOAT_EQ(plane.x2, 5700);
    EXPECT_FLOAT_EQ(plane.y1, 5100);
    EXPECT_FLOAT_EQ(plane.y2, 5100);
    EXPECT_EQ(screen.angleBox.Text(), "0");
    EXPECT_EQ(screen.frictionBox.Text(), "0");
    // The result boxes stay blank after Load, unlike the two bar boxes: the acceleration is first
    // written when a bar moves, the time and distance when a tick moves the block.
    EXPECT_EQ(screen.accelerationBox.Text(), "");
    EXPECT_EQ(screen.timeBox.Text(), "");
    EXPECT_EQ(screen.distanceBox.Text(), "");
    EXPECT_EQ(runControlsOf(screen), kIdle);
}

// One position of both bars and the texts it must give. The order of the moves is part of the
// case, because either bar's change has to bring the acceleration up to date by itself.
struct ResultCase {
    int angleDeg;
    int frictionBar;
    bool angleBarLast;
    const char* text1;
    const char* text2;
    const char* text3;
};

// GoogleTest prints a parameter through this operator, so a failing case is reported by its set-up
// instead of by its bytes.
std::ostream& operator<<(std::ostream& out, const ResultCase& r) {
    return out << r.angleDeg << " deg, friction bar " << r.frictionBar
               << (r.angleBarLast ? ", angle bar last" : ", friction bar last");
}

class Results : public InclinedScreenTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(Results, TheBoxesShowTheBarsAndTheAcceleration) {
    const ResultCase& r = GetParam();
    // The bar moved last triggers the refresh whose texts remain, so each branch checks a
    // different bar's change handling.
    if (r.angleBarLast) {
        moveBar(screen.frictionBar, r.frictionBar);
        moveBar(screen.angleBar, r.angleDeg);
    } else {
        moveBar(screen.angleBar, r.angleDeg);
        moveBar(screen.frictionBar, r.frictionBar);
    }
    EXPECT_EQ(screen.angleBox.Text(), r.text1);
    EXPECT_EQ(screen.frictionBox.Text(), r.text2);
    EXPECT_EQ(screen.accelerationBox.Text(), r.text3);
}

INSTANTIATE_TEST_SUITE_P(
    Setups, Results,
    ::testing::Values(
        ResultCase{30, 0, true, "30", "0", "4.90"}, ResultCase{30, 0, false, "30", "0", "4.90"},
        ResultCase{45, 500, true, "45", "0.5", "3.46"},
        ResultCase{45, 500, false, "45", "0.5", "3.46"},
        ResultCase{10, 200, true, "10", "0.2", "Fricción mayor"},
        ResultCase{10, 200, false, "10", "0.2", "Fricción mayor"},
        ResultCase{90, 0, true, "90", "0", "9.80"}, ResultCase{90, 1, false, "90", "0.001", "9.80"},
        ResultCase{90, 1000, true, "90", "1", "9.80"},
        ResultCase{90, 730, false, "90", "0.73", "9.80"},
        ResultCase{45, 1000, true, "45", "1", "0.00"},
        ResultCase{45, 1000, false, "45", "1", "0.00"},
        // A flat plane shows 0 whichever bar moved last.
        ResultCase{0, 0, true, "0", "0", "0"}, ResultCase{0, 0, false, "0", "0", "0"},
        ResultCase{0, 300, true, "0", "0.3", "0"}, ResultCase{0, 300, false, "0", "0.3", "0"}));

TEST_F(InclinedScreenTest, AFlatPlaneReachedByALargeStepShowsZeroNotTheOldAcceleration) {
    moveBar(screen.frictionBar, 50);
    moveBar(screen.angleBar, 5);
    // 9.8 x (sin 5 - 0.05 x cos 5) is 9.8 x 0.0373, or 0.37: a nonzero text that would be noticed
    // if it were left standing.
    ASSERT_EQ(screen.accelerationBox.Text(), "0.37");
    // One large step is 5 degrees, so the bar goes from 5 straight to 0 with no angle in between
    // to overwrite the old text.
    screen.angleBar.userStepLarge(-1);
    EXPECT_EQ(screen.angleBox.Text(), "0");
    EXPECT_EQ(screen.accelerationBox.Text(), "0");
}

TEST_F(InclinedScreenTest, AStartThatCannotSlideOnlyReportsIt) {
    bringBarsTo(screen, {10, 200});
    // Moving the bars has already written the message, so the box is overwritten by hand: only the
    // click can bring the message back.
    screen.accelerationBox.userEdited("typed");
    recorder.clear();
    screen.startButton.click();
    EXPECT_EQ(screen.accelerationBox.Text(), "Fricción mayor");
    EXPECT_EQ(runControlsOf(screen), kIdle);
    EXPECT_TRUE(calls().empty());
}

// Differs from a start held by friction: on a flat plane the click leaves even the acceleration
// box alone, so the typed text survives.
TEST_F(InclinedScreenTest, AStartOnAFlatPlaneDoesNothing) {
    bringBarsTo(screen, {0, 300});
    screen.accelerationBox.userEdited("typed");
    recorder.clear();
    screen.startButton.click();
    EXPECT_EQ(screen.accelerationBox.Text(), "typed");
    EXPECT_EQ(runControlsOf(screen), kIdle);
    EXPECT_TRUE(calls().empty());
}

// At 45 degrees with a friction of 1 the pull and the friction all but cancel. The acceleration
// rounds to 0.00, yet the set-up counts as one that can slide, so the run must start and keep
// ticking although no movement shows in the distance box.
TEST_F(InclinedScreenTest, TheSlowestSetUpStartsAndCreeps) {
    bringBarsTo(screen, {45, 1000});
    ASSERT_EQ(screen.accelerationBox.Text(), "0.00");
    screen.startButton.click();
    EXPECT_EQ(runControlsOf(screen), kArmedStopFromTheStart);
    // Each tick adds 0.01 s, so 100 ticks give the 1.00 below.
    for (int i = 0; i < 100; ++i) screen.timer.fire();
    EXPECT_EQ(runControlsOf(screen), kRunning);
    EXPECT_EQ(screen.timeBox.Text(), "1.00");
    EXPECT_EQ(screen.distanceBox.Text(), "0.00");
}

// One full run: the bars, the number of ticks that move the block, and the time and distance left
// in the boxes. The tick that ends the run is not counted in movingTicks.
struct RunCase {
    int angleDeg;
    int frictionBar;
    int movingTicks;
    const char* text4;
    const char* text5;
};

std::ostream& operator<<(std::ostream& out, const RunCase& r) {
    return out << r.angleDeg << " deg, friction bar " << r.frictionBar;
}

class Runs : public InclinedScreenTest, public ::testing::WithParamInterface<RunCase> {};

// Follows a run from the click to the tick that ends it. The block moves on each of the
// movingTicks ticks, and the screen still counts as running after the last of them; the arrival is
// acted on only by the next tick, which changes the controls and nothing else.
TEST_P(Runs, TheBlockSlidesToTheFootLeavingAMarkEveryTenthOfASecond) {
    const RunCase& r = GetParam();
    bringBarsTo(screen, {r.angleDeg, r.frictionBar});
    recorder.clear();
    screen.startButton.click();
    // Only the trace strips are wiped; the figure waits for the first tick.
    EXPECT_EQ(countOf(DrawCall::Kind::FillRect), 2);
    EXPECT_EQ(calls().size(), 2u);
    EXPECT_EQ(runControlsOf(screen), kArmedStopFromTheStart);
    // The interval does not set the simulated time: each tick advances the time box by 0.01 s.
    EXPECT_EQ(screen.timer.Interval(), 100);
    recorder.clear();
    int moving = 0;
    while (moving < r.movingTicks) {
        screen.timer.fire();
        ++moving;
        ASSERT_EQ(runControlsOf(screen), kRunning) << "tick " << moving;
        // The expected time comes from the tick count alone, so a skipped or doubled time step is
        // caught at the tick where it happens.
        ASSERT_EQ(screen.timeBox.Text(), canvas::format2(0.01 * moving)) << "tick " << moving;
    }
    EXPECT_EQ(screen.timeBox.Text(), r.text4);
    EXPECT_EQ(screen.distanceBox.Text(), r.text5);
    const std::size_t drawnBeforeEnd = calls().size();
    screen.timer.fire();
    EXPECT_EQ(runControlsOf(screen), kIdle);
    EXPECT_EQ(calls().size(), drawnBeforeEnd) << "the tick that ends the run draws nothing";
    EXPECT_EQ(screen.timeBox.Text(), r.text4);
    EXPECT_EQ(screen.distanceBox.Text(), r.text5);

    // A mark is a blue circle. Those at x = 0.05 W = 300 belong to the left strip and those at y =
    // 0.95 H = 5700 to the bottom one, and each strip is counted apart.
    long leftMarks = 0;
    long bottomMarks = 0;
    for (const DrawCall& c : calls()) {
        if (c.kind != DrawCall::Kind::Circle) continue;
        EXPECT_EQ(c.radius, 30);
        EXPECT_EQ(c.colour, canvas::kBlue);
        leftMarks += c.cx == static_cast<float>(0.05 * W);
        bottomMarks += c.cy == static_cast<float>(0.95 * H);
    }
    // Integer division: a run of 64 moving ticks passes 6 full tenths of a second and one of 45
    // passes 4, so the remaining ticks leave no mark.
    EXPECT_EQ(leftMarks, r.movingTicks / 10);
    EXPECT_EQ(bottomMarks, r.movingTicks / 10);
}

// The distance is half the acceleration times the time squared: 0.5 x 4.9 x 0.64² = 1.00 and 0.5 x
// 9.8 x 0.45² = 0.99. Upright, a friction of 0 and of 1 give the same run.
INSTANTIATE_TEST_SUITE_P(Setups, Runs,
                         ::testing::Values(RunCase{30, 0, 64, "0.64", "1.00"},
                                           RunCase{90, 0, 45, "0.45", "0.99"},
                                           RunCase{90, 1000, 45, "0.45", "0.99"},
                                           RunCase{45, 500, 76, "0.76", "1.00"}));

TEST_F(InclinedScreenTest, EachTickErasesFourteenItemsAndDrawsSeventeen) {
    bringBarsTo(screen, {45, 500});
    screen.startButton.click();
    // The first tick is left out of the count, so that the tick measured has a figure from an
    // earlier tick to erase. At 0.02 s it is also too early for a trace mark, which would add to
    // the drawn items.
    screen.timer.fire();
    recorder.clear();
    screen.timer.fire();
    long erased = 0;
    // Erasing is drawing again in the background colour, so the colour alone tells the two groups
    // apart.
    for (const DrawCall& c : calls()) erased += c.colour == canvas::kBackground;
    EXPECT_EQ(erased, 14);
    EXPECT_EQ(static_cast<long>(calls().size()) - erased, 17);
}

// Bars moved between a start and its first tick to a set-up that cannot slide.
struct UnslidableCase {
    // Also the suffix of the test's name, through the lambda given to the instantiation: it must
    // be unique and hold only letters, digits or underscores.
    const char* what;
    int angleDeg;
    int frictionBar;
};

std::ostream& operator<<(std::ostream& out, const UnslidableCase& u) {
    return out << u.what << ": " << u.angleDeg << " deg, friction bar " << u.frictionBar;
}

class MovedBeforeTheFirstTick : public InclinedScreenTest,
                                public ::testing::WithParamInterface<UnslidableCase> {};

// The bars can still be moved between the click and the first tick, so that tick has to judge the
// set-up as it then stands, not the one accepted by the start.
TEST_P(MovedBeforeTheFirstTick, TheTickEndsTheRunWithoutMovingOrDrawing) {
    bringBarsTo(screen, {30, 0});
    screen.startButton.click();
    ASSERT_EQ(runControlsOf(screen), kArmedStopFromTheStart);
    moveBar(screen.angleBar, GetParam().angleDeg);
    moveBar(screen.frictionBar, GetParam().frictionBar);
    // Moving the bars redraws the figure; those calls are dropped so that only the tick's own
    // drawing is judged.
    recorder.clear();
    screen.timer.fire();
    EXPECT_EQ(runControlsOf(screen), kIdle);
    EXPECT_TRUE(calls().empty());
    // Neither the start nor the ending tick writes these boxes, so they are as blank as Load left
    // them.
    EXPECT_EQ(screen.timeBox.Text(), "");
    EXPECT_EQ(screen.distanceBox.Text(), "");
}

INSTANTIATE_TEST_SUITE_P(Setups, MovedBeforeTheFirstTick,
                         ::testing::Values(UnslidableCase{"friction", 30, 1000},
                                           UnslidableCase{"flat", 0, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(InclinedScreenTest, ABarMovedBeforeTheFirstTickToAnotherSlidingSetUpRunsThatSetUp) {
    bringBarsTo(screen, {30, 0});
    screen.startButton.click();
    moveBar(screen.angleBar, 90);
    // 45 moving ticks belong to 90 degrees; the 30 degrees in force at the click would take 64.
    EXPECT_EQ(runToEnd(screen.timer), 45);
    EXPECT_EQ(screen.distanceBox.Text(), "0.99");
}

TEST_F(InclinedScreenTest, StopInMidSlideThenStartBeginsAgainFromTheTop) {
    bringBarsTo(screen, {30, 0});
    screen.startButton.click();
    for (int i = 0; i < 25; ++i) screen.timer.fire();
    screen.stopButton.click();
    EXPECT_EQ(runControlsOf(screen), kIdle);
    EXPECT_EQ(screen.timeBox.Text(), "0.25");
    // Kept as a copy, to compare with the box after the next start.
    const std::string distance = screen.distanceBox.Text();
    recorder.clear();
    screen.timer.fire();
    EXPECT_TRUE(calls().empty()) << "a stopped timer does not tick";
    screen.startButton.click();
    EXPECT_EQ(runControlsOf(screen), kArmedStopFromTheStart);
    EXPECT_EQ(countOf(DrawCall::Kind::FillRect), 2) << "the trace strips are wiped at the start";
    // A start leaves the last run's time and distance on show; the first tick replaces them, with
    // 0.01 and not 0.26, which proves that the run began again.
    EXPECT_EQ(screen.timeBox.Text(), "0.25");
    EXPECT_EQ(screen.distanceBox.Text(), distance);
    screen.timer.fire();
    EXPECT_EQ(screen.timeBox.Text(), "0.01");
    EXPECT_EQ(screen.distanceBox.Text(), "0.00");
    // The tick fired above already moved the block once, so 63 more complete the 64 of a full run.
    EXPECT_EQ(runToEnd(screen.timer), 63);
    EXPECT_EQ(screen.timeBox.Text(), "0.64");
}

// The start button stays enabled until the first tick, so a second click is possible. It must
// leave one run of the usual 64 ticks, neither shortened nor lengthened.
TEST_F(InclinedScreenTest, AStartWhileStartingBeginsAgainFromZero) {
    bringBarsTo(screen, {30, 0});
    screen.startButton.click();
    screen.startButton.click();
    EXPECT_EQ(runControlsOf(screen), kArmedStopFromTheStart);
    EXPECT_EQ(runToEnd(screen.timer), 64);
}

TEST_F(InclinedScreenTest, ReturnInMidSlideLeavesTheFigureAndComesBackIdle) {
    bringBarsTo(screen, {30, 0});
    screen.startButton.click();
    for (int i = 0; i < 20; ++i) screen.timer.fire();
    ASSERT_EQ(runControlsOf(screen), kRunning);
    recorder.clear();
    screen.backButton.click();
    // Exactly one switch, to the menu's form name; the program itself is not ended, as the count
    // of ends below confirms.
    EXPECT_EQ(navigator.switches, std::vector<std::string>{"Form7"});
    EXPECT_EQ(runControlsOf(screen), kIdle);
    EXPECT_TRUE(calls().empty()) << "returning draws nothing";
    // Reopening shows the screen again without a second Load.
    screen.raiseLoad();
    // The timer was stopped on leaving, so firing it now must neither draw nor advance the 0.20 s
    // left in the box.
    screen.timer.fire();
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(screen.angleBox.Text(), "30");
    EXPECT_EQ(screen.accelerationBox.Text(), "4.90");
    EXPECT_EQ(screen.timeBox.Text(), "0.20");
    EXPECT_EQ(navigator.ends, 0);
    // A new start runs the whole slide again.
    screen.startButton.click();
    EXPECT_EQ(runToEnd(screen.timer), 64);
}

// Closing differs from the return button: it ends the program through the navigator and asks for
// no switch to another screen.
TEST_F(InclinedScreenTest, ClosingTheWindowStopsTheTimerAndEndsTheProgram) {
    bringBarsTo(screen, {30, 0});
    screen.startButton.click();
    screen.timer.fire();
    screen.raiseUnload();
    EXPECT_EQ(navigator.ends, 1);
    EXPECT_FALSE(screen.timer.ticking());
    EXPECT_TRUE(navigator.switches.empty());
}

TEST_F(InclinedScreenTest, TheBarsAreOutOfTheStudentsReachDuringARun) {
    bringBarsTo(screen, {30, 0});
    screen.startButton.click();
    screen.timer.fire();
    // These calls act as the student's hand does, so they must have no effect on bars disabled by
    // the first tick; the values below would otherwise become 31 and 50.
    screen.angleBar.userStepSmall(+1);
    screen.frictionBar.userStepLarge(+1);
    screen.startButton.click();
    EXPECT_EQ(screen.angleBar.Value(), 30);
    EXPECT_EQ(screen.frictionBar.Value(), 0);
    EXPECT_EQ(screen.timeBox.Text(), "0.01");
}

// The arrowheads of one refresh, by colour.
struct HeadCase {
    int angleDeg;
    int frictionBar;
    int yellowHeads;  // along the plane and friction
};

std::ostream& operator<<(std::ostream& out, const HeadCase& h) {
    return out << h.angleDeg << " deg, friction bar " << h.frictionBar;
}

class ArrowHeads : public InclinedScreenTest, public ::testing::WithParamInterface<HeadCase> {};

// The heads are arcs, counted by colour in a single refresh. One red and two green ones are there
// in each case; only the yellow ones depend on the bars.
TEST_P(ArrowHeads, OnlyArrowsWithAHeadDrawOne) {
    const HeadCase& h = GetParam();
    moveBar(screen.frictionBar, h.frictionBar);
    recorder.clear();
    moveBar(screen.angleBar, h.angleDeg);
    recorder.clear();
    moveBar(screen.angleBar, h.angleDeg);  // by way of a neighbour: the last refresh only
    std::vector<DrawCall> lastRefresh;
    // A refresh begins by filling rectangles, so walking back from the last call to the nearest
    // fill collects just the latest refresh, in reverse order. The order does not matter for
    // counting.
    for (auto it = calls().rbegin(); it != calls().rend() && it->kind != DrawCall::Kind::FillRect;
         ++it) {
        lastRefresh.push_back(*it);
    }
    long red = 0, green = 0, yellow = 0;
    for (const DrawCall& c : lastRefresh) {
        if (c.kind != DrawCall::Kind::Arc) continue;
        EXPECT_GE(c.startRad, 0);
        EXPECT_LE(c.startRad, 2 * std::numbers::pi);
        EXPECT_GE(c.endRad, 0);
        EXPECT_LE(c.endRad, 2 * std::numbers::pi);
        red += c.colour == canvas::kRed;
        green += c.colour == canvas::kGreen;
        yellow += c.colour == canvas::kYellow;
    }
    EXPECT_EQ(red, 1);
    EXPECT_EQ(green, 2);
    EXPECT_EQ(yellow, h.yellowHeads);
}

// Upright there is no yellow head, with or without friction. One degree less brings back the head
// along the plane, and the friction's too if there is any. On a flat plane the friction has no
// head, which leaves one.
INSTANTIATE_TEST_SUITE_P(Setups, ArrowHeads,
                         ::testing::Values(HeadCase{90, 0, 0}, HeadCase{90, 500, 0},
                                           HeadCase{89, 0, 1}, HeadCase{89, 500, 2},
                                           HeadCase{0, 500, 1}, HeadCase{0, 0, 1},
                                           HeadCase{30, 0, 1}, HeadCase{10, 200, 2},
                                           HeadCase{45, 1000, 2}));

// Every head of every refresh is drawn, within 0..2pi: an arc outside that range would stop
// the program where contracts are kept, and would be left out where they are not.
TEST_F(InclinedScreenTest, EveryAngleAndFrictionRefreshesWithEveryHeadWithinTheArcContract) {
    for (int friction : {0, 1, 500, 1000}) {
        moveBar(screen.frictionBar, friction);
        std::vector<int> angles;
        // Up and then down, so each angle is reached from both sides: the figure before it
        // differs, but the heads must not.
        for (int angle = 0; angle <= 90; ++angle) angles.push_back(angle);
        for (int angle = 90; angle >= 0; --angle) angles.push_back(angle);
        for (int angle : angles) {
            recorder.clear();
            moveBar(screen.angleBar, angle);
            long heads = 0;
            for (auto it = calls().rbegin();
                 it != calls().rend() && it->kind != DrawCall::Kind::FillRect; ++it) {
                if (it->kind != DrawCall::Kind::Arc) continue;
                EXPECT_GE(it->startRad, 0);
                EXPECT_LE(it->startRad, 2 * std::numbers::pi);
                EXPECT_GE(it->endRad, 0);
                EXPECT_LE(it->endRad, 2 * std::numbers::pi);
                // A head drawn in the background colour is erasing, not a head on show, and is
                // left out of the count.
                heads += it->colour != canvas::kBackground;
            }
            // The weight, the perpendicular component and the normal force always have a head;
            // along the plane except upright; the friction also needs a length on both axes.
            const bool upright = angle == 90;
            // The conditions add 0 or 1 each: 3 heads upright, 4 at 30 degrees without friction, 5
            // at 45 degrees with it. A friction bar at 1, a coefficient of 0.001, is already
            // enough for a head.
            const long expected = 3 + !upright + (!upright && angle != 0 && friction != 0);
            ASSERT_EQ(heads, expected) << angle << " deg, friction bar " << friction;
        }
    }
}

}  // namespace
