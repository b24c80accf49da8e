// SPDX-License-Identifier: GPL-3.0-or-later
// A screen's series of runs for this session: a row for every run that ended by itself, with
// the run's settings and results as the screen computed them and the end time and distance as
// its boxes showed them. A run stopped by hand adds nothing. The series keeps the newest
// kSeriesCap rows, dropping the oldest first, and says how many it dropped. It is written as a
// table for the clipboard and for a CSV file the way the run's data is (lesson/run_table.h),
// and as a storage text that a page keeps between visits and the program reads back, refusing
// damaged data with a Spanish message and keeping what is sound.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/numbers.h"
#include "lesson/run_record.h"
#include "lesson/run_table.h"

namespace canvas {

// The most rows a series keeps; the oldest go first.
inline constexpr std::size_t kSeriesCap = 200;
// The labels of the two choices of the series' graph, on both sides: a setting across, an outcome
// up.
inline constexpr const char* kSeriesAcrossLabel = "Eje horizontal:";
inline constexpr const char* kSeriesUpLabel = "Eje vertical:";
// What prints the series' sheet (lesson/worksheet.h), without a mnemonic.
inline constexpr const char* kSeriesPrintLabel = "Imprimir serie…";

// How a run ended by itself, as the time and distance boxes show it: the simulated time and the
// distance at the last tick, s and m, which the boxes write with `decimals` decimals.
struct RunEnd {
    double timeS = 0;
    double distanceM = 0;
    int decimals = 2;
};

// A column of the series: its head with its unit, and whether it is a setting (what the student
// chose) or an outcome (a result, the end time, the end distance).
struct SeriesColumn {
    std::string head;
    bool setting = false;
    friend bool operator==(const SeriesColumn&, const SeriesColumn&) = default;
};

struct SeriesReading;

class RunSeries {
  public:
    using Row = std::vector<double>;

    // `screen` is the screen's name ("Form2"), which the storage text carries.
    explicit RunSeries(std::string screen = {}) : screen_(std::move(screen)) {}

    // The row of a run that ended by itself: its settings, its results, then the end time and
    // distance rounded as the boxes show them. A row whose columns are not the series' (a series
    // read from an older program's storage) starts the series again.
    void add(const RunRecord& record, const RunEnd& end);
    void clear();

    const std::string& screen() const { return screen_; }
    // The screen's caption without its final stop ("Plano Inclinado"); empty while no row came.
    const std::string& title() const { return title_; }
    const std::vector<SeriesColumn>& columns() const { return columns_; }
    // Oldest first; each row holds a value for each column, in the columns' order.
    const std::vector<Row>& rows() const { return rows_; }
    // How many of the oldest rows the cap has dropped since the series was last emptied.
    long dropped() const { return dropped_; }
    bool empty() const { return rows_.empty(); }
    // Changes whenever a row is added or the series is emptied or read back.
    long version() const { return version_; }

    // Replaces the whole series by one read back from storage (same screen).
    void replaceWith(const RunSeries& other);

  private:
    friend SeriesReading readSeriesStorage(std::string_view text);
    void push(Row row);

    std::string screen_;
    std::string title_;
    std::vector<SeriesColumn> columns_;
    std::vector<Row> rows_;
    long dropped_ = 0;
    long version_ = 0;
};

// What the series says under its title: how many runs it holds and its cap, and how many of the
// oldest it dropped.
std::string seriesNote(const RunSeries& series);

// The series as a table: the screen and the note above, then the columns' heads and a row for
// each run, every number with 15 significant digits in the locale's decimals as in the run's
// data. Empty while the series is. Written out with tabSeparated and commaSeparated.
RunTable seriesTableOf(const RunSeries& series, const NumberLocale& locale = numberLocale());

// A value as the series' window shows it and its graph says it in words: to three decimals like
// the run's graph's table, without trailing zeros ("10", "4.9", "1.702"). The series' table
// keeps every digit.
std::string shownSeriesValue(double value, const NumberLocale& locale = numberLocale());
// The rows as the window shows them, a cell for each value.
std::vector<RunTable::Row> shownSeriesRows(const RunSeries& series,
                                           const NumberLocale& locale = numberLocale());

// The name of the series' file: "Serie Plano Inclinado.csv".
std::string seriesFileName(const std::string& screenCaption);

// The storage text: a version line, then one line each for the screen, the dropped count, each
// column and each row, fields between tabs and numbers with 15 significant digits and a point,
// whatever the locale.
std::string seriesStorageText(const RunSeries& series);

struct SeriesReading {
    // What was sound, or an empty series of no screen when the text is refused as a whole.
    RunSeries series;
    // Empty when all was sound; otherwise one Spanish sentence of what was refused or dropped.
    std::string problem;
};
// Reads a storage text back: a text of another version, of no known shape or of no columns is
// refused as a whole; a damaged row is dropped and the others kept; rows past the cap drop the
// oldest, as adding them would.
SeriesReading readSeriesStorage(std::string_view text);

}  // namespace canvas
