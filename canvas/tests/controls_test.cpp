// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "canvas/controls.h"
#include "canvas/screen.h"
#include "tests/support/recording_surface.h"

namespace {

// The click on the disabled button is dropped, not saved up for later: of three clicks the first
// and the last count.
TEST(CommandButton, DisabledRaisesNoClick) {
    canvas::CommandButton button("Command1");
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    button.click();
    button.setEnabled(false);
    button.click();
    button.setEnabled(true);
    button.click();
    EXPECT_EQ(clicks, 2);
}

// From 51, the equal value raises nothing, then come 52, 57 by the large step and 56 by the small
// one. 500 is held at 101, so the 101 that follows is no change, and -500 is held at 1.
TEST(HScrollBar, ChangeFollowsEveryChangeOfValueAndNothingForAnEqualValue) {
    canvas::HScrollBar bar("HScroll1");
    bar.configure(1, 101, 1, 5, 51);
    std::vector<int> seen;
    bar.onChange = [&] { seen.push_back(bar.Value()); };
    bar.setValue(51);
    bar.setValue(52);
    bar.userStepLarge(+1);
    bar.userStepSmall(-1);
    bar.setValue(500);
    bar.setValue(101);
    bar.setValue(-500);
    EXPECT_EQ(seen, (std::vector<int>{52, 57, 56, 101, 1}));
}

// The three user calls leave the value at 0 and raise nothing. setValue ignores the disabled state
// and still raises Change, which is the one change counted.
TEST(HScrollBar, DisabledBlocksTheUserButNotTheProgram) {
    canvas::HScrollBar bar("HScroll1");
    bar.configure(0, 90, 1, 5, 0);
    int changes = 0;
    bar.onChange = [&] { ++changes; };
    bar.setEnabled(false);
    bar.userStepSmall(+1);
    bar.userStepLarge(+1);
    bar.userSetValue(30);
    EXPECT_EQ(bar.Value(), 0);
    bar.setValue(30);
    EXPECT_EQ(bar.Value(), 30);
    EXPECT_EQ(changes, 1);
}

// fire() checks the state itself, so a tick that arrives after the timer was disabled is dropped.
TEST(Timer, FiresOnlyWhileEnabledWithAnInterval) {
    canvas::Timer timer("Timer1");
    int ticks = 0;
    timer.onTimer = [&] { ++ticks; };
    timer.fire();  // enabled, interval 0: never fires
    timer.setInterval(100);
    timer.fire();
    timer.setEnabled(false);
    timer.fire();
    EXPECT_EQ(ticks, 1);
}

TEST(TextBox, ProgramWriteReplacesTypedText) {
    canvas::TextBox box("Text1");
    int notified = 0;
    box.setObserver([&] { ++notified; });
    box.setText("50");
    box.userEdited("abc");
    // The program writes the same "50" as before, yet this write must be announced, or a widget
    // would go on showing the typed "abc".
    box.setText("50");
    EXPECT_EQ(box.Text(), "50");
    EXPECT_EQ(notified, 2);
}

TEST(PictureBox, CoordinatesReachTheSurfaceInSinglePrecision) {
    canvas::PictureBox picture("Picture1");
    testing_support::RecordingSurface surface;
    picture.setSurface(&surface);
    picture.DrawWidth = 2;
    const double x = 0.1 + 0.2;  // 0.30000000000000004
    picture.line(x, 1.0 / 3, 100, 200, canvas::kBlue);
    // A fatal check, because the lines below index the first call.
    ASSERT_EQ(surface.calls().size(), 1u);
    EXPECT_EQ(surface.calls()[0].x1, static_cast<float>(x));
    EXPECT_EQ(surface.calls()[0].y1, static_cast<float>(1.0 / 3));
    EXPECT_EQ(surface.calls()[0].penWidth, 2);
    // Drawing a line moves the current position to its end, and print starts there, hence the text
    // at 100. The text is black although the line was blue: a colour given to line() is not
    // carried over.
    EXPECT_EQ(picture.CurrentX, 100);
    EXPECT_EQ(picture.CurrentY, 200);
    picture.print("Plano");
    EXPECT_EQ(surface.calls()[1].kind, testing_support::DrawCall::Kind::Text);
    EXPECT_EQ(surface.calls()[1].x, 100.0f);
    EXPECT_EQ(surface.calls()[1].colour, canvas::kBlack);
}

TEST(PictureBoxDeathTest, ArcAngleOutsideAFullTurnFailsLoudly) {
#if !GTEST_HAS_DEATH_TEST
    GTEST_SKIP() << "no death tests on this platform";
#elif defined(MOVAREL_CONTRACTS)
    canvas::PictureBox picture("Picture1");
    // Each statement runs in a child process, whose error output must match "arc angle", so the
    // test can go on to the next. 6.2832 is just above a full turn of 6.28318..., and NaN must be
    // refused although every ordering comparison with it is false.
    EXPECT_DEATH(picture.arc(0, 0, 60, canvas::kRed, 3.1416, 6.2832), "arc angle");
    EXPECT_DEATH(picture.arc(0, 0, 60, canvas::kRed, -0.001, 1), "arc angle");
    EXPECT_DEATH(picture.arc(0, 0, 60, canvas::kRed, std::nan(""), 1), "arc angle");
#else
    // Without contracts the offending arc is left out.
    canvas::PictureBox picture("Picture1");
    testing_support::RecordingSurface surface;
    picture.setSurface(&surface);
    picture.arc(0, 0, 60, canvas::kRed, 3.1416, 6.2832);
    picture.arc(0, 0, 60, canvas::kRed, -0.001, 1);
    picture.arc(0, 0, 60, canvas::kRed, std::nan(""), 1);
    EXPECT_TRUE(surface.calls().empty());
#endif
}

TEST(PictureBox, ArcAnglesAtTheEndsOfAFullTurnPass) {
    canvas::PictureBox picture("Picture1");
    testing_support::RecordingSurface surface;
    picture.setSurface(&surface);
    // Both ends of the range are allowed, 0 and exactly two pi. The next arc has a start greater
    // than its end, which also passes: the angles need not be in ascending order.
    picture.arc(0, 0, 60, canvas::kRed, 0, 2 * std::numbers::pi);
    picture.arc(0, 0, 60, canvas::kRed, 6.2657, 1.5708);
    EXPECT_EQ(surface.calls().size(), 2u);
}

class CountingScreen final : public canvas::Screen {
  public:
    CountingScreen() : Screen("Form9", "Prueba.") {}
    int loads = 0;

  protected:
    void onLoad() override { ++loads; }
};

// The second raiseLoad finds the screen already loaded and leaves onLoad uncalled, so work done
// there is not repeated.
TEST(Screen, LoadRunsOnce) {
    CountingScreen screen;
    screen.raiseLoad();
    screen.raiseLoad();
    EXPECT_EQ(screen.loads, 1);
    EXPECT_TRUE(screen.loaded());
}

}  // namespace
