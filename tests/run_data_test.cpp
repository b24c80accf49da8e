// SPDX-License-Identifier: GPL-3.0-or-later
// The run's data of each screen against the screen's own numbers: the start, a mark at every tick
// whose simulated time is a whole tenth and the last tick that moved, with the distance of the
// screen's physics at that time and the speed a·t of its acceleration; the end's row against the
// time and distance boxes as the run leaves them, ended, stopped or left for the menu, on a table
// of set-ups of every screen; the settings and results above them; and the texts a spreadsheet
// gets, tab-separated and as CSV, in either locale, with the same header on every screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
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
using canvas::RunMoment;
using canvas::RunQuantity;
using testing_support::bringBarsTo;

// The physics of a screen's set-up: its distance at a time and its acceleration.
struct Physics {
    // Holds its own copy of the set-up, because the lambdas below capture it by value; it stays
    // usable after `physicsNow` has returned.
    std::function<double(double)> distanceAt;
    // Gives the expected speed of a mark as this value times the mark's time, and not as a
    // difference of distances.
    double accelerationMps2;
};

// Starts the screen at the bars, ticks it to the end and collects, tick by tick, the rows its
// physics gives: the start, the ticks whose clock reads a whole tenth, the last tick that moved.
std::vector<RunMark> runAndExpect(canvas::SimulationScreen& screen, const std::vector<int>& bars,
                                  const std::function<Physics()>& physicsNow) {
    screen.raiseLoad();
    bringBarsTo(screen, bars);
    screen.control<canvas::CommandButton>("Command1").click();
    const Physics physics = physicsNow();
    auto& timer = screen.control<canvas::Timer>("Timer1");
    std::vector<RunMark> expected{{0, 0, 0, RunMoment::Start}};
    for (int ticks = 0; timer.ticking() && ticks < testing_support::kRunTickBound; ++ticks) {
        const double before = screen.simTime();
        timer.fire();
        const double t = screen.simTime();
        if (t != before && canvas::isTenthTick(t)) {
            expected.push_back(
                {t, physics.distanceAt(t), physics.accelerationMps2 * t, RunMoment::Tenth});
        }
    }
    const double end = screen.simTime();
    if (expected.back().timeS == end) {
        expected.back().moment = RunMoment::Ended;
    } else {
        expected.push_back(
            {end, physics.distanceAt(end), physics.accelerationMps2 * end, RunMoment::Ended});
    }
    return expected;
}

TEST(RunData, EachScreenRecordsItsOwnNumbersFromTheStartToTheEnd) {
    {
        inclined::InclinedScreen screen;
        const auto expected = runAndExpect(screen, {30, 0}, [&] {
            const inclined::Setup s = inclined::setupFromBars(30, 0);
            return Physics{[s](double t) { return inclined::distanceAt(s, t); },
                           inclined::accelerationMps2(s)};
        });
        const canvas::RunRecord& record = screen.runRecord();
        EXPECT_EQ(record.marks, expected);
        EXPECT_EQ(record.marks.size(), 8u) << "64 moving ticks at 30 degrees without friction";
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

TEST(RunData, EqualMassesLeaveTheirSettingsAndTheStartAlone) {
    atwood::AtwoodScreen screen;
    screen.raiseLoad();
    bringBarsTo(screen, {41, 41});
    screen.startButton.click();
    testing_support::runToEnd(screen.timer);
    EXPECT_TRUE(screen.runRecord().started());
    EXPECT_EQ(screen.runRecord().marks, (std::vector<RunMark>{{0, 0, 0, RunMoment::Start}}));
    EXPECT_EQ(screen.runRecord().quantities.accelerationMps2, 0);
    bringBarsTo(screen, {1, 1});
    screen.startButton.click();
    screen.timer.fire();
    EXPECT_TRUE(screen.runRecord().quantities.results.empty()) << "no solution shows none";
}

// A box's text as a number: its group separators dropped.
double numberOf(std::string text) {
    std::erase(text, ',');
    return std::stod(text);
}

// How a run is over before its table is read.
enum class Over { Ended, Stopped, Returned };

struct EndCase {
    const char* screen;  // "Form2", "Form3", "Form6"
    std::vector<int> bars;
    Over over;
    int ticks = 0;  // moving ticks before a stop or a return
};

std::unique_ptr<canvas::SimulationScreen> screenNamed(const std::string& name) {
    if (name == "Form2") return std::make_unique<inclined::InclinedScreen>();
    if (name == "Form3") return std::make_unique<horizontal::HorizontalScreen>();
    return std::make_unique<atwood::AtwoodScreen>();
}

// The set-ups: every tenth degree of the slope with three frictions where the block slides, a table
// of masses on the two other screens, runs that end on a mark (the Atwood machine's 60 and 40
// kg, 1.00 s) and between marks (the slope's 30 degrees with 0.2, 0.79 s), stopped and left for the
// menu.
std::vector<EndCase> endCases() {
    std::vector<EndCase> cases;
    for (int angle = 10; angle <= 90; angle += 10) {
        for (const int friction : {0, 100, 200}) {
            // At 10 degrees a friction of 0.2 holds the block.
            if (angle > 10 || friction < 200)
                cases.push_back({"Form2", {angle, friction}, Over::Ended});
        }
    }
    // Block 1 plus 1, the friction in hundredths, block 2 plus 1.
    for (const std::vector<int>& bars : std::vector<std::vector<int>>{
             {51, 0, 51}, {1, 0, 101}, {1, 0, 2}, {21, 10, 31}, {11, 35, 41}, {101, 49, 51}}) {
        cases.push_back({"Form3", bars, Over::Ended});
    }
    for (const std::vector<int>& bars : std::vector<std::vector<int>>{
             {61, 41}, {41, 61}, {101, 1}, {52, 51}, {21, 61}, {91, 11}}) {
        cases.push_back({"Form6", bars, Over::Ended});
    }
    cases.push_back({"Form2", {30, 200}, Over::Stopped, 37});
    cases.push_back({"Form2", {45, 0}, Over::Stopped, 30});
    cases.push_back({"Form3", {51, 0, 51}, Over::Stopped, 23});
    cases.push_back({"Form6", {61, 41}, Over::Stopped, 50});
    cases.push_back({"Form2", {60, 100}, Over::Returned, 19});
    cases.push_back({"Form3", {21, 10, 31}, Over::Returned, 40});
    cases.push_back({"Form6", {91, 11}, Over::Returned, 8});
    return cases;
}

// The time and distance box of each screen, and the distance's decimals there.
struct Boxes {
    const char* time;
    const char* distance;
    int distanceDecimals;
};
Boxes boxesOf(const std::string& screen) {
    if (screen == "Form2") return {"Text4", "Text5", 2};
    if (screen == "Form3") return {"Text4", "Text6", 3};
    return {"Text3", "Text6", 3};
}

// Whether a cell is a number written with exactly so many decimals after a point: "12.34" for 2,
// and a leading minus where `signedOk`.
bool hasDecimals(const std::string& cell, int decimals, bool signedOk = false) {
    std::size_t i = signedOk && !cell.empty() && cell[0] == '-' ? 1 : 0;
    const std::size_t point = cell.find('.', i);
    if (point == std::string::npos || point == i) return false;
    for (; i < cell.size(); ++i) {
        if (i != point && (cell[i] < '0' || cell[i] > '9')) return false;
    }
    return cell.size() - point - 1 == static_cast<std::size_t>(decimals);
}

TEST(RunData, TheLastRowReadsAsTheBoxesWhenTheRunIsOverAndEveryCellHasItsDigits) {
    int betweenMarks = 0;
    for (const EndCase& c : endCases()) {
        std::string name = std::string(c.screen);
        for (const int bar : c.bars) {
            // Piece by piece: GCC 12 warns falsely of an overlap in `" " + text` at -O3.
            name += ' ';
            name += std::to_string(bar);
        }
        SCOPED_TRACE(name + (c.over == Over::Ended     ? " ended"
                             : c.over == Over::Stopped ? " stopped"
                                                       : " returned"));
        const std::unique_ptr<canvas::SimulationScreen> screen = screenNamed(c.screen);
        testing_support::NavigatorStub navigator;
        screen->setNavigator(&navigator);
        screen->raiseLoad();
        bringBarsTo(*screen, c.bars);
        screen->control<canvas::CommandButton>("Command1").click();
        auto& timer = screen->control<canvas::Timer>("Timer1");
        if (c.over == Over::Ended) {
            testing_support::runToEnd(timer);
        } else {
            for (int tick = 0; tick < c.ticks; ++tick) timer.fire();
            ASSERT_TRUE(timer.ticking()) << "the run must still go on to be stopped";
            screen
                ->control<canvas::CommandButton>(c.over == Over::Stopped ? "Command3" : "Command2")
                .click();
        }
        const Boxes boxes = boxesOf(c.screen);
        const canvas::RunTable table = canvas::runTableOf(screen->runRecord(), {".", ","});
        ASSERT_GE(table.marks.size(), 2u);
        EXPECT_EQ(
            table.marks.front(),
            (canvas::RunTable::Row{"0.00", "0.00" + std::string(boxes.distanceDecimals - 2, '0'),
                                   "0.000", "Inicio"}));
        const canvas::RunTable::Row& last = table.marks.back();
        EXPECT_EQ(last[3], c.over == Over::Ended ? "Fin" : "Detenido");
        const std::string shownTime = screen->control<canvas::TextBox>(boxes.time).Text();
        const std::string shownDistance = screen->control<canvas::TextBox>(boxes.distance).Text();
        EXPECT_EQ(std::stod(last[0]), numberOf(shownTime)) << last[0] << " against " << shownTime;
        EXPECT_EQ(last[1], shownDistance) << "the same decimals as the box";
        for (std::size_t row = 0; row < table.marks.size(); ++row) {
            const canvas::RunTable::Row& cells = table.marks[row];
            SCOPED_TRACE(row);
            EXPECT_TRUE(hasDecimals(cells[0], 2)) << cells[0];
            EXPECT_TRUE(hasDecimals(cells[1], boxes.distanceDecimals)) << cells[1];
            EXPECT_TRUE(hasDecimals(cells[2], 3, true)) << cells[2];
            if (row > 0 && row + 1 < table.marks.size()) {
                EXPECT_EQ(cells[3], "") << "a mark's moment is empty";
            }
        }
        if (last[0].back() != '0') ++betweenMarks;
    }
    EXPECT_GT(betweenMarks, 20) << "most runs end between two marks";
}

// 30 degrees without friction on the inclined plane: its table as a spreadsheet receives it.
class RunTableTexts : public ::testing::Test {
  protected:
    void SetUp() override {
        screen.raiseLoad();
        bringBarsTo(screen, {30, 0});
        screen.startButton.click();
        // The run is finished before either test looks at the record, so both start from the same
        // six marks.
        testing_support::runToEnd(screen.timer);
    }
    void TearDown() override { canvas::setNumberLocale({}); }

    // Follows the locale in force when it is called, so an expected text must be built after the
    // locale has been set.
    std::string number(double value) { return canvas::textOfDouble(value); }

    inclined::InclinedScreen screen;
};

TEST_F(RunTableTexts, TabSeparatedWithTheLocalesDecimalsOneRowOfTheRunALine) {
    canvas::setNumberLocale({",", "."});
    const canvas::RunRecord& record = screen.runRecord();
    const double a = record.quantities.accelerationMps2;
    // Four cells on every line: five lines of settings and results, blank where the screen has
    // fewer, as on every screen.
    const std::string expected =
        "Plano Inclinado\t\t\t\n"
        "Ángulo de Inclinación\t30\tgrados\t\n"
        "Coeficiente de Fricción\t0\t\t\n"
        "Aceleración del Bloque\t" +
        number(a) +
        "\tm/s²\t\n"
        "\t\t\t\n"
        "\t\t\t\n"
        "Velocidad: v = a·t, con a = " +
        number(a) +
        " m/s², la aceleración que calcula la pantalla, y t, el tiempo de cada fila\t\t\t\n"
        "Tiempo (s)\tDistancia (m)\tVelocidad (m/s)\tMomento\n"
        "0,00\t0,00\t0,000\tInicio\n"
        "0,10\t0,02\t0,490\t\n"
        "0,20\t0,10\t0,980\t\n"
        "0,30\t0,22\t1,470\t\n"
        "0,40\t0,39\t1,960\t\n"
        "0,50\t0,61\t2,450\t\n"
        "0,60\t0,88\t2,940\t\n"
        "0,64\t1,00\t3,136\tFin\n";
    const std::string tsv = canvas::tabSeparated(canvas::runTableOf(record));
    EXPECT_EQ(tsv, expected);
    // With pi as 3.1416 the sine of 30 degrees is a little above a half.
    EXPECT_NE(tsv.find("\t4,90001039155351\t"), std::string::npos) << tsv;
}

TEST_F(RunTableTexts, CommaSeparatedForAFileQuotedWhereNeeded) {
    const canvas::RunTable table = canvas::runTableOf(screen.runRecord());
    const std::string point = canvas::commaSeparated(table, {".", ","});
    EXPECT_EQ(point.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(point.find("\r\nÁngulo de Inclinación,30,grados,\r\n"), std::string::npos);
    EXPECT_NE(point.find("\r\n\"Velocidad: v = a·t, con a = 4.90001039155351 m/s², la aceleración"),
              std::string::npos);
    EXPECT_NE(point.find("\r\nTiempo (s),Distancia (m),Velocidad (m/s),Momento\r\n"
                         "0.00,0.00,0.000,Inicio\r\n0.10,0.02,0.490,\r\n"),
              std::string::npos);
    const std::string comma =
        canvas::commaSeparated(canvas::runTableOf(screen.runRecord(), {",", "."}), {",", "."});
    EXPECT_NE(comma.find("\r\nTiempo (s);Distancia (m);Velocidad (m/s);Momento\r\n"
                         "0,00;0,00;0,000;Inicio\r\n0,10;0,02;0,490;\r\n"),
              std::string::npos);
    EXPECT_NE(comma.find("\r\nVelocidad: v = a·t, con a = 4,90001039155351 m/s², la"),
              std::string::npos)
        << "a cell without a semicolon needs no quotes";

    canvas::RunTable quoting;
    quoting.above = {{"con \"comillas\"", "a;b"}};
    EXPECT_EQ(canvas::commaSeparated(quoting, {".", ","}),
              "\xEF\xBB\xBF\"con \"\"comillas\"\"\",a;b\r\n");
}

// Every screen's table has its column heads on the same line and four cells on every line, so
// that an import skips the same header on each; the horizontal plane has five quantities, the
// Atwood machine five, or two without a solution.
TEST(RunTable, TheHeaderIsTheSameOnEveryScreen) {
    struct Case {
        std::unique_ptr<canvas::SimulationScreen> screen;
        std::vector<int> bars;
    };
    Case cases[] = {{std::make_unique<inclined::InclinedScreen>(), {30, 200}},
                    {std::make_unique<horizontal::HorizontalScreen>(), {21, 10, 31}},
                    {std::make_unique<atwood::AtwoodScreen>(), {61, 41}},
                    {std::make_unique<atwood::AtwoodScreen>(), {1, 1}}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.screen->name());
        c.screen->raiseLoad();
        bringBarsTo(*c.screen, c.bars);
        c.screen->control<canvas::CommandButton>("Command1").click();
        testing_support::runToEnd(c.screen->control<canvas::Timer>("Timer1"));
        const canvas::RunTable table = canvas::runTableOf(c.screen->runRecord());
        EXPECT_EQ(table.above.size(), 7u);
        EXPECT_EQ(table.columns, canvas::runColumns());
        EXPECT_EQ(table.above.front()[0], c.screen->runRecord().screen);
        EXPECT_EQ(table.above.back()[0].substr(0, 10), "Velocidad:");
        for (const auto* rows : {&table.above, &table.marks}) {
            for (const canvas::RunTable::Row& row : *rows) EXPECT_EQ(row.size(), 4u);
        }
    }
}

TEST(RunTable, IsEmptyBeforeTheFirstRun) {
    inclined::InclinedScreen screen;
    screen.raiseLoad();
    // Not even the screen's name or the column headings appear before a run.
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
