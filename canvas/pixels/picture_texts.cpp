// SPDX-License-Identifier: GPL-3.0-or-later
// Writes every character the pictures can draw, one code point a line ("U+00E1"), into the file
// named by its argument: the pictures' font (canvas/pixels) is cut down to them at build time.
// The texts come from the drawing itself: each simulation screen is loaded and run to its end with
// its picture drawing into a surface that keeps the texts, and the run's graph is drawn from before
// the run and after it in the point and the comma locale, as is the series' graph, empty and of
// each pair of its columns once the run has joined it; the digits, the minus sign and both
// decimal separators are added, since the numbers a graph shows change with the run. A test
// (canvas/pixels/tests/picture_glyphs_test.cpp) checks the cut font against far more drawing.
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "atwood/atwood_screen.h"
#include "canvas/surface.h"
#include "canvas/utf8.h"
#include "horizontal/horizontal_screen.h"
#include "inclined/inclined_screen.h"
#include "lesson/run_graph.h"
#include "lesson/series_graph.h"

namespace {

class TextKeeper final : public canvas::Surface {
  public:
    void line(float, float, float, float, canvas::Rgb, int) override {}
    void fillRect(float, float, float, float, canvas::Rgb) override {}
    void circle(float, float, float, canvas::Rgb, int) override {}
    void arc(float, float, float, double, double, canvas::Rgb, int) override {}
    void text(float, float, const std::string& utf8, canvas::Rgb, double) override { add(utf8); }

    void add(const std::string& utf8) {
        for (char32_t c : canvas::decodeUtf8(utf8)) characters.insert(c);
    }
    std::set<char32_t> characters;
};

class NoNavigation final : public canvas::Navigator {
  public:
    void switchTo(canvas::Screen&, const std::string&) override {}
    void endProgram() override {}
};

// Far beyond the run of any screen's first settings.
constexpr int kTickBound = 100000;

void keepTexts(canvas::SimulationScreen& screen, TextKeeper& keeper) {
    NoNavigation navigation;
    screen.setNavigator(&navigation);
    screen.control<canvas::PictureBox>("Picture1").setSurface(&keeper);
    screen.raiseLoad();
    const canvas::NumberLocale locales[] = {{".", ","}, {",", "."}};
    for (const canvas::NumberLocale& locale : locales) {
        drawRunGraph(keeper, screen.runRecord(), canvas::kRunGraphSize, locale);
    }
    screen.control<canvas::CommandButton>("Command1").click();
    auto& timer = screen.control<canvas::Timer>("Timer1");
    for (int tick = 0; timer.ticking() && tick < kTickBound; ++tick) timer.fire();
    if (screen.series().empty()) {
        // The inclined plane opens flat, where nothing slides: a run at the steepest slope gives
        // its series a row.
        auto& first = screen.control<canvas::HScrollBar>("HScroll1");
        first.userSetValue(first.Max());
        screen.control<canvas::CommandButton>("Command1").click();
        for (int tick = 0; timer.ticking() && tick < kTickBound; ++tick) timer.fire();
    }
    for (const canvas::NumberLocale& locale : locales) {
        keeper.add(locale.decimalSeparator + locale.groupSeparator);
        drawRunGraph(keeper, screen.runRecord(), canvas::kRunGraphSize, locale);
        // The run ended by itself: the series holds its row, each of whose columns a graph of
        // the series can name.
        const canvas::RunSeries& series = screen.series();
        drawSeriesGraph(keeper, canvas::RunSeries(screen.name()), {}, canvas::kSeriesGraphSize,
                        locale);
        for (const std::size_t x : canvas::seriesSettingColumns(series)) {
            for (const std::size_t y : canvas::seriesOutcomeColumns(series)) {
                drawSeriesGraph(keeper, series, {x, y}, canvas::kSeriesGraphSize, locale);
            }
        }
    }
    screen.control<canvas::PictureBox>("Picture1").setSurface(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: picture_texts FILE\n");
        return 2;
    }
    TextKeeper keeper;
    keeper.add("0123456789-");
    inclined::InclinedScreen inclinedPlane;
    keepTexts(inclinedPlane, keeper);
    horizontal::HorizontalScreen horizontalPlane;
    keepTexts(horizontalPlane, keeper);
    atwood::AtwoodScreen atwoodMachine;
    keepTexts(atwoodMachine, keeper);

    std::string text;
    for (char32_t c : keeper.characters) {
        char line[16];
        std::snprintf(line, sizeof line, "U+%04X\n", static_cast<unsigned>(c));
        text += line;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "picture_texts: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
