// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/run_table.h"

#include <utility>

#include "canvas/contract.h"

namespace canvas {

namespace {

// A label's caption as a table's cell: without the spaces around it.
std::string trimmed(const std::string& name) {
    // Only the space character is stripped, so a tab or line break stays. "  Masa 1 " has first 2
    // and last 7, which keeps 7 - 2 + 1 = 6 characters; a caption of nothing but spaces has no
    // first, and gives an empty cell.
    const std::size_t first = name.find_first_not_of(' ');
    const std::size_t last = name.find_last_not_of(' ');
    return first == std::string::npos ? "" : name.substr(first, last - first + 1);
}

// Ends the last row with lineEnd too, so no rows give an empty string. The cell function receives
// the separator because quoting depends on it.
std::string joined(const std::vector<RunTable::Row>& rows, const std::string& separator,
                   const std::string& lineEnd,
                   std::string (*cell)(const std::string&, const std::string&)) {
    std::string out;
    for (const RunTable::Row& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) out += separator;
            out += cell(row[i], separator);
        }
        out += lineEnd;
    }
    return out;
}

// The heads are skipped while they are empty, as before the first run: an empty row would still
// add a line end, and the text of an empty table would no longer be empty.
std::vector<RunTable::Row> allRows(const RunTable& table) {
    std::vector<RunTable::Row> rows = table.above;
    if (!table.columns.empty()) rows.push_back(table.columns);
    rows.insert(rows.end(), table.marks.begin(), table.marks.end());
    return rows;
}

std::string asIs(const std::string& text, const std::string&) {
    return text;
}

std::string quotedWhereNeeded(const std::string& text, const std::string& separator) {
    // With ";" as the separator, 1,5 stays bare. A quote inside is doubled by the loop below, so
    // a"b becomes "a""b".
    if (text.find_first_of(separator + "\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

RunTable::Row runColumns() {
    return {kTimeColumn, kDistanceColumn, kSpeedColumn, kMomentColumn};
}

RunTable runTableOf(const RunRecord& record, const NumberLocale& locale) {
    RunTable table;
    if (!record.started()) return table;
    const RunQuantities& q = record.quantities;
    // Pads a short line with empty cells to the width of the run's rows.
    const auto line = [&](RunTable::Row row) {
        row.resize(kRunTableColumns);
        table.above.push_back(std::move(row));
    };
    line({record.screen});
    for (const auto* group : {&q.settings, &q.results}) {
        for (const RunQuantity& quantity : *group) {
            line({trimmed(quantity.name), textOfDouble(quantity.value, locale), quantity.unit});
        }
    }
    // The padding below can only add lines, so a sixth quantity would push the column heads down.
    // The 1 is the screen's own line: two settings and two results make five lines, and one blank
    // follows.
    MOVAREL_EXPECT(table.above.size() <= 1 + kQuantityLines,
                   "a screen has at most five quantities");
    while (table.above.size() < 1 + kQuantityLines) line({});
    line({"Velocidad: v = a·t, con a = " + textOfDouble(q.accelerationMps2, locale) +
          " m/s², la aceleración que calcula la pantalla, y t, el tiempo de cada fila"});
    table.columns = runColumns();
    for (const RunMark& mark : record.marks) {
        table.marks.push_back(markRow(mark, q.distanceDecimals, locale));
    }
    return table;
}

RunTable::Row markRow(const RunMark& mark, int distanceDecimals, const NumberLocale& locale) {
    // Keeps the locale's decimal separator and drops its group separator.
    const NumberLocale plain{locale.decimalSeparator, ""};
    return {formatFixed(mark.timeS, kTimeDecimals, plain),
            formatFixed(mark.distanceM, distanceDecimals, plain),
            formatFixed(mark.speedMps, kSpeedDecimals, plain), momentWord(mark.moment)};
}

const char* momentWord(RunMoment moment) {
    switch (moment) {
        case RunMoment::Start:
            return "Inicio";
        case RunMoment::Tenth:
            return "";
        case RunMoment::Ended:
            return "Fin";
        case RunMoment::Stopped:
            return "Detenido";
    }
    // Reached only by a value that no case names; without a default, a compiler can warn about an
    // enumerator left out of the switch.
    return "";
}

std::string tabSeparated(const RunTable& table) {
    return joined(allRows(table), "\t", "\n", asIs);
}

std::string commaSeparated(const RunTable& table, const NumberLocale& locale) {
    // A comma cannot part the cells where 0,05 is a number.
    const std::string separator = locale.decimalSeparator == "," ? ";" : ",";
    // The mark is added outside joined, so an empty table still gives these three bytes.
    return "\xEF\xBB\xBF" + joined(allRows(table), separator, "\r\n", quotedWhereNeeded);
}

std::string quantityHead(const RunQuantity& quantity) {
    const std::string name = trimmed(quantity.name);
    return quantity.unit.empty() ? name : name + " (" + quantity.unit + ")";
}

}  // namespace canvas
