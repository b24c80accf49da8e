// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/run_graph.h"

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
// The time axis reaches at least this far, s.
constexpr double kLeastTimeS = 1;

using graph::Axis;
using graph::axisReaching;
using graph::kTextPt;
using graph::line;
using graph::text;
using graph::textWidth;
using graph::twips;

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
               double (*valueOf)(const RunMark&), const RunRecord& record,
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
    const std::string legend =
        "puntos: marcas cada " + textOfDouble(kMarkSpacingS, locale) + " s; línea: " + formula;
    text(s, p.left + p.width - textWidth(legend), titleTop, legend);

    const double a = record.quantities.accelerationMps2;
    const int segments = static_cast<int>(p.width / kCurveStep);
    double previousX = p.x(0);
    double previousY = p.y(exact(a, 0));
    for (int i = 1; i <= segments; ++i) {
        const double t = p.time.end() * i / segments;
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
    double lastTime = kLeastTimeS;
    double mostDistance = 0;
    double mostSpeed = 0;
    for (const RunMark& mark : record.marks) {
        if (mark.timeS > lastTime) lastTime = mark.timeS;
        if (mark.distanceM > mostDistance) mostDistance = mark.distanceM;
        if (mark.speedMps > mostSpeed) mostSpeed = mark.speedMps;
    }
    const Axis time = axisReaching(lastTime);
    const double end = time.end();
    const double reachDistance =
        exactDistance(a, end) > mostDistance ? exactDistance(a, end) : mostDistance;
    const double reachSpeed = exactSpeed(a, end) > mostSpeed ? exactSpeed(a, end) : mostSpeed;
    const double panelHeight = size.height / 2.0;
    const double width = size.width - kPlotLeft - kPlotRight;
    const double height = panelHeight - kPlotTop - kPlotBottom;
    const Plot distance{kPlotLeft, kPlotTop, width,
                        height,    time,     axisReaching(reachDistance > 0 ? reachDistance : 1)};
    const Plot speed{kPlotLeft, panelHeight + kPlotTop,
                     width,     height,
                     time,      axisReaching(reachSpeed > 0 ? reachSpeed : 1)};
    drawPanel(surface, distance, kDistanceColumn, kDistanceFormula, kDistanceColour, exactDistance,
              markDistance, record, locale);
    drawPanel(surface, speed, kSpeedColumn, kSpeedFormula, kSpeedColour, exactSpeed, markSpeed,
              record, locale);
    if (!record.started()) {
        const std::string note = "Todavía no hay una corrida en esta pantalla.";
        text(surface, kPlotLeft + (width - textWidth(note)) / 2, kPlotTop + height / 2, note);
    }
}

std::string runGraphTitle(const std::string& screenCaption) {
    return "Gráfica: " + screenTitle(screenCaption);
}

std::string describeRunGraph(const RunRecord& record, const NumberLocale& locale) {
    if (!record.started()) return "Todavía no hay una corrida en esta pantalla.";
    // The numbers as the graph's table reads them.
    const std::string a = formatFixed(record.quantities.accelerationMps2, 3, locale);
    std::string text = "Distancia y velocidad contra el tiempo en la corrida de " + record.screen;
    const std::size_t marks = record.marks.size();
    if (marks == 0) {
        text += ": todavía sin marcas";
    } else {
        text +=
            ": " + textOfInteger(static_cast<long long>(marks)) +
            (marks == 1 ? " marca, a los " : " marcas, de ") +
            formatFixed(record.marks.front().timeS, 2, locale) + " s" +
            (marks == 1 ? "" : " a " + formatFixed(record.marks.back().timeS, 2, locale) + " s");
    }
    return text + ", sobre las curvas exactas " + kDistanceFormula + " y " + kSpeedFormula +
           " con a = " + a + " m/s².";
}

RunTable::Row graphRow(const RunMark& mark, const NumberLocale& locale) {
    return {formatFixed(mark.timeS, 2, locale), formatFixed(mark.distanceM, 3, locale),
            formatFixed(mark.speedMps, 3, locale)};
}

}  // namespace canvas
