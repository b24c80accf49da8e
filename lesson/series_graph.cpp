// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/series_graph.h"

#include "canvas/units.h"
#include "lesson/graph_drawing.h"

namespace canvas {

namespace {

using graph::Axis;
using graph::line;
using graph::text;
using graph::textWidth;
using graph::twips;

constexpr Rgb kAxisColour = kBlack;
constexpr Rgb kGridColour{215, 215, 215};
constexpr Rgb kPointColour{0, 0, 255};
// The room around the plot, device-independent pixels.
constexpr double kPlotLeft = 72;
constexpr double kPlotRight = 24;
constexpr double kPlotTop = 36;
constexpr double kPlotBottom = 48;
constexpr double kTitleLeft = 8;
constexpr double kPointRadius = 4;
constexpr const char* kNoRuns = "Todavía no hay corridas terminadas en esta serie.";

// Places a value in the plot's rectangle, in device-independent pixels. The surface's y grows
// downwards, so y() subtracts from the bottom edge. At 640 by 360 the plot is 544 by 276: on axes
// from 0 to 1, x(0.5) is 72 + 272 = 344 and y(0.5) is 36 + 276 - 138 = 174. Each axis must end
// away from its start, since both methods divide by the span.
struct Plot {
    double left, top, width, height;
    Axis across;
    Axis up;
    double x(double v) const {
        return left + width * ((v - across.start()) / (across.end() - across.start()));
    }
    double y(double v) const {
        return top + height - height * ((v - up.start()) / (up.end() - up.start()));
    }
};

// The indices come out in the series' own order, so front() is the first column of its kind.
std::vector<std::size_t> columnsOf(const RunSeries& series, bool setting) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < series.columns().size(); ++i) {
        if (series.columns()[i].setting == setting) out.push_back(i);
    }
    return out;
}

bool holds(const std::vector<std::size_t>& columns, std::size_t column) {
    for (const std::size_t c : columns) {
        if (c == column) return true;
    }
    return false;
}

}  // namespace

std::vector<std::size_t> seriesSettingColumns(const RunSeries& series) {
    return columnsOf(series, true);
}

std::vector<std::size_t> seriesOutcomeColumns(const RunSeries& series) {
    return columnsOf(series, false);
}

// Each index is checked by itself, so a good choice on one axis survives a bad one on the other.
// With no column of a kind the index is 0 and may point at nothing; the callers here use it only
// once the series has rows.
SeriesAxes seriesAxesOf(const RunSeries& series, SeriesAxes wanted) {
    const std::vector<std::size_t> settings = seriesSettingColumns(series);
    const std::vector<std::size_t> outcomes = seriesOutcomeColumns(series);
    SeriesAxes axes = wanted;
    if (!holds(settings, axes.x)) axes.x = settings.empty() ? 0 : settings.front();
    if (!holds(outcomes, axes.y)) axes.y = outcomes.empty() ? 0 : outcomes.front();
    return axes;
}

void drawSeriesGraph(Surface& surface, const RunSeries& series, SeriesAxes wanted, DipSize size,
                     const NumberLocale& locale) {
    // Covers whatever the surface showed before. The layout is reckoned in device-independent
    // pixels and turned into twips at each call on the surface.
    surface.fillRect(0, 0, static_cast<float>(twips(size.width)),
                     static_cast<float>(twips(size.height)), kSeriesGraphBackground);
    const bool any = !series.empty();
    const SeriesAxes axes = seriesAxesOf(series, wanted);
    // An empty series has no range of its own; 0 to 1 lets its axes be drawn all the same.
    double lowX = 0, highX = 1, lowY = 0, highY = 1;
    if (any) {
        // The range starts from the first run and not from 0, so values far from 0 do not stretch
        // it here. A single run leaves low equal to high, and axisSpanning receives them so.
        lowX = highX = series.rows().front()[axes.x];
        lowY = highY = series.rows().front()[axes.y];
        for (const RunSeries::Row& row : series.rows()) {
            if (row[axes.x] < lowX) lowX = row[axes.x];
            if (row[axes.x] > highX) highX = row[axes.x];
            if (row[axes.y] < lowY) lowY = row[axes.y];
            if (row[axes.y] > highY) highY = row[axes.y];
        }
    }
    const Plot p{kPlotLeft,
                 kPlotTop,
                 size.width - kPlotLeft - kPlotRight,
                 size.height - kPlotTop - kPlotBottom,
                 graph::axisSpanning(lowX, highX),
                 graph::axisSpanning(lowY, highY)};
    const double em = textPixelSize(graph::kTextPt);
    const double bottom = p.top + p.height;
    const double right = p.left + p.width;
    // The bound is inclusive because n steps have n + 1 ticks. The start's tick has a label but no
    // grid line.
    for (int k = 0; k <= p.across.steps; ++k) {
        const double v = p.across.tick(k);
        const double x = p.x(v);
        if (k > 0) line(surface, x, p.top, x, bottom, kGridColour, 1);
        const std::string label = textOfDouble(v, locale);
        text(surface, x - textWidth(label) / 2, bottom + 4, label);
    }
    for (int k = 0; k <= p.up.steps; ++k) {
        const double v = p.up.tick(k);
        const double y = p.y(v);
        if (k > 0) line(surface, p.left, y, right, y, kGridColour, 1);
        const std::string label = textOfDouble(v, locale);
        text(surface, p.left - 6 - textWidth(label), y - em * 0.6, label);
    }
    // The axes cross at 0 where 0 is on them, at their start otherwise.
    const double zeroX = p.x(p.across.start() < 0 ? 0 : p.across.start());
    const double zeroY = p.y(p.up.start() < 0 ? 0 : p.up.start());
    // The axes come after the grid, so that they cover a grid line at the same place.
    line(surface, zeroX, p.top, zeroX, bottom, kAxisColour, 1);
    line(surface, p.left, zeroY, right, zeroY, kAxisColour, 1);
    // An empty series stops here, before its columns and rows are indexed.
    if (!any) {
        text(surface, p.left + (p.width - textWidth(kNoRuns)) / 2, p.top + p.height / 2, kNoRuns);
        return;
    }
    const std::string& across = series.columns()[axes.x].head;
    const std::string& up = series.columns()[axes.y].head;
    // The vertical axis's head lies flat above the plot; the horizontal one's ends at the plot's
    // right edge, below the tick labels.
    text(surface, kTitleLeft, p.top - em - 12, up);
    text(surface, right - textWidth(across), bottom + 8 + em, across);
    // Points are drawn last, over grid and axes. Runs with the same two values fall on the same
    // spot.
    for (const RunSeries::Row& row : series.rows()) {
        surface.circle(static_cast<float>(twips(p.x(row[axes.x]))),
                       static_cast<float>(twips(p.y(row[axes.y]))),
                       static_cast<float>(twips(kPointRadius)), kPointColour, 2);
    }
}

std::string seriesGraphTitle(const std::string& screenCaption) {
    return "Serie: " + screenTitle(screenCaption);
}

std::string describeSeriesGraph(const RunSeries& series, SeriesAxes wanted,
                                const NumberLocale& locale) {
    if (series.empty()) return kNoRuns;
    const SeriesAxes axes = seriesAxesOf(series, wanted);
    std::string out = series.columns()[axes.y].head + " contra " + series.columns()[axes.x].head +
                      " en " + textOfInteger(static_cast<long long>(series.rows().size())) +
                      (series.rows().size() == 1 ? " corrida" : " corridas") + ":";
    std::size_t shown = 0;
    for (const RunSeries::Row& row : series.rows()) {
        // A screen reader reads the table for more; the words name the first few points.
        if (++shown > 10) {
            // Reached at the eleventh run, so a series of exactly ten is listed whole, without the
            // ellipsis.
            out += " …";
            break;
        }
        // The horizontal value comes first in each pair, although the sentence names the vertical
        // head first.
        out += std::string(shown == 1 ? " " : "; ") + shownSeriesValue(row[axes.x], locale) + ", " +
               shownSeriesValue(row[axes.y], locale);
    }
    return out + ".";
}

}  // namespace canvas
