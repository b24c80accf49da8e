// SPDX-License-Identifier: GPL-3.0-or-later
// The graph of a screen's series: one outcome (a result, the end time or the end distance)
// against one setting, a point for each run and no line between them, on axes of nice steps
// named with their heads and units, in the locale's numbers. Drawn through a Surface like the
// run's graph, so that both bindings show the same pixels.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "canvas/device_pixels.h"
#include "canvas/numbers.h"
#include "canvas/surface.h"
#include "lesson/run_series.h"

namespace canvas {

inline constexpr DipSize kSeriesGraphSize{640, 360};
inline constexpr Rgb kSeriesGraphBackground{255, 255, 255};

// The columns a graph can take, as indices into the series' columns: the settings for the
// horizontal axis, the outcomes for the vertical one.
std::vector<std::size_t> seriesSettingColumns(const RunSeries& series);
std::vector<std::size_t> seriesOutcomeColumns(const RunSeries& series);

// The pair of columns a graph shows: indices into the series' columns. Out of range or of the
// wrong kind, the first setting and the first outcome stand instead.
struct SeriesAxes {
    std::size_t x = 0;
    std::size_t y = 0;
};
SeriesAxes seriesAxesOf(const RunSeries& series, SeriesAxes wanted);

// Draws the whole graph afresh over a surface whose interior is `size`; empty axes and a note
// while the series is empty.
void drawSeriesGraph(Surface& surface, const RunSeries& series, SeriesAxes axes,
                     DipSize size = kSeriesGraphSize, const NumberLocale& locale = numberLocale());

// The window's title: "Serie: Plano Inclinado".
std::string seriesGraphTitle(const std::string& screenCaption);

// What the graph shows, in words for a screen reader.
std::string describeSeriesGraph(const RunSeries& series, SeriesAxes axes,
                                const NumberLocale& locale = numberLocale());

}  // namespace canvas
