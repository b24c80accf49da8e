// SPDX-License-Identifier: GPL-3.0-or-later
// A screen's series of runs on the whole program: five slides without friction give five rows
// whose accelerations are the screen's own texts and 9.8 sin θ; a run stopped by hand adds
// nothing; the series outlives switching screens and a screen made afresh; the cap drops the
// oldest rows and says so; the CSV reads back as the series' numbers in either locale; and the
// storage text comes back whole, or refuses or drops what is damaged with a message.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "canvas/numbers.h"
#include "lesson/run_series.h"
#include "lesson/run_table.h"
#include "run/simulation_screen.h"
#include "shell/navigation.h"
#include "shell/setup_link.h"
#include "tests/support/driving.h"
#include "tests/support/headless_host.h"

namespace {

using canvas::RunSeries;

// The fixture builds the whole program on a headless host and starts it for each test, so a series
// filled by one test can't reach the next. The helpers drive it as a user would: an address opens
// a screen with its set-up, a click starts a run, and the timer is fired by hand.
class RunSeriesTest : public ::testing::Test {
  protected:
    // The screens are added before start, which picks one of them by its name.
    void SetUp() override {
        shell::addProgramScreens(program);
        program.start("Form1");
    }
    // The number locale is set through a free function and so outlasts the fixture. Putting it
    // back here also covers a test that an ASSERT ends early.
    void TearDown() override { canvas::setNumberLocale({}); }

    // The cast is to a reference, so a visible screen of another kind throws std::bad_cast instead
    // of giving null. Tests ask again after each open, since an address may replace the screen.
    canvas::SimulationScreen& shown() {
        return dynamic_cast<canvas::SimulationScreen&>(*program.visible());
    }
    void open(const std::string& address) {
        shell::openSetup(program, shell::resolveSetup(shell::wordsOfAddress(address)));
    }
    std::string box(const std::string& name) {
        return shown().control<canvas::TextBox>(name).Text();
    }
    // Clicks Command1 to start, then leaves the timer to the support helper of the same name. That
    // helper needs its namespace written out because this member hides it.
    void runToEnd() {
        shown().control<canvas::CommandButton>("Command1").click();
        testing_support::runToEnd(shown().control<canvas::Timer>("Timer1"));
    }

    // The host comes before the program, which is built from it: members are made in the order
    // declared and destroyed in reverse.
    testing_support::HeadlessHost host;
    shell::Shell program{host};
};

TEST_F(RunSeriesTest, FiveSlidesWithoutFrictionFollowGravityTimesTheSineOfTheAngle) {
    open("plano-inclinado");
    const std::vector<int> angles{10, 20, 30, 40, 50};
    std::vector<std::vector<std::string>> boxes;  // acceleration, time and distance as shown
    for (const int angle : angles) {
        // The second bar stays at 0, no friction, which leaves the acceleration as 9.8 sin θ
        // alone.
        testing_support::bringBarsTo(shown(), {angle, 0});
        runToEnd();
        boxes.push_back({box("Text3"), box("Text4"), box("Text5")});
    }
    const RunSeries& series = program.series("Form2");
    // Addresses are compared, not contents: the program and the screen must share one series, not
    // hold equal copies.
    EXPECT_EQ(&series, &shown().series());
    EXPECT_EQ(series.title(), "Plano Inclinado");
    // The flag is true for a setting and false for an outcome. The order here is also the order of
    // the cells in a row, on which the indexes 0 to 4 below rely.
    const std::vector<canvas::SeriesColumn> columns{{"Ángulo de Inclinación (grados)", true},
                                                    {"Coeficiente de Fricción", true},
                                                    {"Aceleración del Bloque (m/s²)", false},
                                                    {"Tiempo final (s)", false},
                                                    {"Distancia final (m)", false}};
    EXPECT_EQ(series.columns(), columns);
    // An ASSERT, since the loops below index the rows by angle.
    ASSERT_EQ(series.rows().size(), angles.size());
    const double pi = std::acos(-1.0);
    for (std::size_t i = 0; i < angles.size(); ++i) {
        SCOPED_TRACE(angles[i]);
        const RunSeries::Row& row = series.rows()[i];
        EXPECT_EQ(row[0], angles[i]);
        EXPECT_EQ(row[1], 0);
        // The boxes write the acceleration, the time and the distance with two decimals.
        EXPECT_EQ(canvas::format2(row[2]), boxes[i][0]);
        // The tolerance is half a unit of the second decimal, the most that rounding can take
        // away. At 10 degrees 9.8 sin θ is 1.7018, shown as 1.70, which is 0.0018 off.
        EXPECT_NEAR(row[2], 9.8 * std::sin(angles[i] * pi / 180), 0.005);
        EXPECT_EQ(canvas::format2(row[3]), boxes[i][1]);
        EXPECT_EQ(canvas::format2(row[4]), boxes[i][2]);
    }
    // A steeper slide is quicker down the same plane.
    for (std::size_t i = 1; i < angles.size(); ++i) {
        // Strictly less, so two neighbouring angles whose times came out equal to the hundredth
        // would fail.
        EXPECT_LT(series.rows()[i][3], series.rows()[i - 1][3]);
    }
}

// One run to its end comes first, so that the checks after the stop compare with a series already
// holding a row, not with an empty one.
TEST_F(RunSeriesTest, ARunStoppedByHandOrNeverMovedAddsNothing) {
    open("plano-horizontal?masa1=10&masa2=40");
    runToEnd();
    ASSERT_EQ(shown().series().rows().size(), 1u);
    // The version is kept besides the row count, to catch a change to the series that leaves the
    // count as it was.
    const long version = shown().series().version();
    shown().control<canvas::CommandButton>("Command1").click();
    auto& timer = shown().control<canvas::Timer>("Timer1");
    // The ticks are fired one by one because the run must still be going when Command3 stops it; a
    // run that reached its end here would add its row.
    for (int tick = 0; tick < 30; ++tick) timer.fire();
    shown().control<canvas::CommandButton>("Command3").click();  // Detener Movimiento
    EXPECT_EQ(shown().series().rows().size(), 1u);
    EXPECT_EQ(shown().series().version(), version);
    // A start whose bars go, before the first tick, to a set-up that cannot move ends at once.
    open("plano-inclinado?angulo=30");
    shown().control<canvas::CommandButton>("Command1").click();
    testing_support::moveBar(shown().control<canvas::HScrollBar>("HScroll2"), 1000);
    testing_support::runToEnd(shown().control<canvas::Timer>("Timer1"), 10);
    // Empty although the horizontal plane has a row, since each of the two screens has its own
    // series.
    EXPECT_TRUE(shown().series().empty());
}

TEST_F(RunSeriesTest, TheSeriesOutlivesSwitchingScreensAndAScreenMadeAfresh) {
    open("maquina-de-atwood?masa1=30&masa2=20");
    runToEnd();
    shown().control<canvas::CommandButton>("Command2").click();  // Regresar
    open("plano-inclinado?angulo=45");
    runToEnd();
    // An address drops the Atwood machine and makes it afresh.
    open("maquina-de-atwood?masa1=10&masa2=40");
    EXPECT_FALSE(shown().runRecord().started()) << "made afresh, with no run of its own";
    runToEnd();
    const RunSeries& series = shown().series();
    ASSERT_EQ(series.rows().size(), 2u);
    // Rows stand in the order the runs ended: masa 1 was 30 in the first and 10 in the second,
    // made on the new screen.
    EXPECT_EQ(series.rows()[0][0], 30);
    EXPECT_EQ(series.rows()[1][0], 10);
    // The Atwood machine's two signed accelerations and its tension; masa 2, the heavier, falls.
    EXPECT_EQ(series.columns()[2].head, "Aceleración Masa 1 (m/s²)");
    EXPECT_EQ(series.columns()[4].head, "Tensión (N)");
    // Upwards is positive. With 10 and 40 kg an ideal machine gives 9.8 x 30 / 50 = 5.88 m/s²:
    // plus for masa 1, which rises, and minus for masa 2.
    EXPECT_GT(series.rows()[1][2], 0);
    EXPECT_LT(series.rows()[1][3], 0);
    EXPECT_EQ(program.series("Form2").rows().size(), 1u);
}

// A record of the inclined plane at an angle, as its screen would leave it.
canvas::RunRecord slideAt(double angle) {
    // The acceleration is an invented tenth of the angle, not physics: 35 gives 3.5, so a test can
    // tell which run a row came from and whole angles lose nothing to two decimals. The marks are
    // left empty; the end is handed to add separately.
    return {"Plano Inclinado",
            {{{"Ángulo de Inclinación", "grados", angle}, {"Coeficiente de Fricción", "", 0}},
             {{"Aceleración del Bloque", "m/s²", angle / 10}},
             angle / 10},
            {}};
}

TEST(RunSeries, TheCapDropsTheOldestRowsAndSaysSo) {
    RunSeries series("Form2");
    const std::size_t extra = 7;
    // Each angle is its run's index, 0 to 206, so a row's first cell tells its age. With a cap of
    // 200, runs 0 to 6 go and the rows run from 7 to 206.
    for (std::size_t i = 0; i < canvas::kSeriesCap + extra; ++i) {
        series.add(slideAt(static_cast<double>(i)), {1.234, 5.678, 2});
    }
    ASSERT_EQ(series.rows().size(), canvas::kSeriesCap);
    EXPECT_EQ(series.rows().front()[0], static_cast<double>(extra));
    EXPECT_EQ(series.rows().back()[0], static_cast<double>(canvas::kSeriesCap + extra - 1));
    // Exact equality with the literal: the series stores the rounded number itself, 1.234 as 1.23,
    // and not the full one to be rounded when shown.
    EXPECT_EQ(series.rows().front()[3], 1.23) << "the end time as its box shows it";
    EXPECT_EQ(series.rows().front()[4], 5.68);
    EXPECT_EQ(series.dropped(), static_cast<long>(extra));
    const canvas::RunTable table = canvas::seriesTableOf(series);
    EXPECT_EQ(table.above[1][0],
              "La serie tiene 200 corridas que llegaron al final; guarda las 200 más recientes. Se "
              "quitaron las 7 más antiguas.");
    // Clearing also forgets the count of dropped runs and the columns, so the table has nothing
    // left of the old series.
    series.clear();
    EXPECT_TRUE(series.empty());
    EXPECT_EQ(series.dropped(), 0);
    EXPECT_TRUE(canvas::seriesTableOf(series).columns.empty());
}

// A CSV line's cells, unquoting as a spreadsheet does.
std::vector<std::string> cellsOf(const std::string& line, char separator) {
    // Starts with one open cell, so a line has one cell more than its separators: "1;2;" gives 1,
    // 2 and an empty third.
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            // Inside quotes a doubled quote stands for one, and the second is skipped so that it
            // doesn't close the cell: "a""b" reads as a"b. A lone quote switches quoting and is
            // not kept.
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == separator && !quoted) {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    return cells;
}

TEST(RunSeries, TheCsvReadsBackAsTheSeriesNumbersInEitherLocale) {
    RunSeries series("Form2");
    series.add(slideAt(10), {1.5, 2.25, 2});
    series.add(slideAt(37), {0.987654, 1234.5678, 3});
    for (const canvas::NumberLocale& locale :
         {canvas::NumberLocale{".", ","}, canvas::NumberLocale{",", "."}}) {
        SCOPED_TRACE(locale.decimalSeparator);
        const std::string csv =
            canvas::commaSeparated(canvas::seriesTableOf(series, locale), locale);
        // With a decimal comma the cells are parted by semicolons, or 0,99 would split in two.
        const char separator = locale.decimalSeparator == "," ? ';' : ',';
        std::vector<std::string> lines;
        // Starts past the three bytes that precede the first line's text. The last line ends in CR
        // LF too, which brings from to the size of the text and ends the loop.
        for (std::size_t from = 3; from < csv.size();) {
            const std::size_t end = csv.find("\r\n", from);
            lines.push_back(csv.substr(from, end - from));
            from = end + 2;
        }
        ASSERT_EQ(lines.size(), 5u);  // the screen, the note, the heads, two runs
        EXPECT_EQ(cellsOf(lines[2], separator).front(), "Ángulo de Inclinación (grados)");
        for (std::size_t r = 0; r < 2; ++r) {
            const std::vector<std::string> cells = cellsOf(lines[3 + r], separator);
            ASSERT_EQ(cells.size(), series.columns().size());
            for (std::size_t c = 0; c < cells.size(); ++c) {
                std::string number = cells[c];
                if (locale.decimalSeparator == ",") {
                    // strtod expects a decimal point here. Grouping marks are deliberately not
                    // removed: 1234.5678 is stored as 1234.57, and written 1.234,57 it would
                    // become 1.234.57, where strtod stops early and the check on end fails.
                    for (char& ch : number) ch = ch == ',' ? '.' : ch;
                }
                char* end = nullptr;
                const double value = std::strtod(number.c_str(), &end);
                EXPECT_EQ(*end, '\0') << cells[c];
                EXPECT_EQ(value, series.rows()[r][c]) << cells[c];
            }
        }
    }
}

TEST(RunSeries, TheStorageTextComesBackWholeWhateverTheLocale) {
    RunSeries series("Form2");
    for (const double angle : {10.0, 20.0, 35.0}) series.add(slideAt(angle), {1.4142, 0.5, 2});
    // The comma locale holds only while the text is written, and reading is done under the default
    // one. The row of 35 must therefore show 3.5 and 1.41 with points.
    canvas::setNumberLocale({",", "."});
    const std::string text = canvas::seriesStorageText(series);
    canvas::setNumberLocale({});
    EXPECT_EQ(text.substr(0, text.find('\n')), "movarel-serie 1");
    EXPECT_NE(text.find("fila\t35\t0\t3.5\t1.41\t0.5\n"), std::string::npos) << text;
    const canvas::SeriesReading back = canvas::readSeriesStorage(text);
    EXPECT_EQ(back.problem, "");
    EXPECT_EQ(back.series.screen(), "Form2");
    EXPECT_EQ(back.series.title(), "Plano Inclinado");
    EXPECT_EQ(back.series.columns(), series.columns());
    EXPECT_EQ(back.series.rows(), series.rows());
    // Writing what was read gives the same text again, so repeated saving and loading can't make
    // the numbers drift.
    EXPECT_EQ(canvas::seriesStorageText(back.series), text);
    // A run after reading back joins the same series.
    RunSeries joined;
    joined.replaceWith(back.series);
    joined.add(slideAt(45), {1, 1, 2});
    EXPECT_EQ(joined.rows().size(), 4u);
}

TEST(RunSeries, DamagedStorageIsRefusedOrItsDamagedRowsDroppedWithAMessage) {
    RunSeries series("Form2");
    for (const double angle : {10.0, 20.0, 30.0}) series.add(slideAt(angle), {1, 2, 2});
    series.add(slideAt(40), {1, 2, 2});
    const std::string sound = canvas::seriesStorageText(series);
    // Each case damages its own copy of the sound text, at the first place where the words occur.
    // The check on the position keeps a case from passing over undamaged text once the format
    // changes.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = sound;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    struct Case {
        const char* what;
        std::string text;
        std::size_t rowsKept;  // 0 with an empty screen name: refused as a whole
        std::string problem;
    };
    const std::string refusedEnd = " y no se puede leer; la serie empieza vacía.";
    // The sound rows are 10, 20, 30 and 40, and messages number rows as stored, damaged ones
    // included. In the case of nan, row 1 is damaged and two bad lines are appended as 5 and 6, so
    // rows 2 to 4 remain.
    const std::vector<Case> cases{
        {"empty", "", 0,
         "La serie guardada no es una serie de corridas de este programa" + refusedEnd},
        {"not a series", "{\"filas\": []}", 0,
         "La serie guardada no es una serie de corridas de este programa" + refusedEnd},
        {"a later version", replaced("movarel-serie 1", "movarel-serie 2"), 0,
         "La serie guardada es de otra versión del programa (2)" + refusedEnd},
        {"no screen", replaced("pantalla\tForm2\tPlano Inclinado\n", ""), 0,
         "La serie guardada no dice de qué pantalla es" + refusedEnd},
        {"a damaged column", replaced("columna\tajuste", "columna\tajustes"), 0,
         "La serie guardada tiene una columna dañada" + refusedEnd},
        {"no outcome",
         replaced("columna\tresultado\tAceleración del Bloque (m/s²)\n"
                  "columna\tresultado\tTiempo final (s)\n"
                  "columna\tresultado\tDistancia final (m)\n",
                  ""),
         0, "La serie guardada no tiene las columnas de una serie" + refusedEnd},
        {"a word for a number", replaced("fila\t20", "fila\tveinte"), 3,
         "De la serie guardada de Plano Inclinado se descartó la fila dañada 2; las demás (3) "
         "se conservan."},
        {"a cell too few", replaced("fila\t30\t0\t3\t", "fila\t30\t0\t"), 3,
         "De la serie guardada de Plano Inclinado se descartó la fila dañada 3; las demás (3) "
         "se conservan."},
        {"nan, a comma and a cut line",
         replaced("fila\t10\t0\t1", "fila\tnan\t0\t1").append("fila\t5,5\t0\t1\t1\t1\nfila\t5"), 3,
         "De la serie guardada de Plano Inclinado se descartaron las filas dañadas 1, 5 y 6; "
         "las demás (3) se conservan."},
        {"numbers past a double's range",
         [&] {
             // A double ends near 1.8e308 and its smallest positive value is near 4.9e-324, so
             // 1e400 would read as infinity and 1e-400 as 0. Both rows must go, not stay with a
             // changed number. The 7 is the length of "fila", the tab and "30".
             std::string text = replaced("fila\t20", "fila\t1e400");
             return text.replace(text.find("fila\t30"), 7, "fila\t1e-400");
         }(),
         2,
         "De la serie guardada de Plano Inclinado se descartaron las filas dañadas 2 y 3; las "
         "demás (2) se conservan."},
        {"a damaged count", replaced("quitadas\t0", "quitadas\t-3"), 4,
         "En la serie guardada de Plano Inclinado: La cuenta de corridas quitadas estaba dañada "
         "y vuelve a 0."},
        {"lines ending in CR LF",
         [&] {
             std::string text;
             // The carriage return must not end up in a row's last cell or in a head, so this text
             // reads like the sound one, with four rows and no message.
             for (const char c : sound) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return text;
         }(),
         4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const canvas::SeriesReading reading = canvas::readSeriesStorage(c.text);
        EXPECT_EQ(reading.problem, c.problem);
        EXPECT_EQ(reading.series.rows().size(), c.rowsKept);
        // An empty screen name is the sign of a whole refusal; where rows were kept, the series
        // must still know its screen.
        EXPECT_EQ(reading.series.screen().empty(), c.rowsKept == 0);
        // What is kept is sound rows of the series, in their order.
        for (const RunSeries::Row& row : reading.series.rows()) {
            bool found = false;
            for (const RunSeries::Row& original : series.rows()) found = found || row == original;
            EXPECT_TRUE(found);
        }
    }
}

TEST(RunSeries, RowsPastTheCapInStorageDropTheOldest) {
    RunSeries series("Form2");
    series.add(slideAt(1), {1, 1, 2});
    std::string text = canvas::seriesStorageText(series);
    // The rows come last in the text, so from the first "fila" to the end is exactly the one row
    // with its line end, ready to be repeated.
    const std::string row = text.substr(text.find("fila"));
    for (std::size_t i = 0; i < canvas::kSeriesCap + 2; ++i) text += row;
    const canvas::SeriesReading reading = canvas::readSeriesStorage(text);
    EXPECT_EQ(reading.problem, "");
    EXPECT_EQ(reading.series.rows().size(), canvas::kSeriesCap);
    // One row written and 202 appended make 203, three over the cap of 200. They count as dropped,
    // as when runs are added, and not as damage, hence the empty problem.
    EXPECT_EQ(reading.series.dropped(), 3);
}

}  // namespace
