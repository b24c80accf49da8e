// SPDX-License-Identifier: GPL-3.0-or-later
// The result texts of one scenario on each screen under a point-decimal and under a
// comma-decimal locale; the fixed texts stay as they are in both.
#include <gtest/gtest.h>

#include "atwood/atwood_screen.h"
#include "canvas/numbers.h"
#include "horizontal/horizontal_screen.h"
#include "inclined/inclined_screen.h"
#include "tests/support/driving.h"

namespace {

struct Locale {
    const char* name;
    // The decimal separator comes first, the thousands separator second.
    canvas::NumberLocale separators;
    // Chooses between the two texts given to `pick`. Nothing derives it from `separators`, so the
    // two must be kept in agreement by hand.
    bool comma;
};

class Locales : public ::testing::TestWithParam<Locale> {
  protected:
    void SetUp() override { canvas::setNumberLocale(GetParam().separators); }
    // The number locale outlives the screen and the test, so it goes back to the default here and
    // the next test does not inherit a comma.
    void TearDown() override { canvas::setNumberLocale({}); }
    // The expected text in this locale.
    const char* pick(const char* point, const char* comma) const {
        return GetParam().comma ? comma : point;
    }
};

TEST_P(Locales, InclinedPlane) {
    inclined::InclinedScreen screen;
    screen.raiseLoad();
    EXPECT_EQ(screen.frictionBox.Text(), "0");
    screen.angleBar.setValue(30);
    // This bar counts thousandths, so 250 is 0.25. With g = 9.8 the acceleration is 9.8 · (sin 30°
    // − 0.25 · cos 30°) = 2.78.
    screen.frictionBar.setValue(250);
    EXPECT_EQ(screen.angleBox.Text(), "30");
    EXPECT_EQ(screen.frictionBox.Text(), pick("0.25", "0,25"));
    EXPECT_EQ(screen.accelerationBox.Text(), pick("2.78", "2,78"));
    screen.frictionBar.setValue(0);
    EXPECT_EQ(screen.accelerationBox.Text(), pick("4.90", "4,90"));
    screen.startButton.click();
    // At 0.64 s the block has gone ½ · 4.9 · 0.64² = 1.0035 m, shown as 1.00.
    testing_support::runToEnd(screen.timer);
    EXPECT_EQ(screen.timeBox.Text(), pick("0.64", "0,64"));
    EXPECT_EQ(screen.distanceBox.Text(), pick("1.00", "1,00"));
    screen.angleBar.setValue(10);
    // tan 10° is about 0.176, less than the coefficient 0.2, so the block cannot slide and a
    // verdict replaces the number.
    screen.frictionBar.setValue(200);
    EXPECT_EQ(screen.accelerationBox.Text(), "Fricción mayor");
    screen.angleBar.setValue(0);
    EXPECT_EQ(screen.accelerationBox.Text(), "0");
}

TEST_P(Locales, HorizontalPlane) {
    horizontal::HorizontalScreen screen;
    screen.raiseLoad();
    EXPECT_EQ(screen.accelerationBox.Text(), pick("4.9", "4,9"));
    EXPECT_EQ(screen.tensionBox.Text(), "245");
    screen.mass1Bar.setValue(101);  // 100 kg on the table
    // This bar counts hundredths. The acceleration is 9.8 · (50 − 0.49 · 100) / 150 = 0.0653 and
    // the tension 50 · (9.8 − 0.0653) = 486.73.
    screen.frictionBar.setValue(49);
    EXPECT_EQ(screen.frictionBox.Text(), pick("0.49", "0,49"));
    EXPECT_EQ(screen.accelerationBox.Text(), pick("0.07", "0,07"));
    EXPECT_EQ(screen.tensionBox.Text(), pick("486.73", "486,73"));
    screen.startButton.click();
    testing_support::runToEnd(screen.timer);
    // The same acceleration had two decimals before the run; after it the box has three.
    EXPECT_EQ(screen.accelerationBox.Text(), pick("0.065", "0,065"));
    EXPECT_EQ(screen.timeBox.Text(), pick("5.540", "5,540"));
    EXPECT_EQ(screen.distanceBox.Text(), pick("1.003", "1,003"));
    // Friction of 0.5 · 100 kg now balances the hanging 50 kg exactly, so the tension is the full
    // weight, 50 · 9.8.
    screen.frictionBar.setValue(50);
    EXPECT_EQ(screen.accelerationBox.Text(), "0");
    EXPECT_EQ(screen.tensionBox.Text(), pick("490.00", "490,00"));
    // Position 1 is 0 kg, so both blocks are without mass and there is no total to divide by.
    screen.mass1Bar.setValue(1);
    screen.mass2Bar.setValue(1);
    EXPECT_EQ(screen.accelerationBox.Text(), "No solución");
}

TEST_P(Locales, AtwoodMachine) {
    atwood::AtwoodScreen screen;
    screen.raiseLoad();
    // Fixed texts, whatever the locale.
    EXPECT_EQ(screen.acceleration1Box.Text(), "0.000");
    EXPECT_EQ(screen.acceleration2Box.Text(), "0.000");
    EXPECT_EQ(screen.tensionBox.Text(), "490.00");
    screen.mass1Bar.setValue(61);  // 60 kg against 50 kg, then 40 kg
    screen.mass2Bar.setValue(41);
    // The size is 9.8 · (60 − 40) / 100 = 1.96, negative for the heavier block, which goes down.
    // The tension is 2 · 60 · 40 · 9.8 / 100 = 470.4.
    EXPECT_EQ(screen.acceleration1Box.Text(), pick("-1.960", "-1,960"));
    EXPECT_EQ(screen.acceleration2Box.Text(), pick("1.960", "1,960"));
    EXPECT_EQ(screen.tensionBox.Text(), pick("470.40", "470,40"));
    screen.startButton.click();
    testing_support::runToEnd(screen.timer);
    EXPECT_EQ(screen.timeBox.Text(), pick("1.000", "1,000"));
    EXPECT_EQ(screen.distanceBox.Text(), pick("0.980", "0,980"));
    screen.mass1Bar.setValue(41);
    // Zero again, but this one is formatted after a bar change and follows the locale, unlike the
    // text shown on loading.
    EXPECT_EQ(screen.acceleration1Box.Text(), pick("0.000", "0,000"));
    EXPECT_EQ(screen.tensionBox.Text(), pick("392.00", "392,00"));
}

// Each test above runs once per locale. The name becomes part of the test's name, so it may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Separators, Locales,
                         ::testing::Values(Locale{"point_decimal", {".", ","}, false},
                                           Locale{"comma_decimal", {",", "."}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
