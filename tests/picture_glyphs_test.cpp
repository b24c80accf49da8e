// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures' font is cut down at build time to the characters canvas/pixels/picture_texts finds
// the pictures drawing. Every text the pictures, the run's graph and the series' graph draw, over
// the screens' runs at the ends of their settings and in both locales, has its glyphs in that font:
// a text the tool would miss fails here.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "atwood/atwood_screen.h"
#include "canvas/pixels/glyphs.h"
#include "canvas/utf8.h"
#include "horizontal/horizontal_screen.h"
#include "inclined/inclined_screen.h"
#include "lesson/run_graph.h"
#include "lesson/series_graph.h"
#include "tests/support/driving.h"

namespace {

// Keeps the texts drawn, each with every character the font lacks.
class GlyphCheck final : public canvas::Surface {
  public:
    void line(float, float, float, float, canvas::Rgb, int) override {}
    void fillRect(float, float, float, float, canvas::Rgb) override {}
    void circle(float, float, float, canvas::Rgb, int) override {}
    void arc(float, float, float, double, double, canvas::Rgb, int) override {}
    void text(float, float, const std::string& utf8, canvas::Rgb, double) override {
        ++texts;
        for (char32_t c : canvas::decodeUtf8(utf8)) {
            if (!canvas::pixels::hasGlyph(c)) missing.insert(utf8);
        }
    }
    int texts = 0;
    std::set<std::string> missing;
};

const canvas::NumberLocale kLocales[] = {{".", ","}, {",", "."}};

void drawGraphs(canvas::Surface& surface, const canvas::SimulationScreen& screen) {
    for (const canvas::NumberLocale& locale : kLocales) {
        canvas::drawRunGraph(surface, screen.runRecord(), canvas::kRunGraphSize, locale);
        const canvas::RunSeries& series = screen.series();
        for (const std::size_t x : canvas::seriesSettingColumns(series)) {
            for (const std::size_t y : canvas::seriesOutcomeColumns(series)) {
                canvas::drawSeriesGraph(surface, series, {x, y}, canvas::kSeriesGraphSize, locale);
            }
        }
        canvas::drawSeriesGraph(surface, canvas::RunSeries{}, {}, canvas::kSeriesGraphSize, locale);
    }
}

// Every bar at its least, at its most, and as the screen starts.
enum class Setting { First, Least, Most };

template <typename ScreenType>
void checkScreen(Setting setting) {
    ScreenType screen;
    testing_support::NavigatorStub navigator;
    screen.setNavigator(&navigator);
    GlyphCheck check;
    screen.template control<canvas::PictureBox>("Picture1").setSurface(&check);
    screen.raiseLoad();
    if (setting != Setting::First) {
        std::vector<int> values;
        for (canvas::Control* control : screen.controls()) {
            if (control->kind() != canvas::ControlKind::HScrollBar) continue;
            const auto& bar = static_cast<const canvas::HScrollBar&>(*control);
            values.push_back(setting == Setting::Least ? bar.Min() : bar.Max());
        }
        testing_support::bringBarsTo(screen, values);
    }
    drawGraphs(check, screen);
    screen.template control<canvas::CommandButton>("Command1").click();
    testing_support::runToEnd(screen.template control<canvas::Timer>("Timer1"));
    drawGraphs(check, screen);
    screen.template control<canvas::PictureBox>("Picture1").setSurface(nullptr);
    EXPECT_GT(check.texts, 0);
    EXPECT_TRUE(check.missing.empty()) << screen.name() << " draws \"" << *check.missing.begin()
                                       << "\", which the pictures' font lacks a glyph of";
}

class PictureGlyphs : public ::testing::TestWithParam<Setting> {};

TEST_P(PictureGlyphs, InclinedPlane) {
    checkScreen<inclined::InclinedScreen>(GetParam());
}

TEST_P(PictureGlyphs, HorizontalPlane) {
    checkScreen<horizontal::HorizontalScreen>(GetParam());
}

TEST_P(PictureGlyphs, AtwoodMachine) {
    checkScreen<atwood::AtwoodScreen>(GetParam());
}

std::string settingName(const ::testing::TestParamInfo<Setting>& info) {
    switch (info.param) {
        case Setting::First:
            return "first";
        case Setting::Least:
            return "least";
        case Setting::Most:
            return "most";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(Settings, PictureGlyphs,
                         ::testing::Values(Setting::First, Setting::Least, Setting::Most),
                         settingName);

// The cut font keeps what a number can show in either locale, and nothing else of Latin-1's
// letters than the pictures' words use.
TEST(PictureFont, HoldsTheNumbersAndOnlyThePicturesLetters) {
    for (char32_t c : std::u32string(U"0123456789.,-")) {
        EXPECT_TRUE(canvas::pixels::hasGlyph(c)) << static_cast<unsigned>(c);
    }
    EXPECT_FALSE(canvas::pixels::hasGlyph(U'\u00F1'));  // ñ: no picture writes it
}

}  // namespace
