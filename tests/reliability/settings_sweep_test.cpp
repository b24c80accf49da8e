// SPDX-License-Identifier: GPL-3.0-or-later
// Every setting of every bar, reached by scroll changes on the screens themselves, under
// floating-point traps: the results, the home layout and its drawing run for each one, every
// drawing call has finite coordinates and arc angles within a full turn, and every result box
// holds a number in its pattern or one of the verdicts the screen may show.
#include <gtest/gtest.h>

#include <string>

#include "atwood/atwood_screen.h"
#include "horizontal/horizontal_screen.h"
#include "inclined/inclined_screen.h"
#include "tests/support/checking_surface.h"
#include "tests/support/text_patterns.h"

namespace {

using testing_support::CheckingSurface;
using testing_support::FloatingPointTraps;
using testing_support::isIntegerText;
using testing_support::matchesDisplayPattern;

// Visits every value of the bars in turn, the last bar fastest, sweeping each bar back and forth
// so that every step is one scroll change; calls `visit` after each change.
template <typename Visit>
void sweep(std::vector<canvas::HScrollBar*> bars, std::size_t level, std::vector<int>& direction,
           const Visit& visit) {
    canvas::HScrollBar& bar = *bars[level];
    const int span = bar.Max() - bar.Min() + 1;
    for (int k = 0; k < span && !::testing::Test::HasFailure(); ++k) {
        if (k > 0) {
            bar.setValue(bar.Value() + direction[level]);
            visit();
        }
        if (level + 1 < bars.size()) sweep(bars, level + 1, direction, visit);
    }
    direction[level] = -direction[level];
}

// Starts every bar at its minimum, having moved each once, so the first setting is also a change.
template <typename Visit>
long sweepAll(std::vector<canvas::HScrollBar*> bars, const Visit& visit) {
    for (canvas::HScrollBar* bar : bars) {
        bar->setValue(bar->Min() + 1);
        bar->setValue(bar->Min());
    }
    long visits = 1;
    visit();
    std::vector<int> direction(bars.size(), +1);
    sweep(bars, 0, direction, [&] {
        ++visits;
        visit();
    });
    return visits;
}

class SettingsSweep : public ::testing::Test {
  protected:
    void SetUp() override { canvas::setNumberLocale({}); }
    CheckingSurface surface;
};

TEST_F(SettingsSweep, InclinedPlaneEveryAngleAndFriction) {
    FloatingPointTraps traps;
    inclined::InclinedScreen screen;
    screen.picture.setSurface(&surface);
    screen.raiseLoad();
    const long visits = sweepAll({&screen.angleBar, &screen.frictionBar}, [&] {
        const std::string& a = screen.accelerationBox.Text();
        ASSERT_TRUE(a == "Fricción mayor" || a == "0" || matchesDisplayPattern(a, 2))
            << a << " at " << screen.angleBar.Value() << "/" << screen.frictionBar.Value();
        ASSERT_TRUE(isIntegerText(screen.angleBox.Text()));
        ASSERT_EQ(screen.frictionBox.Text(),
                  canvas::textOfDouble(screen.frictionBar.Value() / 1000.0));
    });
    EXPECT_EQ(visits, 91 * 1001);
    EXPECT_TRUE(surface.refused.empty()) << surface.refused.front();
}

TEST_F(SettingsSweep, HorizontalPlaneEveryMassAndFriction) {
    FloatingPointTraps traps;
    horizontal::HorizontalScreen screen;
    screen.picture.setSurface(&surface);
    screen.raiseLoad();
    const long visits = sweepAll({&screen.mass1Bar, &screen.mass2Bar, &screen.frictionBar}, [&] {
        const std::string& a = screen.accelerationBox.Text();
        const std::string& t = screen.tensionBox.Text();
        const bool threeDecimals = matchesDisplayPattern(a, 3);
        const bool twoDecimals = matchesDisplayPattern(a, 2);
        ASSERT_TRUE(a == "No solución" || a == "0" || threeDecimals || twoDecimals)
            << a << " at " << screen.mass1Bar.Value() << "/" << screen.mass2Bar.Value() << "/"
            << screen.frictionBar.Value();
        ASSERT_TRUE(matchesDisplayPattern(t, 2)) << t;
        ASSERT_TRUE(isIntegerText(screen.mass1Box.Text()));
        ASSERT_TRUE(isIntegerText(screen.mass2Box.Text()));
    });
    EXPECT_EQ(visits, 101L * 101 * 101);
    EXPECT_TRUE(surface.refused.empty()) << surface.refused.front();
}

TEST_F(SettingsSweep, AtwoodMachineEveryPairOfMasses) {
    FloatingPointTraps traps;
    atwood::AtwoodScreen screen;
    screen.picture.setSurface(&surface);
    screen.raiseLoad();
    const long visits = sweepAll({&screen.mass1Bar, &screen.mass2Bar}, [&] {
        for (const canvas::TextBox* box : {&screen.acceleration1Box, &screen.acceleration2Box}) {
            ASSERT_TRUE(box->Text() == "No hay solución" || matchesDisplayPattern(box->Text(), 3))
                << box->Text() << " at " << screen.mass1Bar.Value() << "/"
                << screen.mass2Bar.Value();
        }
        const std::string& t = screen.tensionBox.Text();
        ASSERT_TRUE(t == "No hay solución" || matchesDisplayPattern(t, 2)) << t;
    });
    EXPECT_EQ(visits, 101 * 101);
    EXPECT_TRUE(surface.refused.empty()) << surface.refused.front();
}

TEST(DisplayPatternCheck, AcceptsThePatternsAndNothingElse) {
    const canvas::NumberLocale point{".", ","};
    const canvas::NumberLocale comma{",", "."};
    EXPECT_TRUE(matchesDisplayPattern("1,234.50", 2, point));
    EXPECT_TRUE(matchesDisplayPattern("-0.049", 3, point));
    EXPECT_TRUE(matchesDisplayPattern("1.234,50", 2, comma));
    for (const char* wrong : {"1234.50", "1,234.5", "0.1", ",123.00", "12,34.00", "--1.00", "1.00x",
                              "", "No solución"}) {
        EXPECT_FALSE(matchesDisplayPattern(wrong, 2, point)) << wrong;
    }
}

}  // namespace
