// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "horizontal/horizontal_screen.h"
#include "horizontal/tests/horizontal_histories.h"
#include "tests/support/driving.h"
#include "tests/support/picture_testing.h"
#include "tests/support/recording_surface.h"

namespace {

using horizontal::HorizontalScreen;
using horizontal_testing::HistoryStep;
using horizontal_testing::kHistories;
using horizontal_testing::kScreenName;
using horizontal_testing::ticks;
using testing_support::differingPixels;
using testing_support::DrawCall;
using testing_support::pixelsOf;
using testing_support::runToEnd;

// Checks the desktop image of the horizontal plane by its drawing calls and by its pixels. The
// history tests drive a screen through a series of steps while noting the shapes it last drew,
// then make one more bar change and ask that exactly those shapes are erased and that the result
// equals a screen brought straight to the same bars. The other tests look at chosen regions: the
// pulley's arm during a run, the colours after loading, and the marks a run leaves. Coordinates
// are twips, 15 to a pixel at ratio 1, so the picture is 472 by 400 pixels there.
constexpr double W = 7080;
constexpr double H = 6000;

// The arm is told by its starting corner (5664, 1200) alone. The casts bring the expected values
// to the float precision of the recorded ones, which an exact comparison needs.
bool isPulley(const DrawCall& c) {
    const bool wheel = c.kind == DrawCall::Kind::Circle && c.radius == static_cast<float>(0.03 * H);
    const bool arm = c.kind == DrawCall::Kind::Line && c.x1 == static_cast<float>(0.8 * W) &&
                     c.y1 == static_cast<float>(0.2 * H);
    return c.colour == canvas::kBlack && (wheel || arm);
}

// Marks are kept out of the figure because they gather over a run and are wiped by area, not
// erased shape by shape.
bool isMarkerDot(const DrawCall& c) {
    return c.kind == DrawCall::Kind::Circle && c.colour == canvas::kBlue;
}

// A shape regardless of colour and of the direction a segment was drawn in.
std::tuple<int, float, float, float, float, double, double, int> shapeOf(const DrawCall& c) {
    const bool round = c.kind == DrawCall::Kind::Circle || c.kind == DrawCall::Kind::Arc;
    // The sum stands for the call's own coordinate as long as one of x1 and x is zero; the same
    // goes for y1 and y.
    float a = round ? c.cx : c.x1 + c.x;
    float b = round ? c.cy : c.y1 + c.y;
    float x = round ? c.radius : c.x2;
    float y = c.y2;
    // Puts the end with the smaller x first, or the smaller y where the x are equal: a line from
    // (5, 1) to (2, 3) becomes (2, 3) to (5, 1), the same as its reverse.
    if (c.kind == DrawCall::Kind::Line && std::tie(x, y) < std::tie(a, b)) {
        std::swap(a, x);
        std::swap(b, y);
    }
    return {static_cast<int>(c.kind), a, b, x, y, c.startRad, c.endRad, c.penWidth};
}

// Sorting makes the comparison blind to drawing order, while repeated shapes stay in the list, so
// one erased twice does not match one drawn once.
std::vector<std::tuple<int, float, float, float, float, double, double, int>> shapes(
    const std::vector<DrawCall>& calls) {
    std::vector<std::tuple<int, float, float, float, float, double, double, int>> out;
    for (const DrawCall& c : calls) out.push_back(shapeOf(c));
    std::sort(out.begin(), out.end());
    return out;
}

using Shown = testing_support::ImageScreen<HorizontalScreen>;

// A freshly loaded screen brought to the given bars by changes alone, each bar moved at least
// once.
QImage freshPicture(int mass1, int mass2, int frictionSteps, double dpr) {
    Shown fresh(dpr);
    testing_support::bringBarsTo(fresh.screen(), {mass1 + 1, frictionSteps, mass2 + 1});
    // The deep copy does not depend on the local screen, which is gone once this returns.
    return fresh.picture().copy();
}

bool savingPictures() {
    // The variable's presence alone counts, whatever its value.
    return std::getenv("HORIZONTAL_SAVE_PICTURES") != nullptr;
}

class Pictures : public ::testing::TestWithParam<testing_support::HistoryCase> {};

// Plays the steps before the last as separate events, each replacing the record of the standing
// figure if it drew one, then judges the last change twice: by its erasing calls and by its
// pixels.
TEST_P(Pictures, OneMoreChangeLeavesThePictureOfAFreshScreen) {
    const testing_support::History& history = *GetParam().history;
    const double dpr = GetParam().ratio;
    Shown driven(dpr);
    HorizontalScreen& screen = driven.screen();
    // What the last drawing pass put on the picture, besides the pulley and the marks.
    std::vector<DrawCall> onPicture(driven.calls().calls().begin() + 10,
                                    driven.calls().calls().end());
    auto keepFigure = [&] {
        std::vector<DrawCall> drawn;
        for (const DrawCall& c : driven.calls().calls()) {
            if (c.colour != canvas::kBackground && !isPulley(c) && !isMarkerDot(c)) {
                drawn.push_back(c);
            }
        }
        // An event that draws no figure, such as a stop, leaves the earlier one standing, so the
        // record must survive it.
        if (!drawn.empty()) onPicture = drawn;
    };
    // Skipping the ten table lines still leaves the load's pulley and arm, which the final change
    // is not expected to erase.
    std::erase_if(onPicture, [](const DrawCall& c) { return isPulley(c); });
    // One event at a time, so that the figure kept is the last pass's.
    auto event = [&](const HistoryStep& step) {
        driven.calls().clear();
        testing_support::apply(screen, step);
        keepFigure();
    };
    const HistoryStep& finalChange = history.steps.back();
    for (auto step = history.steps.begin(); step != history.steps.end() - 1; ++step) {
        // Ticks are split up because thirty in one event would record the figures of thirty
        // passes, of which just the last still stands.
        if (step->op == HistoryStep::Ticks) {
            for (int i = 0; i < step->value; ++i) event(ticks(1));
        } else if (step->op == HistoryStep::ToEnd) {
            while (screen.timer.ticking()) event(ticks(1));
        } else {
            event(*step);
        }
    }
    // The first tick of a run disables the bars, so a history must stop, return or finish before
    // its last change, or make it while the run is still armed.
    ASSERT_TRUE(screen.mass1Bar.Enabled()) << "the sequence must leave the bars free";
    driven.calls().clear();
    testing_support::apply(screen, finalChange);

    // The change erases exactly the shapes last drawn.
    std::vector<DrawCall> erased;
    for (const DrawCall& c : driven.calls().calls()) {
        // Background rectangles clear whole areas and match no single drawn shape, so they are
        // left out.
        if (c.colour == canvas::kBackground && c.kind != DrawCall::Kind::FillRect) {
            erased.push_back(c);
        }
    }
    EXPECT_EQ(shapes(erased), shapes(onPicture));

    // Read back from the bars, since the final change sets one of them and the others keep what
    // the history gave them.
    const int mass1 = screen.mass1Bar.Value() - 1;
    const int mass2 = screen.mass2Bar.Value() - 1;
    const int steps = screen.frictionBar.Value();
    const QImage reference = freshPicture(mass1, mass2, steps, dpr);
    const long differing = differingPixels(driven.picture(), reference);
    const std::string name =
        std::string("horizontal_") + history.name + "_" + testing_support::ratioName(dpr);
    // The streamed part is evaluated on failure alone, so a passing case writes no image here.
    EXPECT_EQ(differing, 0) << testing_support::saveForInspection(driven.picture(), name) << " "
                            << testing_support::saveForInspection(reference, name + "_fresh");
    if (savingPictures()) testing_support::saveForInspection(driven.picture(), name);
}

// The pixel buffer tests take the same table, so a history added there runs against both pictures.
INSTANTIATE_TEST_SUITE_P(Form3, Pictures,
                         ::testing::ValuesIn(testing_support::historyCases(kScreenName,
                                                                           kHistories)),
                         testing_support::historyCaseName);

// The pixels a single black segment sets on an empty picture of the screen's size.
QImage segmentAlone(double x1, double y1, double x2, double y2, double dpr) {
    canvas::PictureBox picture("Picture1");
    // The same place and pen width as on the form, so that the segment covers the same pixels as
    // the arm there.
    picture.place({3480, 1680, 7080, 6000});
    picture.DrawWidth = 2;
    auto image = testing_support::attach<testing_support::ShownPicture>(picture, dpr);
    picture.line(x1, y1, x2, y2, canvas::kBlack);
    return image->image().copy();
}

TEST(Form3Picture, ThePulleyArmStaysWholeWhileBlock1CrossesIt) {
    Shown driven(1.0);
    HorizontalScreen& screen = driven.screen();
    // A mass of 0 kg gives block 1 no width, and 1 kg hanging pulls it along.
    screen.mass1Bar.setValue(1);
    screen.mass2Bar.setValue(2);
    screen.startButton.click();
    const QImage arm = segmentAlone(0.8 * W, 0.2 * H, 0.873 * W, 0.1565 * H, 1.0);
    std::vector<QPoint> armPixels;
    for (int y = 0; y < arm.height(); ++y) {
        for (int x = 0; x < arm.width(); ++x) {
            // The top left corner is far from the segment and serves as the background sample.
            if (arm.pixel(x, y) != arm.pixel(0, 0)) armPixels.emplace_back(x, y);
        }
    }
    // The arm spans about 34 pixel columns, from 377 to 412; an empty list would let the loop
    // below pass without checking anything.
    ASSERT_GT(armPixels.size(), 30u);
    bool crossed = false;
    while (screen.timer.ticking()) {
        screen.timer.fire();
        // Block 1, a line of zero width, reaches the arm's height range near the end.
        crossed |= screen.state().scene.block1.right > 0.8 * W;
        for (const QPoint& at : armPixels) {
            // The mask drops the alpha byte, leaving 0 for black. Looking after each tick catches
            // a cut that a later redraw would mend.
            ASSERT_EQ(driven.picture().pixel(at) & 0xffffff, 0u)
                << "arm cut at " << at.x() << "," << at.y() << " "
                << testing_support::saveForInspection(driven.picture(), "horizontal_arm");
        }
    }
    // Without a crossing the arm was never at risk and the checks above would prove nothing.
    EXPECT_TRUE(crossed);
    if (savingPictures()) testing_support::saveForInspection(driven.picture(), "horizontal_arm");
}

TEST(Form3Picture, LoadDrawsEveryPartInItsColour) {
    Shown driven(1.0);
    const QImage& p = driven.picture();
    EXPECT_GT(pixelsOf(p, canvas::kBlack), 2000);
    EXPECT_GT(pixelsOf(p, canvas::kBlue), 200);
    EXPECT_GT(pixelsOf(p, canvas::kRed), 50);
    EXPECT_GT(pixelsOf(p, canvas::kYellow), 5);
    EXPECT_GT(pixelsOf(p, canvas::kGreen), 50);
    // Block 1's top side at 0.08 H, 15 twips a pixel.
    int blueOnTop = 0;
    for (int y = 30; y <= 34; ++y) {
        // The column is the middle of block 1 at home, 1239 twips or pixel 82. Its top lies at 480
        // twips, row 32, and two rows either side allow for the pen.
        blueOnTop += (p.pixel(static_cast<int>(0.175 * W / 15), y) & 0xffffff) == 0x0000ffu;
    }
    EXPECT_GT(blueOnTop, 0);
    if (savingPictures()) testing_support::saveForInspection(p, "horizontal_load");
}

TEST(Form3Picture, ARunLeavesMarksThatTheNextChangeWipes) {
    Shown driven(1.0);
    HorizontalScreen& screen = driven.screen();
    screen.startButton.click();
    runToEnd(screen.timer);
    // Six marks per block, each a blue ring of radius 30 twips (2 pixels), in the picture as
    // shown after the last event.
    auto blueIn = [&](double left, double top, double right, double bottom) {
        // Fetched at each call, so that the counts after the change see the new image.
        const QImage& p = driven.picture();
        long count = 0;
        for (int y = static_cast<int>(top / 15); y < static_cast<int>(bottom / 15); ++y) {
            for (int x = static_cast<int>(left / 15); x < static_cast<int>(right / 15); ++x) {
                count += (p.pixel(x, y) & 0xffffff) == 0x0000ffu;
            }
        }
        return count;
    };
    // Block 1's marks sit at 0.05 H, pixel row 20, and the strip covers rows 16 to 23. The bound
    // asks for more than eight blue pixels a ring on average.
    EXPECT_GT(blueIn(0.1 * W, 0.04 * H, 0.9 * W, 0.06 * H), 6 * 8);
    EXPECT_GT(blueIn(0.75 * W, 0.26 * H, 0.84 * W, 0.9 * H), 6 * 8);
    if (savingPictures()) {
        testing_support::saveForInspection(driven.picture(), "horizontal_after_run");
    }
    // The bar stands at 0 after loading, so 1 is a real change and raises the event that wipes the
    // marks.
    screen.frictionBar.setValue(1);
    // Zero can be asked for because the figure at home has no blue in either region.
    EXPECT_EQ(blueIn(0.1 * W, 0.04 * H, 0.9 * W, 0.06 * H), 0);
    EXPECT_EQ(blueIn(0.75 * W, 0.26 * H, 0.84 * W, 0.9 * H), 0);
}

}  // namespace
