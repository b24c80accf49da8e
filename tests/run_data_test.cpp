// SPDX-License-Identifier: GPL-3.0-or-later
// The run's data of each screen against the screen's own numbers: a mark at every tick whose
// simulated time is a whole tenth, with the distance of the screen's physics at that time and the
// speed a·t of its acceleration; the settings and results above them; and the texts a spreadsheet
// gets, tab-separated and as CSV, in either locale.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "atwood/atwood_physics.h"
#include "atwood/atwood_screen.h"
#include "canvas/numbers.h"
#include "horizontal/horizontal_physics.h"
#include "horizontal/horizontal_screen.h"
#include "inclined/inclined_physics.h"
#include "inclined/inclined_screen.h"
#include "lesson/run_table.h"
#include "run/ticks.h"
#include "tests/support/driving.h"

namespace {

using canvas::RunMark;
using canvas::RunQuantity;
using testing_support::bringBarsTo;

// The physics of a screen's set-up: its distance at a time and its acceleration.
struct Physics {
    std::function<double(double)> distanceAt;
    double accelerationMps2;
};

// Starts the screen at the bars, ticks it to the end and collects, tick by tick, the marks its
// physics gives at the ticks whose clock reads a whole tenth.
std::vector<RunMark> runAndExpect(canvas::SimulationScreen& screen, const std::vector<int>& bars,
                                  const std::function<Physics()>& physicsNow) {
    screen.raiseLoad();
    bringBarsTo(screen, bars);
    screen.control<canvas::CommandButton>("Command1").click();
    const Physics physics = physicsNow();
    auto& timer = screen.control<canvas::Timer>("Timer1");
    std::vector<RunMark> expected;
    for (int ticks = 0; timer.ticking() && ticks < testing_support::kRunTickBound; ++ticks) {
        const double before = screen.simTime();
        timer.fire();
        const double t = screen.simTime();
        if (t != before && canvas::isTenthTick(t)) {
            expected.push_back({t, physics.distanceAt(t), physics.accelerationMps2 * t});
        }
    }
    return expected;
}

TEST(RunData, EachScreenRecordsItsOwnNumbersAtTheTenthMarks) {
    {
        inclined::InclinedScreen screen;
        const auto expected = runAndExpect(screen, {30, 0}, [&] {
            const inclined::Setup s = inclined::setupFromBars(30, 0);
            return Physics{[s](double t) { return inclined::distanceAt(s, t); },
                           inclined::accelerationMps2(s)};
        });
        const canvas::RunRecord& record = screen.runRecord();
        EXPECT_EQ(record.marks, expected);
        EXPECT_EQ(record.marks.size(), 6u) << "64 moving ticks at 30 degrees without friction";
        EXPECT_EQ(record.screen, "Plano Inclinado");
        EXPECT_EQ(record.quantities.settings,
                  (std::vector<RunQuantity>{{"Ángulo de Inclinación", "grados", 30},
                                            {"Coeficiente de Fricción", "", 0}}));
        EXPECT_EQ(record.quantities.results,
                  (std::vector<RunQuantity>{
                      {"Aceleración del Bloque", "m/s²", inclined::accelerationMps2({30, 0})}}));
    }
    {
        horizontal::HorizontalScreen screen;
        // Reading order: block 1, the friction, block 2.
        const auto expected = runAndExpect(screen, {21, 10, 31}, [&] {
            const horizontal::Setup s = horizontal::setupFromBars(21, 31, 10);
            return Physics{[s](double t) { return horizontal::distanceAt(s, t); },
                           horizontal::resultsFor(s).accelerationMps2};
        });
        const canvas::RunRecord& record = screen.runRecord();
        EXPECT_EQ(record.marks, expected);
        EXPECT_FALSE(record.marks.empty());
        const horizontal::Results r = horizontal::resultsFor(horizontal::setupFromBars(21, 31, 10));
        EXPECT_EQ(record.quantities.settings,
                  (std::vector<RunQuantity>{{"Masa del Bloque 1", "kg", 20},
                                            {"Masa del Bloque 2", "kg", 30},
                                            {"Coeficiente de fricción", "", 10 * 0.01}}));
        EXPECT_EQ(
            record.quantities.results,
            (std::vector<RunQuantity>{{"Aceleración de los Bloques", "m/s²", r.accelerationMps2},
                                      {"Tensión", "N", r.tensionN}}));
    }
    {
        atwood::AtwoodScreen screen;
        const auto expected = runAndExpect(screen, {21, 61}, [&] {
            const atwood::Setup s = atwood::setupFromBars(21, 61);
            return Physics{[s](double t) { return atwood::distanceAt(s, t); },
                           atwood::resultsFor(s).accelerationMps2};
        });
        const canvas::RunRecord& record = screen.runRecord();
        EXPECT_EQ(record.marks, expected);
        EXPECT_FALSE(record.marks.empty());
        const atwood::Results r = atwood::resultsFor(atwood::setupFromBars(21, 61));
        EXPECT_EQ(
            record.quantities.results,
            (std::vector<RunQuantity>{{"Aceleración Masa 1", "m/s²", r.block1AccelerationMps2},
                                      {"Aceleración Masa 2", "m/s²", r.block2AccelerationMps2},
                                      {"Tensión", "N", r.tensionN}}));
    }
}

TEST(RunData, ARunStoppedBeforeAnyMarkAndEqualMassesLeaveTheirSettingsWithoutMarks) {
    atwood::AtwoodScreen screen;
    screen.raiseLoad();
    bringBarsTo(screen, {41, 41});
    screen.startButton.click();
    testing_support::runToEnd(screen.timer);
    EXPECT_TRUE(screen.runRecord().started());
    EXPECT_TRUE(screen.runRecord().marks.empty());
    EXPECT_EQ(screen.runRecord().quantities.accelerationMps2, 0);
    bringBarsTo(screen, {1, 1});
    screen.startButton.click();
    screen.timer.fire();
    EXPECT_TRUE(screen.runRecord().quantities.results.empty()) << "no solution shows none";
}

// 30 degrees without friction on the inclined plane: its table as a spreadsheet receives it.
class RunTableTexts : public ::testing::Test {
  protected:
    void SetUp() override {
        screen.raiseLoad();
        bringBarsTo(screen, {30, 0});
        screen.startButton.click();
        testing_support::runToEnd(screen.timer);
    }
    void TearDown() override { canvas::setNumberLocale({}); }

    std::string number(double value) { return canvas::textOfDouble(value); }

    inclined::InclinedScreen screen;
};

TEST_F(RunTableTexts, TabSeparatedWithTheLocalesDecimalsOneMarkARow) {
    canvas::setNumberLocale({",", "."});
    const canvas::RunRecord& record = screen.runRecord();
    const double a = record.quantities.accelerationMps2;
    std::string expected =
        "Plano Inclinado\n"
        "Ángulo de Inclinación (grados)\t30\n"
        "Coeficiente de Fricción\t0\n"
        "Aceleración del Bloque (m/s²)\t" +
        number(a) + "\nVelocidad: v = a·t, con a = " + number(a) +
        " m/s², la aceleración que calcula la pantalla, y t, el tiempo de cada "
        "marca\nTiempo (s)\tDistancia (m)\tVelocidad (m/s)\n";
    for (const RunMark& m : record.marks) {
        expected += number(m.timeS) + "\t" + number(m.distanceM) + "\t" + number(m.speedMps) + "\n";
    }
    const std::string tsv = canvas::tabSeparated(canvas::runTableOf(record));
    EXPECT_EQ(tsv, expected);
    // With pi as 3.1416 the sine of 30 degrees is a little above a half.
    EXPECT_NE(tsv.find("\t4,90001039155351\n"), std::string::npos) << tsv;
    EXPECT_NE(tsv.find("\n0,1\t0,0245000519577675\t0,490001039155351\n"), std::string::npos);
}

TEST_F(RunTableTexts, CommaSeparatedForAFileQuotedWhereNeeded) {
    const canvas::RunTable table = canvas::runTableOf(screen.runRecord());
    const std::string point = canvas::commaSeparated(table, {".", ","});
    EXPECT_EQ(point.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(point.find("\r\nÁngulo de Inclinación (grados),30\r\n"), std::string::npos);
    EXPECT_NE(point.find("\r\n\"Velocidad: v = a·t, con a = 4.90001039155351 m/s², la aceleración"),
              std::string::npos);
    EXPECT_NE(point.find("\r\nTiempo (s),Distancia (m),Velocidad (m/s)\r\n"
                         "0.1,0.0245000519577675,0.490001039155351\r\n"),
              std::string::npos);
    const std::string comma =
        canvas::commaSeparated(canvas::runTableOf(screen.runRecord(), {",", "."}), {",", "."});
    EXPECT_NE(comma.find("\r\nTiempo (s);Distancia (m);Velocidad (m/s)\r\n"
                         "0,1;0,0245000519577675;0,490001039155351\r\n"),
              std::string::npos);
    EXPECT_NE(comma.find("\r\nVelocidad: v = a·t, con a = 4,90001039155351 m/s², la"),
              std::string::npos)
        << "a cell without a semicolon needs no quotes";

    canvas::RunTable quoting;
    quoting.above = {{"con \"comillas\"", "a;b"}};
    EXPECT_EQ(canvas::commaSeparated(quoting, {".", ","}),
              "\xEF\xBB\xBF\"con \"\"comillas\"\"\",a;b\r\n");
}

TEST(RunTable, IsEmptyBeforeTheFirstRun) {
    inclined::InclinedScreen screen;
    screen.raiseLoad();
    EXPECT_EQ(canvas::tabSeparated(canvas::runTableOf(screen.runRecord())), "");
}

TEST(RunTable, CellsASpreadsheetWouldSplitAreQuoted) {
    struct Case {
        const char* cell;
        const char* point;  // the line with a decimal point, cells apart by commas
        const char* comma;  // with a decimal comma, apart by semicolons
    };
    const Case cases[] = {
        {"sin nada", "sin nada,x\r\n", "sin nada;x\r\n"},
        {"dos\nlíneas", "\"dos\nlíneas\",x\r\n", "\"dos\nlíneas\";x\r\n"},
        {"fin\r", "\"fin\r\",x\r\n", "\"fin\r\";x\r\n"},
        {"a,b", "\"a,b\",x\r\n", "a,b;x\r\n"},
        {"a;b", "a;b,x\r\n", "\"a;b\";x\r\n"},
        {"un \"sí\"", "\"un \"\"sí\"\"\",x\r\n", "\"un \"\"sí\"\"\";x\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        canvas::RunTable table;
        table.above = {{c.cell, "x"}};
        EXPECT_EQ(canvas::commaSeparated(table, {".", ","}), std::string("\xEF\xBB\xBF") + c.point);
        EXPECT_EQ(canvas::commaSeparated(table, {",", "."}), std::string("\xEF\xBB\xBF") + c.comma);
    }
}

TEST(RunRecord, TheScreensTitleIsItsCaptionWithoutAFinalStop) {
    struct Case {
        const char* caption;
        const char* title;
    };
    for (const Case& c :
         {Case{"Plano Inclinado.", "Plano Inclinado"},
          Case{"Máquina de Atwood", "Máquina de Atwood"}, Case{"Sr. Newton", "Sr. Newton"},
          Case{"Fin..", "Fin."}, Case{".", ""}, Case{"", ""}}) {
        EXPECT_EQ(canvas::screenTitle(c.caption), c.title) << c.caption;
    }
}

}  // namespace
