// SPDX-License-Identifier: GPL-3.0-or-later
// The run's data as a table of texts for a spreadsheet: the screen, its settings and results, how
// the speed is found, the column heads and one row for each tenth-of-a-second mark. Every number
// is the screen's own double with 15 significant digits, the locale's decimal separator and no
// group separators, so that a spreadsheet reads it as a number.
#pragma once

#include <string>
#include <vector>

#include "canvas/numbers.h"
#include "lesson/run_record.h"

namespace canvas {

// The heads of the marks' columns, also the graph's axes.
inline constexpr const char* kTimeColumn = "Tiempo (s)";
inline constexpr const char* kDistanceColumn = "Distancia (m)";
inline constexpr const char* kSpeedColumn = "Velocidad (m/s)";

struct RunTable {
    using Row = std::vector<std::string>;
    // The screen; a row for each setting and result, its name with its unit, then its value; the
    // speed's formula.
    std::vector<Row> above;
    Row columns;
    // Time, distance and speed of each mark.
    std::vector<Row> marks;
};

// Empty before the screen's first run.
RunTable runTableOf(const RunRecord& record, const NumberLocale& locale = numberLocale());
// One mark's row: its time, distance and speed.
RunTable::Row markRow(const RunMark& mark, const NumberLocale& locale = numberLocale());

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
