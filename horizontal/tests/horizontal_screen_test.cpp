// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "canvas/numbers.h"
#include "horizontal/horizontal_screen.h"
#include "tests/support/driving.h"
#include "tests/support/figure_checks.h"
#include "tests/support/recording_surface.h"

namespace {

using horizontal::HorizontalPart;
using horizontal::HorizontalScreen;
using testing_support::bringBarsTo;
using testing_support::DrawCall;
using testing_support::NavigatorStub;
using testing_support::runToEnd;

// Tests the horizontal screen through its controls: what the form lays out, what the bars write
// into the boxes, and how a run starts, moves, stops and ends. The fixture loads a screen whose
// picture draws into a recorder and whose navigation goes to a stub, so each test reads texts,
// state and drawing calls instead of pixels. A start only arms the timer; the tests then fire the
// ticks by hand, the first of which takes the controls. Many tests clear the recorder just before
// the event they study, so that the calls left belong to that event.
constexpr double W = 7080;
constexpr double H = 6000;

// A loaded screen drawing into a recorder, with point decimals.
class HorizontalScreenTest : public ::testing::Test {
  protected:
    // The order matters: the surface has to be in place before the load, or the first drawing
    // would not be recorded. The number locale is shared by the whole program, so it is set afresh
    // for each test.
    HorizontalScreenTest() {
        canvas::setNumberLocale({});
        screen.setNavigator(&navigator);
        screen.picture.setSurface(&recorder);
        screen.raiseLoad();
    }

    // Gives null when no blue line was recorded, so callers assert first. The pointer leads into
    // the recorder's own list and should not be kept across further drawing or clearing.
    const DrawCall* firstBlueLine() const {
        for (const DrawCall& c : recorder.calls()) {
            if (c.kind == DrawCall::Kind::Line && c.colour == canvas::kBlue) return &c;
        }
        return nullptr;
    }
    // The outline the picture shows of a block.
    const canvas::BlockOutline& drawnOutline(horizontal::HorizontalPart block) const {
        // The figure is what was last drawn, while the scene is where the blocks are. Tests
        // compare the two because erasing works from the figure and would miss the block if they
        // parted.
        return screen.state().drawnFigure.get<canvas::BlockOutline>(block);
    }
    long countOf(DrawCall::Kind kind, canvas::Rgb colour) const {
        return std::count_if(
            recorder.calls().begin(), recorder.calls().end(),
            [&](const DrawCall& c) { return c.kind == kind && c.colour == colour; });
    }

    NavigatorStub navigator;
    testing_support::RecordingSurface recorder;
    // Declared last and so destroyed first, while the navigator and the recorder it was given
    // still exist.
    HorizontalScreen screen;
};

// Walks the controls and the table side by side, so the table's order is itself under test: it is
// the reading order, in which friction comes before block 2.
TEST_F(HorizontalScreenTest, ControlsStandWhereTheLayoutPutsThem) {
    struct Place {
        const char* name;
        canvas::TwipsRect rect;
        const char* caption;  // label or button caption; the accessible name of bars and boxes
    };
    const Place places[] = {
        {"Label1", {360, 240, 1935, 375}, "Masa del Bloque 1"},
        {"HScroll1", {2520, 240, 1335, 375}, "Masa del Bloque 1"},
        {"Text1", {4200, 240, 1095, 375}, "Masa del Bloque 1"},
        {"Label3", {5640, 480, 1695, 615}, "Coeficiente de fricción"},
        {"HScroll3", {7680, 600, 1335, 375}, "Coeficiente de fricción"},
        {"Text3", {9360, 600, 975, 375}, "Coeficiente de fricción"},
        {"Label2", {360, 960, 1935, 375}, "Masa del Bloque 2"},
        {"HScroll2", {2520, 960, 1335, 375}, "Masa del Bloque 2"},
        {"Text2", {4200, 960, 1095, 375}, "Masa del Bloque 2"},
        {"Label5", {240, 1680, 1575, 495}, "Aceleración de los Bloques"},
        {"Text5", {2160, 1680, 1095, 375}, "Aceleración de los Bloques"},
        {"Label4", {240, 2640, 1575, 495}, "Tiempo de Simulación"},
        {"Text4", {2160, 2640, 1095, 375}, "Tiempo de Simulación"},
        {"Label6", {240, 3600, 1575, 375}, "Distancia"},
        {"Text6", {2160, 3600, 1095, 375}, "Distancia"},
        {"Label7", {240, 4560, 1575, 375}, "Tensión"},
        {"Text7", {2160, 4560, 1095, 375}, "Tensión"},
        {"Command1", {600, 5160, 2295, 615}, "Iniciar Movimiento"},
        {"Command3", {600, 6120, 2295, 615}, "Detener Movimiento"},
        {"Command2", {600, 7080, 2295, 615}, "Regresar"},
        {"Picture1", {3480, 1680, 7080, 6000}, ""},
        {"Timer1", {0, 0, 0, 0}, ""},
    };
    EXPECT_EQ(screen.name(), "Form3");
    EXPECT_EQ(screen.caption(), "Plano Horizontal.");
    // An assertion, not an expectation, because the loop below indexes the controls by the table's
    // length.
    ASSERT_EQ(screen.controls().size(), std::size(places));
    for (std::size_t i = 0; i < std::size(places); ++i) {
        const Place& p = places[i];
        const canvas::Control& c = *screen.controls()[i];
        SCOPED_TRACE(p.name);
        EXPECT_EQ(c.name(), p.name) << "reading order";
        EXPECT_EQ(c.geometry().left, p.rect.left);
        EXPECT_EQ(c.geometry().top, p.rect.top);
        EXPECT_EQ(c.geometry().width, p.rect.width);
        EXPECT_EQ(c.geometry().height, p.rect.height);
        // Labels and buttons show their caption. Bars and boxes have none, so their accessible
        // name has to repeat the label's text. The picture and the timer are left to the default
        // branch.
        switch (c.kind()) {
            case canvas::ControlKind::Label:
                EXPECT_EQ(static_cast<const canvas::Label&>(c).Caption(), p.caption);
                break;
            case canvas::ControlKind::CommandButton:
                EXPECT_EQ(static_cast<const canvas::CommandButton&>(c).Caption(), p.caption);
                break;
            case canvas::ControlKind::HScrollBar:
            case canvas::ControlKind::TextBox:
                EXPECT_EQ(c.accessibleName(), p.caption);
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
    struct Range {
        const canvas::HScrollBar& bar;
        int min, max, value;
    };
    // The mass bars run from 1 to 101 for 0 to 100 kg, so 51 means 50 kg. The friction bar counts
    // hundredths directly, with no offset.
    for (const Range& r : {Range{screen.mass1Bar, 1, 101, 51}, Range{screen.mass2Bar, 1, 101, 51},
                           Range{screen.frictionBar, 0, 100, 0}}) {
        EXPECT_EQ(r.bar.Min(), r.min);
        EXPECT_EQ(r.bar.Max(), r.max);
        EXPECT_EQ(r.bar.SmallChange(), 1);
        EXPECT_EQ(r.bar.LargeChange(), 5);
        EXPECT_EQ(r.bar.Value(), r.value);
    }
    EXPECT_EQ(screen.picture.BackColor, canvas::kBackground);
}

// Follows the load from the texts through the state to the order of the drawing calls: table,
// blocks and arrows, then the pulley.
TEST_F(HorizontalScreenTest, LoadShowsTheLaidOutSetupAndTheWholeScene) {
    EXPECT_EQ(screen.mass1Box.Text(), "50");
    EXPECT_EQ(screen.mass2Box.Text(), "50");
    EXPECT_EQ(screen.frictionBox.Text(), "0");
    // With 50 kg on each side and no friction, 50 x 9.8 / 100 = 4.9 and the tension is 50 x 4.9 =
    // 245. The load writes plain numbers; the bars and Start write fixed decimals.
    EXPECT_EQ(screen.accelerationBox.Text(), "4.9");
    EXPECT_EQ(screen.tensionBox.Text(), "245");
    EXPECT_EQ(screen.timeBox.Text(), "");
    EXPECT_EQ(screen.distanceBox.Text(), "");
    EXPECT_TRUE(screen.startButton.Enabled());
    EXPECT_FALSE(screen.stopButton.Enabled());
    // Enabled with an interval of 0 is the idle state: the timer does not tick until Start gives
    // it an interval.
    EXPECT_TRUE(screen.timer.Enabled());
    EXPECT_EQ(screen.timer.Interval(), 0);
    EXPECT_EQ(screen.picture.DrawWidth, 2);
    EXPECT_TRUE(screen.state().redrawOnStart);
    // Block 2's bottom at 50 kg, 1950 twips. Later runs are scaled from this value even when
    // another mass moves the bottom.
    EXPECT_EQ(screen.state().motionRefY, 0.325 * H);

    const auto& calls = recorder.calls();
    // Guards the fixed indexes 0 to 9 used below.
    ASSERT_GE(calls.size(), 10u);
    // The table and its legs come first, in black; the legs reach down to 0.85 H.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(calls[i].kind, DrawCall::Kind::Line);
        EXPECT_EQ(calls[i].colour, canvas::kBlack);
    }
    // The table top ends at the corner where the pulley's arm begins.
    EXPECT_EQ(calls[0].x1, static_cast<float>(0.1 * W));
    EXPECT_EQ(calls[0].x2, static_cast<float>(0.8 * W));
    EXPECT_EQ(calls[9].y1, static_cast<float>(0.85 * H));
    for (const DrawCall& c : calls) EXPECT_EQ(c.penWidth, 2);
    // Block 1 from 0.15 W to 0.2 W; the tension arrow on it is 0.00015 W x 245 long.
    const DrawCall* top1 = firstBlueLine();
    ASSERT_NE(top1, nullptr);
    EXPECT_EQ(top1->x1, static_cast<float>(0.15 * W));
    EXPECT_EQ(top1->x2, static_cast<float>(0.2 * W));
    // Block 1's centre is at 0.175 W = 1239 twips. The arrow adds 0.00015 x 7080 x 245, about 260
    // twips, so its tip is near 1499.
    const double cx1 = (0.15 * W + 0.2 * W) / 2;
    bool tensionArrow = false;
    for (const DrawCall& c : calls) {
        tensionArrow |= c.kind == DrawCall::Kind::Line && c.colour == canvas::kRed &&
                        c.x2 == static_cast<float>(cx1 + 0.00015 * W * 245);
    }
    EXPECT_TRUE(tensionArrow);
    // Heads on both tension arrows and the weight, a dot for the friction of 0.
    EXPECT_EQ(countOf(DrawCall::Kind::Arc, canvas::kRed), 2);
    EXPECT_EQ(countOf(DrawCall::Kind::Arc, canvas::kGreen), 1);
    // A force of zero has no direction to point in, so it appears as a dot instead of an arrow
    // with a head.
    EXPECT_EQ(countOf(DrawCall::Kind::Circle, canvas::kYellow), 1);
    // The pulley is drawn last, then its arm from the table's corner.
    const DrawCall& pulley = calls[calls.size() - 2];
    EXPECT_EQ(pulley.kind, DrawCall::Kind::Circle);
    EXPECT_EQ(pulley.colour, canvas::kBlack);
    EXPECT_EQ(pulley.radius, static_cast<float>(0.03 * H));
    EXPECT_EQ(calls.back().x1, static_cast<float>(0.8 * W));
    EXPECT_EQ(calls.back().y2, static_cast<float>(0.1565 * H));
}

// How the last step before reading the results reached them.
enum class Last { MassBar, FrictionBar, Start };

// A set-up in kilograms and hundredths, the event that has to write the results, and the texts
// then expected in the boxes Text5 and Text7.
struct ResultCase {
    int mass1, mass2, frictionSteps;
    Last last;
    const char* text5;
    const char* text7;
};

class Results : public HorizontalScreenTest, public ::testing::WithParamInterface<ResultCase> {};

// The event that comes last decides the decimals of the acceleration: a mass bar and Start give
// three, the friction bar two.
TEST_P(Results, ShowTheVerdictOrTheFormattedValues) {
    const ResultCase& c = GetParam();
    bringBarsTo(screen, {c.mass1 + 1, c.frictionSteps, c.mass2 + 1});
    switch (c.last) {
        case Last::MassBar:
            // A bar set to the value it already has raises no Change, so it is moved one step off
            // and back: 50 kg goes 52, 51. At 100 kg the bar is at its end, so it goes 100, 101.
            screen.mass1Bar.setValue(c.mass1 + (c.mass1 < 100 ? 2 : 0));
            screen.mass1Bar.setValue(c.mass1 + 1);
            break;
        case Last::FrictionBar:
            // The same detour for friction, downwards at the top of the range: 49 goes 50, 49,
            // while 100 goes 99, 100.
            screen.frictionBar.setValue(c.frictionSteps + (c.frictionSteps < 100 ? 1 : -1));
            screen.frictionBar.setValue(c.frictionSteps);
            break;
        case Last::Start:
            screen.startButton.click();
            break;
    }
    EXPECT_EQ(screen.accelerationBox.Text(), c.text5);
    EXPECT_EQ(screen.tensionBox.Text(), c.text7);
}

// With 100 kg, 50 kg and friction 0.49, the net pull is 50 - 49 = 1 kg's weight, so the
// acceleration is 9.8 / 150 = 0.0653, shown as 0.065 or 0.07, and the tension is 50 x (9.8 -
// 0.0653) = 486.73. Where friction holds the blocks, the acceleration reads a bare 0 and the
// tension equals block 2's weight, as in 50 x 9.8 = 490.
INSTANTIATE_TEST_SUITE_P(
    Form3, Results,
    ::testing::Values(ResultCase{50, 50, 0, Last::MassBar, "4.900", "245.00"},
                      ResultCase{50, 50, 0, Last::Start, "4.900", "245.00"},
                      ResultCase{50, 50, 1, Last::FrictionBar, "4.85", "247.45"},
                      ResultCase{0, 50, 0, Last::MassBar, "9.800", "0.00"},
                      ResultCase{0, 50, 70, Last::FrictionBar, "9.80", "0.00"},
                      ResultCase{50, 50, 100, Last::FrictionBar, "0", "490.00"},
                      ResultCase{100, 50, 50, Last::MassBar, "0", "490.00"},
                      ResultCase{100, 50, 49, Last::MassBar, "0.065", "486.73"},
                      ResultCase{100, 50, 49, Last::FrictionBar, "0.07", "486.73"},
                      ResultCase{100, 50, 49, Last::Start, "0.065", "486.73"},
                      ResultCase{50, 0, 0, Last::MassBar, "0", "0.00"},
                      ResultCase{100, 100, 100, Last::FrictionBar, "0", "980.00"},
                      ResultCase{100, 100, 99, Last::Start, "0.049", "975.10"},
                      // Equal forces, though 29 x 0.01 x 100 falls a last bit short of 29.
                      ResultCase{29, 29, 100, Last::FrictionBar, "0", "284.20"}));

TEST_F(HorizontalScreenTest, BothMassesAtZeroGiveNoSolutionAndLeaveTensionAlone) {
    // Block 1 at 0 kg and block 2 at 30 kg: free fall at 9.8 with no tension. Only block 2's mass
    // then remains to be removed.
    bringBarsTo(screen, {1, 0, 31});
    const double acceleration = screen.state().acceleration;
    // A typed text shows whether the box is written at all; a numeric text could be rewritten with
    // the same value unnoticed.
    screen.tensionBox.userEdited("typed");
    screen.mass2Bar.setValue(1);
    EXPECT_EQ(screen.accelerationBox.Text(), "No solución");
    EXPECT_EQ(screen.tensionBox.Text(), "typed");
    // The last valid acceleration stays in the state, although the box now shows the verdict.
    EXPECT_EQ(screen.state().acceleration, acceleration);
    EXPECT_EQ(screen.state().tension, 0);
    EXPECT_EQ(screen.mass2Box.Text(), "0");
}

// Each bar's text follows from its own value: friction divided by 100, a mass less one.
TEST_F(HorizontalScreenTest, BarsWriteTheirOwnBoxes) {
    screen.frictionBar.setValue(35);
    EXPECT_EQ(screen.frictionBox.Text(), "0.35");
    screen.mass1Bar.setValue(1);
    EXPECT_EQ(screen.mass1Box.Text(), "0");
    screen.mass2Bar.setValue(101);
    EXPECT_EQ(screen.mass2Box.Text(), "100");
    // The separator is looked up when the text is written, so a change of locale shows at the next
    // Change without loading the screen again.
    canvas::setNumberLocale({.decimalSeparator = ",", .groupSeparator = "."});
    screen.frictionBar.setValue(5);
    EXPECT_EQ(screen.frictionBox.Text(), "0,05");
    // Put back because the setting outlives this screen.
    canvas::setNumberLocale({});
}

// movingTicks counts the ticks that move the blocks; one further tick ends the run. The texts are
// those standing after the last moving tick.
struct RunCase {
    int mass1, mass2, frictionSteps;
    int movingTicks;
    const char* time;
    const char* distance;
    int dotsPerBlock;
};

class Runs : public HorizontalScreenTest, public ::testing::WithParamInterface<RunCase> {};

// A run ends one tick late: the tick that carries block 2's bottom past 0.84 H still draws, and
// the next one finds it there and gives the controls back.
TEST_P(Runs, MoveTickByTickUntilBlock2PassesTheStopLine) {
    const RunCase& c = GetParam();
    bringBarsTo(screen, {c.mass1 + 1, c.frictionSteps, c.mass2 + 1});
    screen.startButton.click();
    // Drops what loading, the bars and Start drew, so the marks counted at the end come from
    // ticks.
    recorder.clear();
    for (int tick = 1; tick <= c.movingTicks; ++tick) {
        screen.timer.fire();
        ASSERT_TRUE(screen.timer.ticking()) << tick;
        ASSERT_FALSE(screen.startButton.Enabled());
        ASSERT_TRUE(screen.stopButton.Enabled());
    }
    EXPECT_EQ(screen.timeBox.Text(), c.time);
    EXPECT_EQ(screen.distanceBox.Text(), c.distance);
    // The stop line is at 5040 twips. The last moving tick overshoots it, which is why the
    // distance can exceed the nominal metre.
    EXPECT_GT(screen.state().scene.block2.bottom, 0.84 * H);
    const std::size_t drawn = recorder.calls().size();
    const std::string text5 = screen.accelerationBox.Text();
    screen.timer.fire();
    // The end: nothing drawn, nothing written, the controls back.
    EXPECT_FALSE(screen.timer.Enabled());
    EXPECT_EQ(recorder.calls().size(), drawn);
    EXPECT_EQ(screen.timeBox.Text(), c.time);
    EXPECT_EQ(screen.accelerationBox.Text(), text5);
    EXPECT_TRUE(screen.startButton.Enabled());
    EXPECT_FALSE(screen.stopButton.Enabled());
    EXPECT_TRUE(screen.mass1Bar.Enabled() && screen.mass2Bar.Enabled() &&
                screen.frictionBar.Enabled());
    // The blocks are left at the end of their path, so the next Start has to redraw them at home.
    EXPECT_TRUE(screen.state().redrawOnStart);
    EXPECT_TRUE(testing_support::runsRound(drawnOutline(HorizontalPart::Block2),
                                           screen.state().scene.block2));

    // Block 1's marks lie on the row at 0.05 H and block 2's on the column at 0.8 W, so one
    // coordinate is enough to tell them apart.
    int upper = 0;
    int side = 0;
    for (const DrawCall& d : recorder.calls()) {
        if (d.kind != DrawCall::Kind::Circle || d.colour != canvas::kBlue) continue;
        EXPECT_EQ(d.radius, 30);
        upper += d.cy == static_cast<float>(0.05 * H);
        side += d.cx == static_cast<float>(0.8 * W);
    }
    EXPECT_EQ(upper, c.dotsPerBlock);
    EXPECT_EQ(side, c.dotsPerBlock);
}

// A tick is 0.01 s and each tenth one leaves a mark. At 4.9 m/s^2, 64 ticks give 4.9 x 0.64^2 / 2
// = 1.004 m and six marks; 63 ticks give 0.972 m, still short of the line. At 100 kg block 2
// starts with its bottom lower and has less than a metre to go, 0.906 m; at 1 kg it has more.
INSTANTIATE_TEST_SUITE_P(Form3, Runs,
                         ::testing::Values(RunCase{50, 50, 0, 64, "0.640", "1.004", 6},
                                           RunCase{0, 100, 0, 43, "0.430", "0.906", 4},
                                           RunCase{0, 1, 0, 48, "0.480", "1.129", 4},
                                           RunCase{100, 50, 49, 554, "5.540", "1.003", 55}));

TEST_F(HorizontalScreenTest, TheFirstTickTakesTheControlsAndStopGivesThemBack) {
    screen.startButton.click();
    EXPECT_TRUE(screen.timer.ticking());
    // Each 100 ms interval advances the motion by 0.01 s, which makes the run ten times slower
    // than real time.
    EXPECT_EQ(screen.timer.Interval(), 100);
    // Start leaves the controls as they were; the bars can still be changed until the first tick.
    EXPECT_TRUE(screen.startButton.Enabled());
    EXPECT_FALSE(screen.stopButton.Enabled());
    EXPECT_TRUE(screen.mass2Bar.Enabled());
    screen.timer.fire();
    EXPECT_EQ(screen.timeBox.Text(), "0.010");
    EXPECT_FALSE(screen.startButton.Enabled());
    EXPECT_TRUE(screen.stopButton.Enabled());
    EXPECT_FALSE(screen.mass1Bar.Enabled() || screen.mass2Bar.Enabled() ||
                 screen.frictionBar.Enabled());
    // Nine more make ten ticks, hence the 0.100 expected after the stop.
    for (int i = 0; i < 9; ++i) screen.timer.fire();
    // A copy, since state() returns a reference that would follow the screen through the stop.
    const horizontal::HorizontalState running = screen.state();
    recorder.clear();
    screen.stopButton.click();
    EXPECT_FALSE(screen.timer.Enabled());
    EXPECT_TRUE(screen.startButton.Enabled());
    EXPECT_FALSE(screen.stopButton.Enabled());
    EXPECT_TRUE(screen.mass1Bar.Enabled() && screen.mass2Bar.Enabled() &&
                screen.frictionBar.Enabled());
    // Stop leaves the picture as the last tick drew it, so the drawn outline must still surround
    // the block.
    EXPECT_TRUE(recorder.calls().empty());
    EXPECT_EQ(screen.timeBox.Text(), "0.100");
    EXPECT_EQ(screen.state().scene.block1, running.scene.block1);
    EXPECT_TRUE(
        testing_support::runsRound(drawnOutline(HorizontalPart::Block1), running.scene.block1));
    EXPECT_TRUE(screen.state().redrawOnStart);
    // Stop leaves the times; a change keeps them too.
    screen.mass1Bar.setValue(30);
    EXPECT_EQ(screen.timeBox.Text(), "0.100");
    EXPECT_NE(screen.distanceBox.Text(), "");
}

// Leaving in mid-run must restore the controls as a stop does, because the same screen can be
// shown again.
TEST_F(HorizontalScreenTest, RegresarStopsTheRunAndGoesBackToTheMenu) {
    screen.startButton.click();
    for (int i = 0; i < 5; ++i) screen.timer.fire();
    recorder.clear();
    screen.backButton.click();
    EXPECT_EQ(navigator.switches, std::vector<std::string>{"Form7"});
    EXPECT_FALSE(screen.timer.Enabled());
    EXPECT_TRUE(screen.startButton.Enabled());
    EXPECT_FALSE(screen.stopButton.Enabled());
    EXPECT_TRUE(screen.mass1Bar.Enabled() && screen.mass2Bar.Enabled() &&
                screen.frictionBar.Enabled());
    // Nothing is redrawn on leaving, so the record of the drawn figure still has to agree with the
    // scene for the next erasing.
    EXPECT_TRUE(recorder.calls().empty());
    EXPECT_TRUE(testing_support::runsRound(drawnOutline(HorizontalPart::Block1),
                                           screen.state().scene.block1));
    EXPECT_TRUE(testing_support::runsRound(drawnOutline(HorizontalPart::Block2),
                                           screen.state().scene.block2));
    // Going back to the menu is a switch of screens and must not end the program.
    EXPECT_EQ(navigator.ends, 0);
}

// Unlike the way back to the menu, closing ends the program once and switches to no other screen.
TEST_F(HorizontalScreenTest, ClosingTheWindowStopsTheTimerAndEndsTheProgram) {
    screen.startButton.click();
    screen.timer.fire();
    screen.raiseUnload();
    EXPECT_FALSE(screen.timer.Enabled());
    EXPECT_EQ(navigator.ends, 1);
    EXPECT_TRUE(navigator.switches.empty());
}

// A set-up in which the blocks cannot move: friction holds block 2, nothing hangs, or both masses
// are zero.
struct Stuck {
    int mass1, mass2, frictionSteps;
};

class StartGuard : public HorizontalScreenTest, public ::testing::WithParamInterface<Stuck> {};

// Compares the texts, the drawing, the timer and the scene before and after the click. Start must
// refuse before touching any of them.
TEST_P(StartGuard, AStartThatCannotMoveDoesNothingAtAll) {
    const Stuck& c = GetParam();
    bringBarsTo(screen, {c.mass1 + 1, c.frictionSteps, c.mass2 + 1});
    std::vector<std::string> texts;
    for (const canvas::TextBox* box :
         {&screen.mass1Box, &screen.mass2Box, &screen.frictionBox, &screen.timeBox,
          &screen.accelerationBox, &screen.distanceBox, &screen.tensionBox}) {
        texts.push_back(box->Text());
    }
    // Copied by value so that it still holds the state from before the click.
    const horizontal::HorizontalState before = screen.state();
    recorder.clear();
    screen.startButton.click();
    EXPECT_TRUE(recorder.calls().empty());
    EXPECT_TRUE(screen.timer.Enabled());
    // Still the idle interval; a refused start must not set the timer ticking.
    EXPECT_EQ(screen.timer.Interval(), 0);
    std::size_t i = 0;
    // The boxes come in the same order as in the loop above, because the saved texts are matched
    // by position.
    for (const canvas::TextBox* box :
         {&screen.mass1Box, &screen.mass2Box, &screen.frictionBox, &screen.timeBox,
          &screen.accelerationBox, &screen.distanceBox, &screen.tensionBox}) {
        EXPECT_EQ(box->Text(), texts[i++]) << box->name();
    }
    EXPECT_EQ(screen.state().redrawOnStart, before.redrawOnStart);
    EXPECT_EQ(screen.state().scene.block1, before.scene.block1);
}

// In three of these friction equals block 2's weight exactly, as in 58 x 0.50 = 29. A last bit
// lost in the product must not turn such a balance into a motion.
INSTANTIATE_TEST_SUITE_P(Form3, StartGuard,
                         ::testing::Values(Stuck{50, 50, 100}, Stuck{0, 0, 0}, Stuck{50, 0, 0},
                                           Stuck{29, 29, 100}, Stuck{58, 29, 50}));

// Bars changed between a start and its first tick to a set-up that cannot move.
class ArmedChange : public HorizontalScreenTest, public ::testing::WithParamInterface<Stuck> {};

// The changes leave the timer ticking, so it falls to the first tick to find that the new set-up
// cannot move and to end the run.
TEST_P(ArmedChange, TheFirstTickEndsTheRunWithoutMoving) {
    const Stuck& c = GetParam();
    screen.startButton.click();
    bringBarsTo(screen, {c.mass1 + 1, c.frictionSteps, c.mass2 + 1});
    EXPECT_TRUE(screen.timer.ticking());
    // Taken after the changes, since those redraw the blocks at the home of the new masses.
    const horizontal::HorizontalState armed = screen.state();
    recorder.clear();
    screen.timer.fire();
    EXPECT_FALSE(screen.timer.Enabled());
    EXPECT_TRUE(recorder.calls().empty());
    // The time was never written: the run ended before any tick moved.
    EXPECT_EQ(screen.timeBox.Text(), "");
    EXPECT_EQ(screen.state().scene.block1, armed.scene.block1);
    EXPECT_EQ(screen.state().scene.block2, armed.scene.block2);
    // Set although no block moved, so the next Start redraws the figure in any case.
    EXPECT_TRUE(screen.state().redrawOnStart);
    EXPECT_TRUE(screen.startButton.Enabled());
    EXPECT_FALSE(screen.stopButton.Enabled());
}

// Covers friction equal to the weight, no masses, and no hanging block, each reached from the
// loaded 50 kg set-up.
INSTANTIATE_TEST_SUITE_P(Form3, ArmedChange,
                         ::testing::Values(Stuck{50, 50, 100}, Stuck{0, 0, 0}, Stuck{50, 0, 0},
                                           Stuck{58, 58, 100}));

TEST_F(HorizontalScreenTest, AnArmedChangeToAMovingSetupRunsFromHomeWithTheNewValues) {
    screen.startButton.click();
    screen.mass2Bar.setValue(101);
    // The change has just drawn the figure at home, so a redraw at Start would be needless.
    EXPECT_FALSE(screen.state().redrawOnStart);
    // 100 x 9.8 / 150 = 6.533, with three decimals because a mass bar wrote it.
    EXPECT_EQ(screen.accelerationBox.Text(), "6.533");
    const int ticks = runToEnd(screen.timer);
    // The count returned has to be of moving ticks; counting the one that ends the run would put
    // the expected time 0.01 s too high.
    EXPECT_EQ(screen.timeBox.Text(), canvas::format3(ticks * 0.01));
    // The loaded set-up needs 64 ticks. The heavier block 2 accelerates faster and starts lower,
    // so it arrives sooner.
    EXPECT_LT(ticks, 64);
}

TEST_F(HorizontalScreenTest, StartAfterAStopBeginsAgainFromHome) {
    screen.startButton.click();
    for (int i = 0; i < 30; ++i) screen.timer.fire();
    screen.stopButton.click();
    // Keeps the place where the blocks stopped, which Start overwrites with home.
    const horizontal::HorizontalState stopped = screen.state();
    recorder.clear();
    screen.startButton.click();
    // The blocks are erased where they stopped and drawn at home.
    const auto& calls = recorder.calls();
    // Looks for block 1's top side in the background colour at the stopped place. Erasing at home
    // instead would leave the old block on the picture.
    const auto erasedTop1 = std::find_if(calls.begin(), calls.end(), [&](const DrawCall& c) {
        return c.kind == DrawCall::Kind::Line && c.colour == canvas::kBackground &&
               c.x1 == static_cast<float>(stopped.scene.block1.left) &&
               c.y1 == static_cast<float>(stopped.scene.block1.top);
    });
    EXPECT_NE(erasedTop1, calls.end());
    // Block 1's home depends on its own mass alone, so the other values may be zero here; the same
    // holds for block 2 in the next line.
    EXPECT_EQ(screen.state().scene.block1, horizontal::homeScene({50, 0, 0}, W, H).block1);
    EXPECT_EQ(screen.state().scene.block2, horizontal::homeScene({0, 50, 0}, W, H).block2);
    EXPECT_TRUE(testing_support::runsRound(drawnOutline(HorizontalPart::Block1),
                                           screen.state().scene.block1));
    // The tension on block 1 as Start drew it: from the centre of the block at home, 0.00015 W
    // per newton to the right.
    const canvas::ForceArrow& tension1 =
        screen.state().drawnFigure.get<canvas::ForceArrow>(HorizontalPart::Tension1);
    const horizontal::BlockRect home1 = horizontal::homeScene({50, 50, 0}, W, H).block1;
    EXPECT_EQ(tension1.shaft.from, (canvas::Point{home1.centreX(), home1.centreY()}));
    EXPECT_EQ(tension1.shaft.to.y, home1.centreY());
    // 0.00015 x 7080 x 245 is about 260 twips. The tolerance absorbs the rounding of adding the
    // centre and subtracting it again.
    EXPECT_NEAR(tension1.shaft.to.x - tension1.shaft.from.x, 0.00015 * W * screen.state().tension,
                1e-9);
    EXPECT_TRUE(screen.state().redrawOnStart);
    screen.timer.fire();
    // The clock begins again at the first tick and does not go on from the 0.300 reached before
    // the stop.
    EXPECT_EQ(screen.timeBox.Text(), "0.010");
}

TEST_F(HorizontalScreenTest, AfterRegresarMidRunTheNextStartBeginsAtHome) {
    // Started straight after a change, so the start did not redraw.
    screen.mass1Bar.setValue(41);
    screen.startButton.click();
    for (int i = 0; i < 20; ++i) screen.timer.fire();
    screen.backButton.click();
    EXPECT_TRUE(screen.state().redrawOnStart);
    screen.startButton.click();
    const horizontal::BlockRect home2 = horizontal::homeScene({0, 50, 0}, W, H).block2;
    // Were the blocks left where the first run stopped, the second would start from there while
    // its distance counted from zero.
    EXPECT_EQ(screen.state().scene.block1, horizontal::homeScene({40, 0, 0}, W, H).block1);
    EXPECT_EQ(screen.state().scene.block2, home2);
    for (int i = 0; i < 20; ++i) screen.timer.fire();
    // The distance shown is the travel drawn.
    const double metres = std::stod(screen.distanceBox.Text());
    // Turns twips back into metres: 0.84 H - 0.325 H = 3090 twips to the metre. With 40 and 50 kg
    // the acceleration is 5.444, so 20 ticks give 0.109 m, about 336 twips.
    const double drawnMetres =
        (screen.state().scene.block2.bottom - home2.bottom) / (0.84 * H - 0.325 * H);
    // Half a unit of the third decimal, the most that rounding the shown distance can take away or
    // add.
    EXPECT_NEAR(drawnMetres, metres, 0.0005);
}

}  // namespace
