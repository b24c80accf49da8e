// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/run_graph.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "canvas/units.h"
#include "lesson/graph_drawing.h"
#include "lesson/run_table.h"

namespace canvas {

namespace {

constexpr Rgb kAxisColour = kBlack;
constexpr Rgb kGridColour{215, 215, 215};
constexpr Rgb kDistanceColour{0, 0, 255};
constexpr Rgb kSpeedColour{200, 0, 0};
constexpr Rgb kPointColour = kBlack;
constexpr const char* kDistanceFormula = "d = a·t²/2";
constexpr const char* kSpeedFormula = "v = a·t";
// The room around each panel's plot, device-independent pixels.
constexpr double kPlotLeft = 64;
constexpr double kPlotRight = 20;
constexpr double kPlotTop = 30;
constexpr double kPlotBottom = 42;
constexpr double kTitleLeft = 8;
constexpr double kPointRadius = 3;
// The exact curve is drawn in segments this many device-independent pixels wide.
constexpr double kCurveStep = 4;
// Simulated seconds between two marks.
constexpr double kMarkSpacingS = 0.1;
// The time axis of a run not yet over reaches at least this far, s.
constexpr long kLeastTimeHundredths = 100;

using graph::Axis;
using graph::axisReaching;
using graph::kTextPt;
using graph::line;
using graph::text;
using graph::textWidth;
using graph::twips;

// A value rounded to so many decimals, as a row of the run's table writes it.
double shownAs(double value, int decimals) {
    double scale = 1;
    for (int i = 0; i < decimals; ++i) scale = scale * 10;
    return std::round(value * scale) / scale;
}

// The time axis in whole hundredths, the ticks' own unit, so that a run of 100 ticks (whose clock
// reads 1.0000000000000007) gets an axis of exactly 1 s: the nice step at least a fifth of the
// reach, and as many steps as reach it.
Axis timeAxisReaching(long hundredths) {
    const long fifth = (hundredths + 4) / 5;
    long step = 1;
    while (step < fifth) {
        if (step * 2 >= fifth) {
            step = step * 2;
        } else if (step * 5 >= fifth) {
            step = step * 5;
        } else {
            step = step * 10;
        }
    }
    Axis axis;
    axis.steps = static_cast<int>((hundredths + step - 1) / step);
    axis.step = static_cast<double>(step) / 100;
    return axis;
}

struct Plot {
    double left, top, width, height;
    Axis time;
    Axis value;
    double x(double t) const { return left + width * (t / time.end()); }
    double y(double v) const { return top + height - height * (v / value.end()); }
};

// One panel: the grid with its numbers, the axes and their names, the exact curve, the points.
void drawPanel(Surface& s, const Plot& p, const std::string& valueName, const std::string& formula,
               Rgb curveColour, double (*exact)(double a, double t),
               double (*valueOf)(const RunMark&), const RunRecord& record, double curveEndS,
               const NumberLocale& locale) {
    const double em = textPixelSize(kTextPt);
    const double bottom = p.top + p.height;
    for (int k = 0; k <= p.time.steps; ++k) {
        const double t = k * p.time.step;
        const double x = p.x(t);
        if (k > 0) line(s, x, p.top, x, bottom, kGridColour, 1);
        const std::string label = textOfDouble(t, locale);
        text(s, x - textWidth(label) / 2, bottom + 4, label);
    }
    for (int k = 0; k <= p.value.steps; ++k) {
        const double v = k * p.value.step;
        const double y = p.y(v);
        if (k > 0) line(s, p.left, y, p.left + p.width, y, kGridColour, 1);
        const std::string label = textOfDouble(v, locale);
        text(s, p.left - 6 - textWidth(label), y - em * 0.6, label);
    }
    line(s, p.left, p.top, p.left, bottom, kAxisColour, 1);
    line(s, p.left, bottom, p.left + p.width, bottom, kAxisColour, 1);
    const double titleTop = p.top - em - 10;
    text(s, kTitleLeft, titleTop, valueName);
    text(s, p.left + p.width - textWidth(kTimeColumn), bottom + 6 + em, kTimeColumn);
    if (!record.started()) return;
    const std::string legend = "puntos: inicio, marcas cada " +
                               textOfDouble(kMarkSpacingS, locale) + " s y fin; línea: " + formula;
    text(s, p.left + p.width - textWidth(legend), titleTop, legend);

    // The curve is the run's: from its start to its last row, never past it.
    const double a = record.quantities.accelerationMps2;
    const int across = static_cast<int>(p.width * (curveEndS / p.time.end()) / kCurveStep);
    const int segments = curveEndS <= 0 ? 0 : across > 1 ? across : 1;
    double previousX = p.x(0);
    double previousY = p.y(exact(a, 0));
    for (int i = 1; i <= segments; ++i) {
        const double t = curveEndS * i / segments;
        const double x = p.x(t);
        const double y = p.y(exact(a, t));
        line(s, previousX, previousY, x, y, curveColour, 2);
        previousX = x;
        previousY = y;
    }
    for (const RunMark& mark : record.marks) {
        s.circle(static_cast<float>(twips(p.x(mark.timeS))),
                 static_cast<float>(twips(p.y(valueOf(mark)))),
                 static_cast<float>(twips(kPointRadius)), kPointColour, 2);
    }
}

double exactDistance(double a, double t) {
    return a * t * t / 2;
}
double exactSpeed(double a, double t) {
    return a * t;
}
double markDistance(const RunMark& mark) {
    return mark.distanceM;
}
double markSpeed(const RunMark& mark) {
    return mark.speedMps;
}

}  // namespace

void drawRunGraph(Surface& surface, const RunRecord& record, DipSize size,
                  const NumberLocale& locale) {
    surface.fillRect(0, 0, static_cast<float>(twips(size.width)),
                     static_cast<float>(twips(size.height)), kRunGraphBackground);
    const double a = record.started() ? record.quantities.accelerationMps2 : 0;
    // The run's last row, in hundredths: its end once it is over, else its latest mark.
    const long last = record.marks.empty() ? 0 : hundredthsOf(record.marks.back().timeS);
    const double curveEnd = static_cast<double>(last) / 100;
    // A run that goes on keeps an axis of at least a second, not to be redrawn at every mark; a
    // run that is over gets the nice step just past its end.
    const Axis time = timeAxisReaching(
        record.over() || last > kLeastTimeHundredths ? last : kLeastTimeHundredths);
    // The value axes reach the curve at the end of a run that is over, and where it would be at
    // the end of the time axis while the run goes on; and every row, with the digits its table
    // shows, so that the running sum's last bits never push an axis a step further
    // (1.0000000000000013 m after 100 ticks at 2 m/s²).
    const double reachTime = record.over() ? curveEnd : time.end();
    double reachDistance = exactDistance(a, reachTime);
    double reachSpeed = exactSpeed(a, reachTime);
    const int distanceDecimals = record.quantities.distanceDecimals;
    for (const RunMark& mark : record.marks) {
        reachDistance = std::max(reachDistance, shownAs(mark.distanceM, distanceDecimals));
        reachSpeed = std::max(reachSpeed, shownAs(mark.speedMps, kSpeedDecimals));
    }
    const double panelHeight = size.height / 2.0;
    const double width = size.width - kPlotLeft - kPlotRight;
    const double height = panelHeight - kPlotTop - kPlotBottom;
    const Plot distance{kPlotLeft, kPlotTop, width,
                        height,    time,     axisReaching(reachDistance > 0 ? reachDistance : 1)};
    const Plot speed{kPlotLeft, panelHeight + kPlotTop,
                     width,     height,
                     time,      axisReaching(reachSpeed > 0 ? reachSpeed : 1)};
    drawPanel(surface, distance, kDistanceColumn, kDistanceFormula, kDistanceColour, exactDistance,
              markDistance, record, curveEnd, locale);
    drawPanel(surface, speed, kSpeedColumn, kSpeedFormula, kSpeedColour, exactSpeed, markSpeed,
              record, curveEnd, locale);
    if (!record.started()) {
        const std::string note = "Todavía no hay una corrida en esta pantalla.";
        text(surface, kPlotLeft + (width - textWidth(note)) / 2, kPlotTop + height / 2, note);
    }
}

RunTable graphPointsOf(const RunRecord& record, const NumberLocale& locale) {
    RunTable points;
    points.columns = runColumns();
    points.marks = runTableOf(record, locale).marks;
    return points;
}

std::string runGraphTitle(const std::string& screenCaption) {
    return "Gráfica: " + screenTitle(screenCaption);
}

std::string describeRunGraph(const RunRecord& record, const NumberLocale& locale) {
    if (!record.started()) return "Todavía no hay una corrida en esta pantalla.";
    // The numbers as the graph's table reads them.
    const std::string a = formatFixed(record.quantities.accelerationMps2, 3, locale);
    std::string text = "Distancia y velocidad contra el tiempo en la corrida de " + record.screen;
    const std::size_t rows = record.marks.size();
    if (rows == 0) {
        text += ": todavía sin puntos";
    } else {
        const RunMark& lastRow = record.marks.back();
        const std::string lastTime = formatFixed(lastRow.timeS, kTimeDecimals, locale) + " s";
        text += ": " + textOfInteger(static_cast<long long>(rows)) +
                (rows == 1 ? " punto, a los " + lastTime
                           : " puntos, de " +
                                 formatFixed(record.marks.front().timeS, kTimeDecimals, locale) +
                                 " s a " + lastTime);
        if (lastRow.moment == RunMoment::Ended) text += ", donde terminó";
        if (lastRow.moment == RunMoment::Stopped) text += ", donde se detuvo";
    }
    return text + ", sobre las curvas exactas " + kDistanceFormula + " y " + kSpeedFormula +
           " con a = " + a + " m/s².";
}

}  // namespace canvas
