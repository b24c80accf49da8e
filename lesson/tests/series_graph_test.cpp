// SPDX-License-Identifier: GPL-3.0-or-later
// The series' graph on the calls that reach the surface: a point for each run, placed in
// proportion to its values from where the axes cross at 0, below the horizontal axis for a
// negative outcome; nice ticks in the locale's numbers spanning every point; the axes named by
// the chosen columns' heads; and a note, no point, while the series is empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "canvas/pixels/pixel_surface.h"
#include "lesson/series_graph.h"
#include "tests/support/pixel_pictures.h"
#include "tests/support/recording_surface.h"

namespace {

using testing_support::DrawCall;
using Kind = DrawCall::Kind;

// An Atwood machine's series: mass 1 against a signed acceleration of it.
canvas::RunSeries atwoodSeries() {
    canvas::RunSeries series("Form6");
    const double masses[][3] = {{10, 50, 4.9}, {30, 20, -1.96}, {50, 25, -3.27}};
    for (const auto& m : masses) {
        canvas::RunRecord record{"Máquina de Atwood",
                                 {{{"Masa 1", "kg", m[0]}, {"Masa 2", "kg", m[1]}},
                                  {{"Aceleración Masa 1", "m/s²", m[2]},
                                   {"Aceleración Masa 2", "m/s²", -m[2]},
                                   {"Tensión", "N", 100}},
                                  m[2]},
                                 {}};
        series.add(record, {1, 1, 3});
    }
    return series;
}

std::vector<DrawCall> drawn(const canvas::RunSeries& series, canvas::SeriesAxes axes) {
    testing_support::RecordingSurface surface;
    canvas::drawSeriesGraph(surface, series, axes);
    return surface.calls();
}

TEST(SeriesGraph, EachRunIsAPointInProportionToItsValuesFromTheAxesAtZero) {
    const canvas::RunSeries series = atwoodSeries();
    for (const std::size_t y : {2u, 3u}) {  // the acceleration of mass 1, then of mass 2
        SCOPED_TRACE(y);
        const std::vector<DrawCall> calls = drawn(series, {0, y});
        std::vector<const DrawCall*> axes;
        std::vector<const DrawCall*> points;
        for (const DrawCall& c : calls) {
            if (c.kind == Kind::Line && c.colour == canvas::kBlack) axes.push_back(&c);
            if (c.kind == Kind::Circle) points.push_back(&c);
        }
        ASSERT_EQ(axes.size(), 2u);
        ASSERT_EQ(points.size(), series.rows().size());
        const float axisX = axes[0]->x1;  // the vertical axis, at mass 0
        const float axisY = axes[1]->y1;  // the horizontal axis, at an acceleration of 0
        const auto& rows = series.rows();
        const double perKg = (points[0]->cx - axisX) / rows[0][0];
        const double perMps2 = (axisY - points[0]->cy) / rows[0][y];
        EXPECT_GT(perKg, 0);
        EXPECT_GT(perMps2, 0);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(points[i]->cx - axisX, perKg * rows[i][0], 0.5);
            EXPECT_NEAR(axisY - points[i]->cy, perMps2 * rows[i][y], 0.5);
        }
    }
}

TEST(SeriesGraph, TheTicksSpanEveryPointInTheLocalesNumbersUnderTheColumnsHeads) {
    const canvas::RunSeries series = atwoodSeries();
    testing_support::RecordingSurface surface;
    canvas::drawSeriesGraph(surface, series, {1, 4}, canvas::kSeriesGraphSize, {",", "."});
    std::vector<std::string> texts;
    for (const DrawCall& c : surface.calls()) {
        if (c.kind == Kind::Text) texts.push_back(c.text);
    }
    const auto has = [&](const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    };
    EXPECT_TRUE(has("Masa 2 (kg)"));
    EXPECT_TRUE(has("Tensión (N)"));
    // Masses 20 to 50 kg from 0, a step of 10; a tension of 100 N from 0, a step of 20.
    for (const char* tick : {"0", "10", "50", "20", "100"}) EXPECT_TRUE(has(tick)) << tick;
    EXPECT_FALSE(has("120"));

    // Accelerations from -3,27 to 4,9 m/s²: ticks of 2 from -4 to 6.
    texts.clear();
    surface.clear();
    canvas::drawSeriesGraph(surface, series, {0, 2}, canvas::kSeriesGraphSize, {",", "."});
    for (const DrawCall& c : surface.calls()) {
        if (c.kind == Kind::Text) texts.push_back(c.text);
    }
    for (const char* tick : {"-4", "-2", "0", "2", "4", "6"}) EXPECT_TRUE(has(tick)) << tick;
    EXPECT_FALSE(has("-6"));
    EXPECT_FALSE(has("8"));
}

TEST(SeriesGraph, AColumnOfTheWrongKindFallsBackToTheFirstOfItsKind) {
    const canvas::RunSeries series = atwoodSeries();
    const canvas::SeriesAxes axes = canvas::seriesAxesOf(series, {2, 0});
    EXPECT_EQ(axes.x, 0u);
    EXPECT_EQ(axes.y, 2u);
    EXPECT_EQ(canvas::seriesSettingColumns(series), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(canvas::seriesOutcomeColumns(series), (std::vector<std::size_t>{2, 3, 4, 5, 6}));
    EXPECT_EQ(canvas::describeSeriesGraph(series, {0, 2}, {".", ","}),
              "Aceleración Masa 1 (m/s²) contra Masa 1 (kg) en 3 corridas: 10, 4.9; 30, -1.96; "
              "50, -3.27.");
}

TEST(SeriesGraph, AnEmptySeriesHasItsAxesAndANoteOnly) {
    const canvas::RunSeries empty("Form2");
    const std::vector<DrawCall> calls = drawn(empty, {});
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const DrawCall& c) { return c.kind == Kind::Circle; }),
              0);
    EXPECT_NE(std::find_if(calls.begin(), calls.end(),
                           [](const DrawCall& c) {
                               return c.text == "Todavía no hay corridas terminadas en esta serie.";
                           }),
              calls.end());
    // Drawn into pixels afresh over what the surface held.
    canvas::pixels::PixelSurface reused(canvas::kSeriesGraphSize, 2, canvas::kBlack);
    canvas::drawSeriesGraph(reused, atwoodSeries(), {});
    canvas::drawSeriesGraph(reused, empty, {});
    canvas::pixels::PixelSurface fresh(canvas::kSeriesGraphSize, 2, canvas::kSeriesGraphBackground);
    canvas::drawSeriesGraph(fresh, empty, {});
    EXPECT_EQ(testing_support::differingPixels(reused, fresh), 0);
}

}  // namespace
