// SPDX-License-Identifier: GPL-3.0-or-later
// The run's data as a table of texts for a spreadsheet: the same header on every screen (the
// screen, a fixed number of setting and result lines, how the speed is found, the column heads),
// then one row for each row of the run: its start, every tenth-of-a-second mark and its end.
// Every line has the same number of cells, so that a spreadsheet's import, or Python's CSV
// sniffer, finds the separator, and skips the same number of header lines on every screen.
//
// The numbers of a row have the digits the run resolves, never the noise of a double's last
// bits: the time to the hundredth, since it is a sum of 0.01 s steps; the distance with the
// decimals of the screen's distance box, so that the end's row reads as the box does when the
// run ends (one digit more would round again, to the box's decimals, differently from the box
// now and then); the speed with three decimals, a millimetre per second, as the acceleration
// boxes of two screens show it. They have the locale's decimal separator and no group separators,
// so that a spreadsheet reads them as numbers. The settings and results keep the screen's doubles
// with 15 significant digits.
#pragma once

#include <string>
#include <vector>

#include "canvas/numbers.h"
#include "lesson/run_record.h"

namespace canvas {

// The heads of the rows' columns, also the graph's axes and its table's heads.
inline constexpr const char* kTimeColumn = "Tiempo (s)";
inline constexpr const char* kDistanceColumn = "Distancia (m)";
inline constexpr const char* kSpeedColumn = "Velocidad (m/s)";
// The fourth column names the rows of the start and the end; a mark's is empty.
inline constexpr const char* kMomentColumn = "Momento";
inline constexpr int kRunTableColumns = 4;
// Decimals of a row's time and speed; the distance's are the screen's (RunQuantities).
inline constexpr int kTimeDecimals = 2;
inline constexpr int kSpeedDecimals = 3;
// The setting and result lines of the header: the most a screen has (three settings and two
// results on the horizontal plane, two and three on the Atwood machine); fewer leave blank lines.
inline constexpr int kQuantityLines = 5;

struct RunTable {
    using Row = std::vector<std::string>;
    // The screen; a line for each setting and result (its name, value and unit), padded with
    // blank lines to kQuantityLines; the speed's formula.
    std::vector<Row> above;
    Row columns;
    // Time, distance, speed and moment of each row of the run.
    std::vector<Row> marks;
};

// The column heads.
RunTable::Row runColumns();

// Empty before the screen's first run.
RunTable runTableOf(const RunRecord& record, const NumberLocale& locale = numberLocale());
// One row of the run: its time, distance (with `distanceDecimals`), speed and moment.
RunTable::Row markRow(const RunMark& mark, int distanceDecimals,
                      const NumberLocale& locale = numberLocale());
// The word of the moment column: "Inicio", "Fin", "Detenido", or none for a mark.
const char* momentWord(RunMoment moment);

// A setting's or a result's head in a table: its label's caption without the spaces around it,
// then its unit in brackets ("Ángulo de Inclinación (grados)").
std::string quantityHead(const RunQuantity& quantity);

// For the clipboard: a line for each row, its cells between tabs.
std::string tabSeparated(const RunTable& table);

// For a file: UTF-8 after a byte-order mark (without it some spreadsheets misread the accents),
// lines ending in CR LF, cells between commas, or semicolons where the decimal separator is a
// comma, as the spreadsheets of those locales write them; a cell that holds a separator or a
// quote is quoted.
std::string commaSeparated(const RunTable& table, const NumberLocale& locale = numberLocale());

}  // namespace canvas
