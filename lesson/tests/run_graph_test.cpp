// SPDX-License-Identifier: GPL-3.0-or-later
// The graph of a run, on the calls that reach the surface: a point at each row of the run, placed
// in proportion to its time and its value from the axes' corner, on the exact curve of the run's
// acceleration, which ends at the run's end; the axes a nice step past the end, whatever the
// running sum's last bits; the Spanish names and the locale's numbers; and each drawing made
// afresh over whatever the surface held.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "canvas/numbers.h"
#include "canvas/pixels/pixel_surface.h"
#include "canvas/units.h"
#include "lesson/run_graph.h"
#include "lesson/run_table.h"
#include "tests/support/pixel_pictures.h"
#include "tests/support/recording_surface.h"

namespace {

using testing_support::DrawCall;
using Kind = DrawCall::Kind;

using canvas::RunMoment;

// A run of acceleration a as a screen records it, `ticks` moving ticks long: its start, a mark
// every tenth of a second, and its end's row (a mark's, when it ends on one) unless it goes on.
canvas::RunRecord runOf(double a, int ticks, RunMoment end = RunMoment::Ended) {
    canvas::RunRecord record;
    record.screen = "Plano Inclinado";
    record.quantities.accelerationMps2 = a;
    record.marks.push_back({0, 0, 0, RunMoment::Start});
    double t = 0;
    for (int tick = 1; tick <= ticks; ++tick) {
        t = t + 0.01;
        if (tick % 10 == 0) record.marks.push_back({t, a * t * t / 2, a * t, RunMoment::Tenth});
    }
    if (end == RunMoment::Tenth || ticks == 0) return record;
    if (ticks % 10 == 0) {
        record.marks.back().moment = end;
    } else {
        record.marks.push_back({t, a * t * t / 2, a * t, end});
    }
    return record;
}

std::vector<DrawCall> drawn(const canvas::RunRecord& record) {
    testing_support::RecordingSurface surface;
    canvas::drawRunGraph(surface, record);
    return surface.calls();
}

// One panel as the calls show it: the corner of its axes, then its points and its curve.
struct Panel {
    float axisX = 0;
    float axisY = 0;
    std::vector<const DrawCall*> points;
    std::vector<const DrawCall*> curve;
};

// The two panels, top first: each starts where its vertical axis is drawn in black.
std::vector<Panel> panelsOf(const std::vector<DrawCall>& calls) {
    std::vector<Panel> panels;
    for (const DrawCall& c : calls) {
        if (c.kind == Kind::Line && c.colour == canvas::kBlack && c.x1 == c.x2) {
            panels.push_back({c.x1, std::max(c.y1, c.y2), {}, {}});
        }
        if (panels.empty()) continue;
        if (c.kind == Kind::Circle) panels.back().points.push_back(&c);
        if (c.kind == Kind::Line && c.penWidth == 2) panels.back().curve.push_back(&c);
    }
    return panels;
}

TEST(RunGraph, EachRowIsAPointInProportionToItsTimeAndValueOnTheExactCurve) {
    const canvas::RunRecord record = runOf(4.9, 64);
    const std::vector<DrawCall> calls = drawn(record);
    const std::vector<Panel> panels = panelsOf(calls);
    ASSERT_EQ(panels.size(), 2u);
    for (std::size_t p = 0; p < panels.size(); ++p) {
        SCOPED_TRACE(p == 0 ? "distance" : "speed");
        const Panel& panel = panels[p];
        ASSERT_EQ(panel.points.size(), record.marks.size());
        const double xPerSecond = (panel.points[1]->cx - panel.axisX) / record.marks[1].timeS;
        const auto valueOf = [&](const canvas::RunMark& m) {
            return p == 0 ? m.distanceM : m.speedMps;
        };
        const double yPerUnit = (panel.axisY - panel.points[1]->cy) / valueOf(record.marks[1]);
        for (std::size_t i = 0; i < record.marks.size(); ++i) {
            SCOPED_TRACE(i);
            const DrawCall& point = *panel.points[i];
            const canvas::RunMark& mark = record.marks[i];
            EXPECT_NEAR(point.cx - panel.axisX, xPerSecond * mark.timeS, 0.5);
            EXPECT_NEAR(panel.axisY - point.cy, yPerUnit * valueOf(mark), 0.5);
            // The curve's segment over the point passes through it, within a pixel.
            const auto over = std::find_if(
                panel.curve.begin(), panel.curve.end(),
                [&](const DrawCall* s) { return s->x1 <= point.cx && point.cx <= s->x2; });
            ASSERT_NE(over, panel.curve.end());
            const DrawCall& s = **over;
            const double y = s.y1 + (s.y2 - s.y1) * (point.cx - s.x1) / (s.x2 - s.x1);
            EXPECT_NEAR(y, point.cy, canvas::kTwipsPerPixel);
        }
        // The curve starts at the axes' corner, where the start's point is, and ends at the end's.
        EXPECT_EQ(panel.curve.front()->x1, panel.axisX);
        EXPECT_EQ(panel.curve.front()->y1, panel.axisY);
        EXPECT_EQ(panel.points.front()->cx, panel.axisX);
        EXPECT_EQ(panel.points.front()->cy, panel.axisY);
        EXPECT_EQ(panel.curve.back()->x2, panel.points.back()->cx);
        EXPECT_EQ(panel.curve.back()->y2, panel.points.back()->cy);
    }
}

TEST(RunGraph, TheAxesReachPastTheRunsEndInTheLocalesNumbers) {
    canvas::setNumberLocale({",", "."});
    const std::vector<DrawCall> calls = drawn(runOf(0.75, 230));
    canvas::setNumberLocale({});
    const std::vector<Panel> panels = panelsOf(calls);
    ASSERT_EQ(panels.size(), 2u);
    std::vector<std::string> texts;
    // The numbers under the top panel's time axis, and those left of each value axis.
    std::vector<std::string> times, distances, speeds;
    for (const DrawCall& c : calls) {
        if (c.kind != Kind::Text) continue;
        texts.push_back(c.text);
        const bool number = c.text.find_first_not_of("0123456789,") == std::string::npos;
        if (!number) continue;
        // The time labels hang below their axis, the value labels stand beside their ticks.
        const float below = panels[0].axisY + 20 * canvas::kTwipsPerPixel;
        if (c.y > panels[0].axisY && c.y < below) {
            times.push_back(c.text);
        } else if (c.y <= panels[0].axisY) {
            distances.push_back(c.text);
        } else if (c.y >= below && c.y <= panels[1].axisY) {
            speeds.push_back(c.text);
        }
    }
    for (const char* name : {canvas::kTimeColumn, canvas::kDistanceColumn, canvas::kSpeedColumn,
                             "puntos: inicio, marcas cada 0,1 s y fin; línea: d = a·t²/2",
                             "puntos: inicio, marcas cada 0,1 s y fin; línea: v = a·t"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), name), texts.end()) << name;
    }
    // A run of 2.3 s: the time axis ends at 2.5 s; the curves end at 0.75 x 2.3² / 2 = 1.98 m and
    // 0.75 x 2.3 = 1.725 m/s.
    EXPECT_EQ(times, (std::vector<std::string>{"0", "0,5", "1", "1,5", "2", "2,5"}));
    EXPECT_EQ(distances, (std::vector<std::string>{"0", "0,5", "1", "1,5", "2"}));
    EXPECT_EQ(speeds, (std::vector<std::string>{"0", "0,5", "1", "1,5", "2"}));
}

TEST(RunGraph, EachDrawingIsMadeAfreshOverTheLast) {
    const canvas::DipSize size = canvas::kRunGraphSize;
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        canvas::pixels::PixelSurface reused(size, ratio, canvas::kBlack);
        canvas::drawRunGraph(reused, runOf(9.8, 140));
        canvas::drawRunGraph(reused, runOf(1.5, 34));
        canvas::pixels::PixelSurface fresh(size, ratio, canvas::kRunGraphBackground);
        canvas::drawRunGraph(fresh, runOf(1.5, 34));
        EXPECT_EQ(testing_support::differingPixels(reused, fresh), 0);
        EXPECT_GT(testing_support::pixelsNotOf(fresh, canvas::kRunGraphBackground), 0);
    }
}

TEST(RunGraph, BeforeTheFirstRunOnlyTheAxesAndANote) {
    const std::vector<DrawCall> calls = drawn(canvas::RunRecord{});
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const DrawCall& c) { return c.kind == Kind::Circle; }),
              0);
    EXPECT_NE(std::find_if(calls.begin(), calls.end(),
                           [](const DrawCall& c) {
                               return c.text == "Todavía no hay una corrida en esta pantalla.";
                           }),
              calls.end());
    EXPECT_EQ(canvas::describeRunGraph(canvas::RunRecord{}),
              "Todavía no hay una corrida en esta pantalla.");
}

TEST(RunGraph, TheDescriptionSaysWhatTheGraphShows) {
    canvas::setNumberLocale({",", "."});
    const std::string head =
        "Distancia y velocidad contra el tiempo en la corrida de Plano "
        "Inclinado: ";
    const std::string curves = ", sobre las curvas exactas d = a·t²/2 y v = a·t con a = ";
    EXPECT_EQ(canvas::describeRunGraph(runOf(4.9, 64)),
              head + "8 puntos, de 0,00 s a 0,64 s, donde terminó" + curves + "4,900 m/s².");
    EXPECT_EQ(canvas::describeRunGraph(runOf(4.9, 30, RunMoment::Stopped)),
              head + "4 puntos, de 0,00 s a 0,30 s, donde se detuvo" + curves + "4,900 m/s².");
    EXPECT_EQ(canvas::describeRunGraph(runOf(4.9, 25, RunMoment::Tenth)),
              head + "3 puntos, de 0,00 s a 0,20 s" + curves + "4,900 m/s².");
    EXPECT_EQ(canvas::describeRunGraph(runOf(2, 0)),
              head + "1 punto, a los 0,00 s" + curves + "2,000 m/s².");
    canvas::setNumberLocale({});
    EXPECT_EQ(canvas::runGraphTitle("Plano Inclinado."), "Gráfica: Plano Inclinado");
}

// The numbers under the top panel's time axis and left of each value axis, in the order drawn.
struct AxisNumbers {
    std::vector<std::string> times, distances, speeds;
};

AxisNumbers axisNumbersOf(const std::vector<DrawCall>& calls) {
    const std::vector<Panel> panels = panelsOf(calls);
    AxisNumbers numbers;
    if (panels.size() != 2) return numbers;
    const float below = panels[0].axisY + 20 * canvas::kTwipsPerPixel;
    for (const DrawCall& c : calls) {
        if (c.kind != Kind::Text || c.text.find_first_not_of("0123456789.") != std::string::npos) {
            continue;
        }
        if (c.y > panels[0].axisY && c.y < below) {
            numbers.times.push_back(c.text);
        } else if (c.y <= panels[0].axisY) {
            numbers.distances.push_back(c.text);
        } else if (c.y >= below && c.y <= panels[1].axisY) {
            numbers.speeds.push_back(c.text);
        }
    }
    return numbers;
}

TEST(RunGraph, AnAxisThatReachesAStepExactlyEndsThere) {
    using Numbers = std::vector<std::string>;
    const Numbers fifths{"0", "0.2", "0.4", "0.6", "0.8", "1"};
    struct Case {
        const char* name;
        canvas::RunRecord record;
        Numbers times, distances, speeds;
    };
    // One mark at 5 s of a run at 2 m/s²: 25 m and 10 m/s, each five steps of 1, 5 and 2.
    canvas::RunRecord atFive;
    atFive.screen = "Plano Inclinado";
    atFive.quantities.accelerationMps2 = 2;
    atFive.marks = {{5, 25, 10, RunMoment::Ended}};
    // At 1 m/s² up to 1 s: the least time axis, 0.5 m and 1 m/s.
    canvas::RunRecord atOne = atFive;
    atOne.quantities.accelerationMps2 = 1;
    atOne.marks = {{0.5, 0.125, 0.5, RunMoment::Tenth}, {1, 0.5, 1, RunMoment::Ended}};
    const Case cases[] = {
        {"before any run: 1 s, 1 m and 1 m/s", canvas::RunRecord{}, fifths, fifths, fifths},
        {"5 s, 25 m, 10 m/s",
         atFive,
         {"0", "1", "2", "3", "4", "5"},
         {"0", "5", "10", "15", "20", "25"},
         {"0", "2", "4", "6", "8", "10"}},
        {"1 s, 0.5 m, 1 m/s", atOne, fifths, {"0", "0.1", "0.2", "0.3", "0.4", "0.5"}, fifths},
        // 100 ticks at 2 m/s²: the clock reads 1.0000000000000007 at the end and the distance
        // 1.0000000000000013 m, the axes still 1 s and 1 m.
        {"100 ticks, 1 m, 2 m/s", runOf(2, 100), fifths, fifths, {"0", "0.5", "1", "1.5", "2"}},
    };
    canvas::setNumberLocale({".", ","});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AxisNumbers numbers = axisNumbersOf(drawn(c.record));
        EXPECT_EQ(numbers.times, c.times);
        EXPECT_EQ(numbers.distances, c.distances);
        EXPECT_EQ(numbers.speeds, c.speeds);
    }
    canvas::setNumberLocale({});
}

// The run's end decides the time axis once the run is over: the nice step just past it, whatever
// the running sum's last bits; while it goes on, at least a second. The curves stop at the end.
TEST(RunGraph, TheTimeAxisEndsANiceStepPastTheRunsEndAndTheCurvesAtIt) {
    using Numbers = std::vector<std::string>;
    struct Case {
        const char* name;
        canvas::RunRecord record;
        Numbers times;
    };
    const Case cases[] = {
        // The inclined plane at 30 degrees with friction 0.2 stops at 1.00 m after 79 ticks.
        {"ended at 0.79 s", runOf(3.2026, 79), {"0", "0.2", "0.4", "0.6", "0.8"}},
        {"ended at 1.00 s", runOf(2, 100), {"0", "0.2", "0.4", "0.6", "0.8", "1"}},
        {"stopped at 0.45 s",
         runOf(9.8, 45, RunMoment::Stopped),
         {"0", "0.1", "0.2", "0.3", "0.4", "0.5"}},
        {"ended at 5.54 s", runOf(0.0653, 554), {"0", "2", "4", "6"}},
        {"going on at 0.45 s",
         runOf(9.8, 45, RunMoment::Tenth),
         {"0", "0.2", "0.4", "0.6", "0.8", "1"}},
        {"just started", runOf(9.8, 0), {"0", "0.2", "0.4", "0.6", "0.8", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<DrawCall> calls = drawn(c.record);
        EXPECT_EQ(axisNumbersOf(calls).times, c.times);
        for (const Panel& panel : panelsOf(calls)) {
            ASSERT_EQ(panel.points.size(), c.record.marks.size());
            if (c.record.marks.size() == 1) {
                EXPECT_TRUE(panel.curve.empty()) << "nothing has moved: no curve";
                continue;
            }
            // No segment reaches past the last row's point, and the last ends on it.
            const float lastX = panel.points.back()->cx;
            for (const DrawCall* segment : panel.curve) EXPECT_LE(segment->x2, lastX);
            EXPECT_EQ(panel.curve.back()->x2, lastX);
            EXPECT_EQ(panel.curve.back()->y2, panel.points.back()->cy);
        }
    }
}

}  // namespace
