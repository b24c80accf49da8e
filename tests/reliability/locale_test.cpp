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
    canvas::NumberLocale separators;
    bool comma;
};

class Locales : public ::testing::TestWithParam<Locale> {
  protected:
    void SetUp() override { canvas::setNumberLocale(GetParam().separators); }
    void TearDown() override { canvas::setNumberLocale({}); }
    // The expected text in this locale.
    const char* pick(const char* point, const char* comma) const {
        return GetParam().comma ? comma : point;
    }
};

template <typename ScreenT>
void runToTheEnd(ScreenT& screen) {
    screen.Command1.click();
    testing_support::runToEnd(screen.Timer1);
}

TEST_P(Locales, InclinedPlane) {
    inclined::InclinedScreen screen;
    screen.raiseLoad();
    EXPECT_EQ(screen.Text2.Text(), "0");
    screen.HScroll1.setValue(30);
    screen.HScroll2.setValue(250);
    EXPECT_EQ(screen.Text1.Text(), "30");
    EXPECT_EQ(screen.Text2.Text(), pick("0.25", "0,25"));
    EXPECT_EQ(screen.Text3.Text(), pick("2.78", "2,78"));
    screen.HScroll2.setValue(0);
    EXPECT_EQ(screen.Text3.Text(), pick("4.90", "4,90"));
    runToTheEnd(screen);
    EXPECT_EQ(screen.Text4.Text(), pick("0.64", "0,64"));
    EXPECT_EQ(screen.Text5.Text(), pick("1.00", "1,00"));
    screen.HScroll1.setValue(10);
    screen.HScroll2.setValue(200);
    EXPECT_EQ(screen.Text3.Text(), "Fricción mayor");
    screen.HScroll1.setValue(0);
    EXPECT_EQ(screen.Text3.Text(), "0");
}

TEST_P(Locales, HorizontalPlane) {
    horizontal::HorizontalScreen screen;
    screen.raiseLoad();
    EXPECT_EQ(screen.Text5.Text(), pick("4.9", "4,9"));
    EXPECT_EQ(screen.Text7.Text(), "245");
    screen.HScroll1.setValue(101);  // 100 kg on the table
    screen.HScroll3.setValue(49);
    EXPECT_EQ(screen.Text3.Text(), pick("0.49", "0,49"));
    EXPECT_EQ(screen.Text5.Text(), pick("0.07", "0,07"));
    EXPECT_EQ(screen.Text7.Text(), pick("486.73", "486,73"));
    runToTheEnd(screen);
    EXPECT_EQ(screen.Text5.Text(), pick("0.065", "0,065"));
    EXPECT_EQ(screen.Text4.Text(), pick("5.540", "5,540"));
    EXPECT_EQ(screen.Text6.Text(), pick("1.003", "1,003"));
    screen.HScroll3.setValue(50);
    EXPECT_EQ(screen.Text5.Text(), "0");
    EXPECT_EQ(screen.Text7.Text(), pick("490.00", "490,00"));
    screen.HScroll1.setValue(1);
    screen.HScroll2.setValue(1);
    EXPECT_EQ(screen.Text5.Text(), "No solución");
}

TEST_P(Locales, AtwoodMachine) {
    atwood::AtwoodScreen screen;
    screen.raiseLoad();
    // Fixed texts, whatever the locale.
    EXPECT_EQ(screen.Text4.Text(), "0.000");
    EXPECT_EQ(screen.Text7.Text(), "0.000");
    EXPECT_EQ(screen.Text5.Text(), "490.00");
    screen.HScroll1.setValue(61);  // 60 kg against 50 kg, then 40 kg
    screen.HScroll2.setValue(41);
    EXPECT_EQ(screen.Text4.Text(), pick("-1.960", "-1,960"));
    EXPECT_EQ(screen.Text7.Text(), pick("1.960", "1,960"));
    EXPECT_EQ(screen.Text5.Text(), pick("470.40", "470,40"));
    runToTheEnd(screen);
    EXPECT_EQ(screen.Text3.Text(), pick("1.000", "1,000"));
    EXPECT_EQ(screen.Text6.Text(), pick("0.980", "0,980"));
    screen.HScroll1.setValue(41);
    EXPECT_EQ(screen.Text4.Text(), pick("0.000", "0,000"));
    EXPECT_EQ(screen.Text5.Text(), pick("392.00", "392,00"));
}

INSTANTIATE_TEST_SUITE_P(Separators, Locales,
                         ::testing::Values(Locale{"point_decimal", {".", ","}, false},
                                           Locale{"comma_decimal", {",", "."}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
