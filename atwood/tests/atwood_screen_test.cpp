// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "atwood/atwood_screen.h"
#include "canvas/numbers.h"
#include "tests/support/driving.h"
#include "tests/support/figure_checks.h"
#include "tests/support/recording_surface.h"

namespace {

using atwood::AtwoodScreen;

// The picture's width and height, twips.
constexpr double W = 5535;
constexpr double H = 6855;
using testing_support::DrawCall;

// A loaded screen drawing into a recorder.
class AtwoodScreenTest : public ::testing::Test {
  protected:
    // Loading already writes number texts and draws the picture, so the locale and the recorder
    // have to be in place before raiseLoad. Tests that look at later drawing clear the recorder
    // first, since it still holds the calls made by the load.
    void SetUp() override {
        canvas::setNumberLocale({});
        screen.picture.setSurface(&recorder);
        screen.setNavigator(&navigator);
        screen.raiseLoad();
    }

    // The recorded figure shows `scene`: each string hangs from the pulley's rim at 0.16 H to its
    // block's top, each block's outline runs round its rectangle and each arrow's shaft is the
    // scene's arrow. How the heads end is the arrow geometry test's.
    void expectFigureShows(const atwood::AtwoodScene& scene) const {
        using atwood::AtwoodPart;
        // The figure kept in the state is what the next redraw erases, so it must match what
        // stands on the picture. Comparing it with a scene shows that drawing and bookkeeping have
        // not drifted apart.
        const atwood::AtwoodFigure& f = screen.state().drawnFigure;
        // Arrows are vertical, so both ends share one x. The order tail, then tip matters, because
        // segments are compared end by end.
        const auto shaftOf = [](const atwood::VerticalArrow& a) {
            return canvas::Segment{{a.x, a.tailY}, {a.x, a.tipY}};
        };
        // This is also the height of the pulley's centre. With its centre at 0.5 W and a radius of
        // 0.15 W, the rim at that height lies at 0.35 W and 0.65 W, where the strings hang
        // straight down.
        const double rim = 0.16 * H;
        EXPECT_EQ(f.get<canvas::Segment>(AtwoodPart::String1),
                  (canvas::Segment{{scene.block1.centreX(), rim},
                                   {scene.block1.centreX(), scene.block1.top}}));
        EXPECT_EQ(f.get<canvas::Segment>(AtwoodPart::String2),
                  (canvas::Segment{{scene.block2.centreX(), rim},
                                   {scene.block2.centreX(), scene.block2.top}}));
        EXPECT_TRUE(testing_support::runsRound(f.get<canvas::BlockOutline>(AtwoodPart::Block1),
                                               scene.block1));
        EXPECT_TRUE(testing_support::runsRound(f.get<canvas::BlockOutline>(AtwoodPart::Block2),
                                               scene.block2));
        EXPECT_EQ(f.get<canvas::ForceArrow>(AtwoodPart::Weight1).shaft,
                  shaftOf(scene.weightArrow1));
        EXPECT_EQ(f.get<canvas::ForceArrow>(AtwoodPart::Weight2).shaft,
                  shaftOf(scene.weightArrow2));
        EXPECT_EQ(f.get<canvas::ForceArrow>(AtwoodPart::Tension1).shaft,
                  shaftOf(scene.tensionArrow1));
        EXPECT_EQ(f.get<canvas::ForceArrow>(AtwoodPart::Tension2).shaft,
                  shaftOf(scene.tensionArrow2));
    }

    // Counts the recorded calls of one kind and colour. A negative radius, the default, matches
    // calls of whatever radius; otherwise the radius must be exactly equal, which works for whole
    // values such as 30.
    long count(DrawCall::Kind kind, canvas::Rgb colour, float radius = -1) const {
        return std::count_if(
            recorder.calls().begin(), recorder.calls().end(), [&](const DrawCall& c) {
                return c.kind == kind && c.colour == colour && (radius < 0 || c.radius == radius);
            });
    }

    // The four switches that tell a resting screen from a running one, compared as a whole so that
    // a test also notices a switch it did not expect to change.
    struct Enabled {
        bool bars, start, stop, ticking;
        friend bool operator==(const Enabled&, const Enabled&) = default;
    };
    // One flag stands for both scroll bars, so their agreement is checked here on each call. The
    // last field is whether the timer really ticks, not just its Enabled property.
    Enabled enabled() const {
        EXPECT_EQ(screen.mass1Bar.Enabled(), screen.mass2Bar.Enabled());
        return {screen.mass1Bar.Enabled(), screen.startButton.Enabled(),
                screen.stopButton.Enabled(), screen.timer.ticking()};
    }

    AtwoodScreen screen;
    testing_support::RecordingSurface recorder;
    testing_support::NavigatorStub navigator;
};

// The screen is built but not loaded here, so these are the values set by construction, before the
// load writes texts or draws.
TEST(AtwoodLayout, ControlsInReadingOrderAtTheirPlacesWithTheirTexts) {
    AtwoodScreen screen;
    EXPECT_EQ(screen.name(), "Form6");
    EXPECT_EQ(screen.caption(), "Máquina de Atwood.");
    // One expected control. A null text skips the caption check and a sizePt of 0 skips the font
    // checks, which is how bars, the picture and the timer are listed.
    struct Row {
        const char* name;
        // Left, top, width and height, in twips.
        canvas::TwipsRect place;
        const char* text;  // caption of a label or a button
        double sizePt;
        bool italic;
    };
    // The order of the rows is part of the test: row i is compared with control i, so a control
    // added to the screen needs its row at the same position.
    const std::vector<Row> rows{
        {"Label1", {360, 360, 975, 255}, "Masa 1", 12, true},
        {"HScroll1", {2160, 360, 1095, 255}, nullptr, 0, false},
        {"Text1", {3480, 360, 1095, 375}, nullptr, 9.75, false},
        {"Label2", {360, 1080, 975, 255}, "Masa 2", 12, true},
        {"HScroll2", {2160, 1080, 1095, 255}, nullptr, 0, false},
        {"Text2", {3480, 1080, 1095, 375}, nullptr, 9.75, false},
        {"Label3", {720, 1800, 1695, 615}, "Tiempo de Simulación", 9.75, false},
        {"Text3", {3120, 1920, 1095, 375}, nullptr, 9.75, false},
        {"Label4", {840, 2880, 1575, 495}, "Aceleración Masa 1", 9.75, false},
        {"Text4", {3120, 2880, 1095, 405}, nullptr, 9.75, false},
        {"Label7", {840, 3720, 1575, 495}, "Aceleración Masa 2", 9.75, false},
        {"Text7", {3120, 3720, 1095, 405}, nullptr, 9.75, false},
        {"Label5", {840, 4560, 1575, 255}, "Tensión", 9.75, false},
        {"Text5", {3120, 4560, 1095, 375}, nullptr, 9.75, false},
        {"Label6", {840, 5280, 1575, 255}, "Distancia ", 9.75, false},
        {"Text6", {3120, 5280, 1095, 375}, nullptr, 9.75, false},
        {"Command1", {360, 6120, 1815, 615}, "Iniciar Movimiento", 9.75, false},
        {"Command3", {2760, 6120, 1815, 615}, "Detener Movimiento", 9.75, false},
        {"Command2", {1560, 7080, 1815, 615}, "Regresar", 9.75, false},
        {"Picture1", {4920, 480, 5535, 6855}, nullptr, 0, false},
        {"Timer1", {0, 0, 0, 0}, nullptr, 0, false},
    };
    // Stops the test on a different count, because the loop indexes both lists with the same i.
    ASSERT_EQ(screen.controls().size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const canvas::Control& c = *screen.controls()[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(c.name(), row.name) << "reading order";
        EXPECT_EQ(c.geometry().left, row.place.left);
        EXPECT_EQ(c.geometry().top, row.place.top);
        EXPECT_EQ(c.geometry().width, row.place.width);
        EXPECT_EQ(c.geometry().height, row.place.height);
        // Each control listed with a font size is expected in bold; italics are kept for the two
        // mass labels.
        if (row.sizePt > 0) {
            EXPECT_EQ(c.font().sizePt, row.sizePt);
            EXPECT_TRUE(c.font().bold);
            EXPECT_EQ(c.font().italic, row.italic);
        }
        // The kind is checked before the cast, since static_cast does not verify that the control
        // really is a label.
        if (row.text && c.kind() == canvas::ControlKind::Label) {
            EXPECT_EQ(static_cast<const canvas::Label&>(c).Caption(), row.text);
        }
        if (row.text && c.kind() == canvas::ControlKind::CommandButton) {
            EXPECT_EQ(static_cast<const canvas::CommandButton&>(c).Caption(), row.text);
        }
    }
    // A bar value is the mass in kilograms plus one: 1 to 101 stands for 0 to 100 kg, and the
    // starting value 51 shows as 50.
    for (const canvas::HScrollBar* bar : {&screen.mass1Bar, &screen.mass2Bar}) {
        EXPECT_EQ(bar->Min(), 1);
        EXPECT_EQ(bar->Max(), 101);
        EXPECT_EQ(bar->SmallChange(), 1);
        EXPECT_EQ(bar->LargeChange(), 5);
        EXPECT_EQ(bar->Value(), 51);
    }
    EXPECT_EQ(screen.timer.Interval(), 0);
    // Figures are erased by drawing them again in kBackground, which leaves no trace only if the
    // picture has that same colour behind them.
    EXPECT_TRUE(screen.picture.BackColor == canvas::kBackground);
}

// Boxes and bars have no caption of their own, so they take the text of their label. The expected
// name is read from the label itself, so rewording a caption needs no change here.
TEST(AtwoodLayout, BarsAndBoxesAreNamedAfterTheLabelBesideThem) {
    AtwoodScreen s;
    const std::vector<std::pair<const canvas::Control*, const canvas::Label*>> pairs{
        {&s.mass1Bar, &s.mass1Label},
        {&s.mass1Box, &s.mass1Label},
        {&s.mass2Bar, &s.mass2Label},
        {&s.mass2Box, &s.mass2Label},
        {&s.timeBox, &s.timeLabel},
        {&s.acceleration1Box, &s.acceleration1Label},
        {&s.acceleration2Box, &s.acceleration2Label},
        {&s.tensionBox, &s.tensionLabel},
        {&s.distanceBox, &s.distanceLabel}};
    for (const auto& [control, label] : pairs) {
        EXPECT_EQ(control->accessibleName(), label->Caption()) << control->name();
    }
}

TEST_F(AtwoodScreenTest, LoadWritesTheTextsAndDrawsTitlePulleyAndFigureWithFourArcHeads) {
    EXPECT_EQ(screen.mass1Box.Text(), "50");
    EXPECT_EQ(screen.mass2Box.Text(), "50");
    EXPECT_EQ(screen.acceleration1Box.Text(), "0.000");
    EXPECT_EQ(screen.acceleration2Box.Text(), "0.000");
    // The tension is 2 * m1 * m2 * g / (m1 + m2), here 2 * 50 * 50 * 9.8 / 100 = 490. With equal
    // masses it equals each weight, and both accelerations are zero.
    EXPECT_EQ(screen.tensionBox.Text(), "490.00");
    EXPECT_EQ(screen.timeBox.Text(), "");
    EXPECT_EQ(screen.distanceBox.Text(), "");
    EXPECT_EQ(enabled(), (Enabled{true, true, false, false}));

    const auto& c = recorder.calls();
    // Two lines of title, two circles of the pulley and 18 calls for the figure: 2 strings, 4
    // sides for each of 2 blocks, and a shaft and a head for each of 4 arrows. The indexes below
    // rely on this count and order.
    ASSERT_EQ(c.size(), 2u + 2u + 18u);
    EXPECT_EQ(c[0].kind, DrawCall::Kind::Text);
    EXPECT_EQ(c[0].text, "Máquina de");
    EXPECT_EQ(c[0].x, static_cast<float>(0.05 * W));
    EXPECT_EQ(c[0].y, static_cast<float>(0.05 * H));
    EXPECT_EQ(c[0].sizePt, 15);
    EXPECT_EQ(c[1].text, "Atwood");
    EXPECT_EQ(c[1].x, static_cast<float>(0.08 * W));
    EXPECT_EQ(c[1].y, static_cast<float>(0.10 * H));
    // The pulley is two circles about one centre, the rim first and the small hub after it.
    for (int i : {2, 3}) {
        EXPECT_EQ(c[i].kind, DrawCall::Kind::Circle);
        EXPECT_EQ(c[i].cx, static_cast<float>(0.5 * W));
        EXPECT_EQ(c[i].cy, static_cast<float>(0.16 * H));
        EXPECT_TRUE(c[i].colour == canvas::kBlack);
    }
    EXPECT_EQ(c[2].radius, static_cast<float>(0.15 * W));
    EXPECT_EQ(c[3].radius, static_cast<float>(0.02 * W));
    // The tension is known before the figure is drawn: every head is an arc.
    EXPECT_EQ(count(DrawCall::Kind::Arc, canvas::kRed), 2);
    EXPECT_EQ(count(DrawCall::Kind::Arc, canvas::kGreen), 2);
    // A green circle would be the ring that stands for a zero tension, as if the figure had been
    // drawn before the tension was worked out.
    EXPECT_EQ(count(DrawCall::Kind::Circle, canvas::kGreen), 0);
    EXPECT_DOUBLE_EQ(screen.state().tension, 490);
    expectFigureShows(screen.state().scene);
    for (const DrawCall& call : c) {
        if (call.kind != DrawCall::Kind::Text) {
            EXPECT_EQ(call.penWidth, 2);
        }
    }
    // Strings hang from the pulley's rim to the tops of the blocks.
    EXPECT_EQ(c[4].kind, DrawCall::Kind::Line);
    // y grows downwards, so the string runs from 1096.8 to 4113 twips, where the top of block 1
    // stands at home.
    EXPECT_EQ(c[4].y1, static_cast<float>(0.16 * H));
    EXPECT_EQ(c[4].y2, static_cast<float>(0.6 * H));
}

// Masses in kilograms and the texts expected for them: text4 is the acceleration of block 1, text7
// that of block 2 and text5 the tension, after the names of their boxes.
struct ResultsCase {
    int kg1;
    int kg2;
    const char* text4;
    const char* text7;
    const char* text5;
};

// Lets the test framework print a failing case as its two masses instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const ResultsCase& c) {
    return out << c.kg1 << " kg against " << c.kg2 << " kg";
}

class AtwoodResultsShown : public AtwoodScreenTest,
                           public ::testing::WithParamInterface<ResultsCase> {};

// The loop body runs twice. The first pass checks what the scroll changes wrote and then clicks
// Start; the second checks that Start's own calculation gives the same texts.
TEST_P(AtwoodResultsShown, AfterTheScrollChangesAndAgainAfterStart) {
    const ResultsCase c = GetParam();
    testing_support::bringBarsTo(screen, {c.kg1 + 1, c.kg2 + 1});
    for (const char* when : {"after the changes", "after Start"}) {
        SCOPED_TRACE(when);
        EXPECT_EQ(screen.mass1Box.Text(), std::to_string(c.kg1));
        EXPECT_EQ(screen.mass2Box.Text(), std::to_string(c.kg2));
        EXPECT_EQ(screen.acceleration1Box.Text(), c.text4);
        EXPECT_EQ(screen.acceleration2Box.Text(), c.text7);
        EXPECT_EQ(screen.tensionBox.Text(), c.text5);
        screen.startButton.click();
    }
}

// Upward acceleration is positive. For 60 against 40 kg, block 1 gets 9.8 * (40 - 60) / 100 =
// -1.960 and the tension is 2 * 60 * 40 * 9.8 / 100 = 470.40. With one mass at zero the other
// falls freely and the tension is 0. With both at zero the sum in the divisor is zero, hence the
// message in place of numbers.
INSTANTIATE_TEST_SUITE_P(
    Masses, AtwoodResultsShown,
    ::testing::Values(ResultsCase{60, 40, "-1.960", "1.960", "470.40"},
                      ResultsCase{40, 60, "1.960", "-1.960", "470.40"},
                      ResultsCase{100, 0, "-9.800", "9.800", "0.00"},
                      ResultsCase{0, 100, "9.800", "-9.800", "0.00"},
                      // Equal masses: the negated zero of block 1 shows without a sign.
                      ResultsCase{100, 100, "0.000", "0.000", "980.00"},
                      ResultsCase{100, 99, "-0.049", "0.049", "975.08"},
                      ResultsCase{99, 100, "0.049", "-0.049", "975.08"},
                      ResultsCase{1, 0, "-9.800", "9.800", "0.00"},
                      ResultsCase{0, 0, "No hay solución", "No hay solución", "No hay solución"}));

TEST_F(AtwoodScreenTest, StartAtLoadShowsTheBalanceWithoutASignedZero) {
    // Both bars still stand at 51, so this covers Start with the masses of the load and no scroll
    // change before it.
    screen.startButton.click();
    EXPECT_EQ(screen.acceleration1Box.Text(), "0.000");
    EXPECT_EQ(screen.acceleration2Box.Text(), "0.000");
    EXPECT_EQ(screen.tensionBox.Text(), "490.00");
}

TEST_F(AtwoodScreenTest, BothMasslessAfterOneKilogramLeavesTheTensionAtZero) {
    // Bars move one at a time, so two zero masses are reached through a pair with a single zero,
    // whose tension is already 0. That is the value expected to remain once there is no solution.
    screen.mass2Bar.userSetValue(1);
    screen.mass1Bar.userSetValue(2);
    EXPECT_EQ(screen.acceleration1Box.Text(), "-9.800");
    EXPECT_EQ(screen.acceleration2Box.Text(), "9.800");
    EXPECT_EQ(screen.tensionBox.Text(), "0.00");
    // Leaves just the redraw for the last change in the recorder, so the rings counted below
    // belong to it.
    recorder.clear();
    screen.mass1Bar.userSetValue(1);
    for (const auto* box :
         {&screen.acceleration1Box, &screen.tensionBox, &screen.acceleration2Box}) {
        EXPECT_EQ(box->Text(), "No hay solución") << box->name();
    }
    // The box shows the message, but the number behind it must stay 0, because the figure draws
    // the tension from it: 0 gives a ring rather than an arrow with an arc.
    EXPECT_EQ(screen.state().tension, 0);
    // Two flat blocks at 0.6 H; four rings at the centres, red first, then green.
    const float centreY = static_cast<float>(0.6 * H);
    std::vector<canvas::Rgb> ringColours;
    for (const DrawCall& c : recorder.calls()) {
        // Calls in the background colour erase the previous figure, which still had an arrow for
        // the weight of 1 kg, so they say nothing about the new one.
        if (c.colour == canvas::kBackground) continue;
        EXPECT_NE(c.kind, DrawCall::Kind::Arc) << "an arc with no force";
        if (c.kind == DrawCall::Kind::Circle) {
            EXPECT_EQ(c.cy, centreY);
            EXPECT_EQ(c.radius, 30);
            ringColours.push_back(c.colour);
        }
    }
    // After a scroll change the weights are drawn before the tensions, the reverse of the order
    // during a tick.
    EXPECT_EQ(ringColours, (std::vector<canvas::Rgb>{canvas::kRed, canvas::kRed, canvas::kGreen,
                                                     canvas::kGreen}));
    // Start calculates again and must meet the same missing solution without putting a number in
    // the box or the state.
    screen.startButton.click();
    EXPECT_EQ(screen.tensionBox.Text(), "No hay solución");
    EXPECT_EQ(screen.state().tension, 0);
}

// A run from home to its end. Each moving tick adds 0.010 s, so lastTime is movingTicks / 100, and
// a pair of marker rings is left at each tenth tick: 454 ticks give "4.540" and 45 pairs.
struct RunCase {
    int kg1;
    int kg2;
    int movingTicks;
    const char* lastTime;
    const char* lastDistance;
    int markerPairs;
};

std::ostream& operator<<(std::ostream& out, const RunCase& c) {
    return out << c.kg1 << " kg against " << c.kg2 << " kg";
}

class AtwoodRunShown : public AtwoodScreenTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(AtwoodRunShown, TickByTickToTheStopLine) {
    const RunCase c = GetParam();
    testing_support::bringBarsTo(screen, {c.kg1 + 1, c.kg2 + 1});
    screen.startButton.click();
    EXPECT_EQ(enabled(), (Enabled{true, true, false, true})) << "Start changes no control";
    // Discards the calls of the load, the scroll changes and Start, so the rings counted later
    // come from ticks alone.
    recorder.clear();
    screen.timer.fire();
    EXPECT_EQ(screen.timeBox.Text(), "0.010");
    // The first moving tick, not Start, locks the bars and the Start button and frees Stop.
    EXPECT_EQ(enabled(), (Enabled{false, false, true, true}));
    // The tick fired above is added, because runToEnd counts from the second one on.
    const int moving = 1 + testing_support::runToEnd(screen.timer);
    EXPECT_EQ(moving, c.movingTicks);
    EXPECT_EQ(screen.timeBox.Text(), c.lastTime);
    EXPECT_EQ(screen.distanceBox.Text(), c.lastDistance);
    // Colour tells marker rings from the rings of zero forces, which have the same radius of 30
    // but are red or green. The radius keeps other blue circles out of the count.
    EXPECT_EQ(count(DrawCall::Kind::Circle, canvas::kBlue, 30), 2 * c.markerPairs);
    // Block 1's rings on the strip at 0.25 W, block 2's at 0.75 W, in pairs.
    std::vector<float> ringColumns;
    for (const DrawCall& call : recorder.calls()) {
        if (call.kind == DrawCall::Kind::Circle && call.colour == canvas::kBlue) {
            ringColumns.push_back(call.cx);
        }
    }
    // Within a pair block 1 comes first, so even positions belong to the left strip and odd ones
    // to the right.
    for (std::size_t i = 0; i < ringColumns.size(); ++i) {
        EXPECT_EQ(ringColumns[i], static_cast<float>((i % 2 == 0 ? 0.25 : 0.75) * W)) << i;
    }
    EXPECT_EQ(enabled(), (Enabled{true, true, false, false}));
    EXPECT_TRUE(screen.state().redrawOnStart);
    expectFigureShows(screen.state().scene);
    // The heavier block descends. The cases of this test have unequal masses, so picking block 2
    // otherwise is right.
    const atwood::BlockRect& down =
        c.kg1 > c.kg2 ? screen.state().scene.block1 : screen.state().scene.block2;
    // The run ends by the position of the descending block's bottom edge, not after a fixed time
    // or distance, which is why the last texts differ from case to case.
    EXPECT_GT(down.bottom, 0.94 * H);
    // The scene before any movement, worked out apart from the screen for the same bar values,
    // serves as the reference for the rise.
    const atwood::AtwoodScene home =
        atwood::homeScene(atwood::setupFromBars(c.kg1 + 1, c.kg2 + 1), W, H);
    const double upHomeBottom = c.kg1 > c.kg2 ? home.block2.bottom : home.block1.bottom;
    const double upBottom =
        c.kg1 > c.kg2 ? screen.state().scene.block2.bottom : screen.state().scene.block1.bottom;
    // A smaller y is higher up on the picture.
    EXPECT_LT(upBottom, upHomeBottom) << "the lighter block rises";
}

// Distances follow a * t * t / 2. For 60 against 40 kg, 1.96 * 1 * 1 / 2 = 0.980. For 100 against
// 0 kg, 9.8 * 0.42 * 0.42 / 2 = 0.864. Swapping the masses must change neither time nor distance.
INSTANTIATE_TEST_SUITE_P(Masses, AtwoodRunShown,
                         ::testing::Values(RunCase{60, 40, 100, "1.000", "0.980", 10},
                                           RunCase{40, 60, 100, "1.000", "0.980", 10},
                                           RunCase{100, 0, 42, "0.420", "0.864", 4},
                                           RunCase{51, 50, 454, "4.540", "1.000", 45},
                                           // One kilogram more on the right: block 2 descends.
                                           RunCase{50, 51, 454, "4.540", "1.000", 45},
                                           RunCase{100, 99, 580, "5.800", "0.828", 58}));

TEST_F(AtwoodScreenTest, TickOfAMovingRunErasesMovesAndDrawsTensionBeforeWeight) {
    testing_support::bringBarsTo(screen, {61, 41});
    screen.startButton.click();
    const atwood::AtwoodScene before = screen.state().scene;
    recorder.clear();
    screen.timer.fire();
    const auto& c = recorder.calls();
    // 18 calls erase the old figure and 18 draw the new one. No marker ring is among them, as the
    // first comes with the tenth tick.
    ASSERT_EQ(c.size(), 36u);
    // The whole old figure goes before anything new is drawn; erasing later would cut
    // background-coloured gaps into the new lines where the two overlap.
    for (size_t i = 0; i < 18; ++i) EXPECT_TRUE(c[i].colour == canvas::kBackground) << i;
    std::vector<canvas::Rgb> colours;
    for (size_t i = 18; i < 36; ++i) colours.push_back(c[i].colour);
    // Two strings, eight block sides, then shaft and head of both tensions and of both weights.
    // Where a weight and a tension overlap, the weight is therefore on top.
    const std::vector<canvas::Rgb> expected{
        canvas::kBlack, canvas::kBlack, canvas::kBlue,  canvas::kBlue,  canvas::kBlue,
        canvas::kBlue,  canvas::kBlue,  canvas::kBlue,  canvas::kBlue,  canvas::kBlue,
        canvas::kGreen, canvas::kGreen, canvas::kGreen, canvas::kGreen, canvas::kRed,
        canvas::kRed,   canvas::kRed,   canvas::kRed};
    EXPECT_EQ(colours, expected);
    EXPECT_GT(screen.state().scene.block1.bottom, before.block1.bottom);
}

class AtwoodEqualMasses : public AtwoodScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(AtwoodEqualMasses, TheFirstTickOnlyStopsTheTimer) {
    testing_support::bringBarsTo(screen, {GetParam() + 1, GetParam() + 1});
    screen.startButton.click();
    // Without this the test could pass for the wrong reason: a timer that never started ignores
    // fire() and would leave everything unchanged as well.
    ASSERT_TRUE(screen.timer.ticking());
    const std::string text3 = screen.timeBox.Text();
    const std::string text6 = screen.distanceBox.Text();
    const atwood::AtwoodScene before = screen.state().scene;
    recorder.clear();
    screen.timer.fire();
    EXPECT_FALSE(screen.timer.ticking());
    // Not even an erase and redraw at the same place is allowed when nothing moves.
    EXPECT_TRUE(recorder.calls().empty());
    EXPECT_EQ(screen.timeBox.Text(), text3);
    EXPECT_EQ(screen.distanceBox.Text(), text6);
    EXPECT_EQ(screen.state().scene, before);
    EXPECT_EQ(enabled(), (Enabled{true, true, false, false}));
}

// 50 is the pair present at load, 0 is the pair without a solution, which must also end the run at
// once, and 100 is the top of the range.
INSTANTIATE_TEST_SUITE_P(Masses, AtwoodEqualMasses, ::testing::Values(50, 0, 100));

TEST_F(AtwoodScreenTest, StopFreezesTheRunAndStartRedrawsAtHomeAndRunsFromZero) {
    testing_support::bringBarsTo(screen, {71, 31});
    screen.startButton.click();
    // 23 ticks leave two pairs of marker rings and stay well short of the end: 70 against 30 kg
    // accelerates at 3.92, so the blocks have moved about 0.104.
    for (int i = 0; i < 23; ++i) screen.timer.fire();
    const std::string time = screen.timeBox.Text();
    screen.stopButton.click();
    EXPECT_EQ(enabled(), (Enabled{true, true, false, false}));
    EXPECT_TRUE(screen.state().redrawOnStart);
    expectFigureShows(screen.state().scene);
    EXPECT_EQ(screen.timeBox.Text(), time);
    screen.timer.fire();
    EXPECT_EQ(screen.timeBox.Text(), time) << "a stopped timer does not tick";

    recorder.clear();
    screen.startButton.click();
    // One wipe for each strip, which removes the rings of the stopped run before the new one
    // begins.
    EXPECT_EQ(count(DrawCall::Kind::FillRect, canvas::kBackground), 2) << "marker strips wiped";
    const atwood::AtwoodScene home = atwood::homeScene(atwood::setupFromBars(71, 31), W, H);
    EXPECT_EQ(screen.state().scene, home);
    // What Start drew is recorded, so a scroll change before the first tick erases it.
    expectFigureShows(home);
    // Start redraws because of this flag but does not clear it.
    EXPECT_TRUE(screen.state().redrawOnStart);
    screen.timer.fire();
    // Time starts again from zero; going on from the stopped run would show 0.240.
    EXPECT_EQ(screen.timeBox.Text(), "0.010");
}

TEST_F(AtwoodScreenTest, MarkerStripsReachBelowTheLowestRing) {
    // The load has nothing to wipe, so the two strips found below must come from the scroll
    // change.
    for (const DrawCall& c : recorder.calls()) ASSERT_NE(c.kind, DrawCall::Kind::FillRect);
    screen.mass1Bar.userSetValue(52);
    std::vector<DrawCall> strips;
    for (const DrawCall& c : recorder.calls()) {
        if (c.kind == DrawCall::Kind::FillRect) strips.push_back(c);
    }
    ASSERT_EQ(strips.size(), 2u);
    const float top = static_cast<float>(0.2 * H);
    // The lowest ring of a run can have its centre below 0.95 H, about 6512 twips. With a radius
    // of 30 it still fits above this edge at about 6649.
    const float bottom = static_cast<float>(0.97 * H);
    // The strips enclose the ring columns at 0.25 W and 0.75 W but stay outside the pulley and the
    // strings, which lie between 0.35 W and 0.65 W, so a wipe does not cut them.
    EXPECT_EQ(strips[0].x1, static_cast<float>(0.2 * W));
    EXPECT_EQ(strips[0].x2, static_cast<float>(0.3 * W));
    EXPECT_EQ(strips[1].x1, static_cast<float>(0.73 * W));
    EXPECT_EQ(strips[1].x2, static_cast<float>(0.8 * W));
    for (const DrawCall& s : strips) {
        EXPECT_EQ(s.y1, top);
        EXPECT_EQ(s.y2, bottom);
    }
}

TEST_F(AtwoodScreenTest, ScrollChangeBetweenStartAndTheFirstTickRedrawsAtHomeAndTheRunGoesOn) {
    screen.startButton.click();
    // Start was clicked with equal masses, whose first tick would just stop the timer. The change
    // to 60 against 50 kg comes in time, so that tick moves the blocks instead.
    screen.mass1Bar.userSetValue(61);
    EXPECT_TRUE(screen.timer.ticking());
    EXPECT_FALSE(screen.state().redrawOnStart);
    screen.timer.fire();
    EXPECT_EQ(screen.timeBox.Text(), "0.010");
    EXPECT_EQ(screen.mass1Box.Text(), "60");
}

TEST_F(AtwoodScreenTest, ReturnDuringARunGoesToTheMenuAndStartRedrawsAtHome) {
    testing_support::bringBarsTo(screen, {21, 81});
    screen.startButton.click();
    for (int i = 0; i < 12; ++i) screen.timer.fire();
    // Taken before the return, to show that leaving the screen freezes the blocks where they are
    // and does not send them home.
    const atwood::AtwoodScene moved = screen.state().scene;
    screen.backButton.click();
    EXPECT_EQ(navigator.switchedFrom, (std::vector<std::string>{"Form6"}));
    EXPECT_EQ(navigator.switches, (std::vector<std::string>{"Form7"}));
    EXPECT_EQ(enabled(), (Enabled{true, true, false, false}));
    expectFigureShows(moved);
    EXPECT_TRUE(screen.state().redrawOnStart);
    // Load work runs once for a screen. A second run would put the blocks back at home and lose
    // the state the user left.
    screen.raiseLoad();
    EXPECT_EQ(screen.state().scene, moved) << "showing the screen again does not load it again";
    screen.startButton.click();
    EXPECT_EQ(screen.state().scene, atwood::homeScene(atwood::setupFromBars(21, 81), W, H));
}

TEST_F(AtwoodScreenTest, ReturnFromHomeAlsoMakesStartRedraw) {
    // No run has taken place, so the flag must come from the return itself and not from stopping a
    // moving timer.
    screen.backButton.click();
    EXPECT_TRUE(screen.state().redrawOnStart);
    EXPECT_EQ(navigator.switches.size(), 1u);
    recorder.clear();
    screen.startButton.click();
    EXPECT_EQ(count(DrawCall::Kind::FillRect, canvas::kBackground), 2);
}

TEST_F(AtwoodScreenTest, ClosingTheWindowDuringARunEndsTheProgram) {
    testing_support::bringBarsTo(screen, {61, 41});
    screen.startButton.click();
    screen.timer.fire();
    // Closing differs from Return: it stops the timer and ends the program once, without switching
    // to the menu.
    screen.raiseUnload();
    EXPECT_FALSE(screen.timer.Enabled());
    EXPECT_EQ(navigator.ends, 1);
}

TEST_F(AtwoodScreenTest, TheTitleAndThePulleyAreDrawnOnlyOnLoad) {
    // Drops the title and pulley drawn by the load, so a text or pulley circle found at the end
    // was drawn again later.
    recorder.clear();
    // A mass of 0 on the left adds rings of zero forces to the marker rings. The steps that follow
    // take in scroll changes, a full run, a second start, a stop and a return.
    testing_support::bringBarsTo(screen, {1, 31});
    screen.startButton.click();
    testing_support::runToEnd(screen.timer);
    screen.startButton.click();
    for (int i = 0; i < 15; ++i) screen.timer.fire();
    screen.stopButton.click();
    testing_support::bringBarsTo(screen, {91, 31});
    screen.backButton.click();
    for (const DrawCall& c : recorder.calls()) {
        EXPECT_NE(c.kind, DrawCall::Kind::Text);
        if (c.kind == DrawCall::Kind::Circle) {
            // Marker rings and zero-force rings have radius 30, in colour or as erasure, while the
            // pulley's circles measure about 830 and 111 twips. The radius alone therefore shows
            // whether the pulley was touched.
            EXPECT_EQ(c.radius, 30);
        }
    }
}

}  // namespace
