// SPDX-License-Identifier: GPL-3.0-or-later
// The graph of a run: distance against time above, speed against time below, a point at each row
// of the run (its start, each tenth-of-a-second mark, its end) and the exact curves d = a·t²/2
// and v = a·t of the run's acceleration from the start to the last row, on axes labelled in
// Spanish with the locale's numbers that end a nice step past the run's end. Drawn through a
// Surface, so that both bindings draw it into the same pixel buffer and show the same pixels.
#pragma once

#include <string>

#include "canvas/device_pixels.h"
#include "canvas/numbers.h"
#include "canvas/surface.h"
#include "lesson/run_record.h"
#include "lesson/run_table.h"

namespace canvas {

// The graph's size, device-independent pixels.
inline constexpr DipSize kRunGraphSize{640, 480};
inline constexpr Rgb kRunGraphBackground{255, 255, 255};

// Draws the whole graph afresh over a surface whose interior is `size`: the graph of the run so
// far, and empty axes before the screen's first run.
void drawRunGraph(Surface& surface, const RunRecord& record, DipSize size = kRunGraphSize,
                  const NumberLocale& locale = numberLocale());

// The name of the graph's table of points, for a screen reader.
inline constexpr const char* kRunGraphPointsName = "Puntos de la gráfica";

// The graph's title: "Gráfica: Plano Inclinado".
std::string runGraphTitle(const std::string& screenCaption);

// What the graph shows, in words for a screen reader.
std::string describeRunGraph(const RunRecord& record, const NumberLocale& locale = numberLocale());

// The graph's table of points: the column heads, and the run's rows with the same texts as its
// data (lesson/run_table.h); only the heads before the screen's first run.
RunTable graphPointsOf(const RunRecord& record, const NumberLocale& locale = numberLocale());

}  // namespace canvas
