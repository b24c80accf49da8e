// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/run_series.h"

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace canvas {

namespace {

constexpr const char* kEndTimeColumn = "Tiempo final (s)";
constexpr const char* kEndDistanceColumn = "Distancia final (m)";

// The storage text's words: its first line, then the first field of each line after it.
constexpr std::string_view kVersionLine = "movarel-serie 1";
// The start shared by the first line of every version: a text opening "movarel-serie 2" is
// reported as version "2", not as something foreign.
constexpr std::string_view kVersionWord = "movarel-serie ";
constexpr std::string_view kScreenWord = "pantalla";
constexpr std::string_view kDroppedWord = "quitadas";
constexpr std::string_view kColumnWord = "columna";
constexpr std::string_view kRowWord = "fila";
constexpr std::string_view kSettingWord = "ajuste";
constexpr std::string_view kOutcomeWord = "resultado";

// Numbers in storage: a point and no groups, whatever the student's locale.
const NumberLocale kStorageLocale{".", ""};

// The C locale's numbers, whatever locale the program runs in (the desktop's toolkit takes the
// user's at its start). Read with the C library rather than a string stream, which would bring
// the whole of the streams' locale machinery into the web build's module (about a fifth of its
// code).
locale_t numbersInC() {
    // Made on the first call and kept for the life of the program, so readNumber never pays for it
    // again and nobody frees it.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

// A number written with a point and nothing else: no groups, no words such as "nan" or "inf",
// nothing after it, and neither too large nor too small for a double.
bool readNumber(std::string_view text, double& value) {
    // strtod by itself would also take leading blanks, "inf", "nan" and hexadecimal such as
    // "0x1p3"; this list of characters shuts them out before it is called.
    if (text.empty() || text.find_first_not_of("0123456789.-+eE") != std::string_view::npos) {
        return false;
    }
    // strtod needs a terminating zero, and a field cut out by split ends at a tab instead, so it
    // is copied first.
    const std::string whole(text);
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old ERANGE would make a good
    // number fail.
    errno = 0;
    value = strtod_l(whole.c_str(), &end, numbersInC());
    // "1.5-2" passes the character test but parsing stops at the "-", so the end pointer falls
    // short and it is refused. `value` has been written even then: use it only when this returns
    // true.
    return end == whole.c_str() + whole.size() && errno != ERANGE && std::isfinite(value);
}

bool readCount(std::string_view text, long& count) {
    // Nine digits reach at most 999999999, which fits a 32-bit long, so stol below cannot throw.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    count = std::stol(std::string(text));
    return true;
}

// The value a box shows: rounded as the box's pattern rounds it, read back.
double asShown(double value, int decimals) {
    double shown = 0;
    // Going through the text gives the double nearest to the digits shown: 2.0300000000000002 with
    // 2 decimals becomes 2.03. A text that readNumber refuses leaves the value unrounded.
    return readNumber(formatFixed(value, decimals, kStorageLocale), shown) ? shown : value;
}

// Empty parts are kept and there is always at least one, even for an empty text, so callers may
// read element 0 unchecked. The parts are views into `text` and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

// "3", "3 y 5", "3, 5 y 8".
std::string listed(const std::vector<long>& numbers) {
    std::string out;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) out += i + 1 == numbers.size() ? " y " : ", ";
        out += textOfInteger(numbers[i]);
    }
    return out;
}

std::string runs(std::size_t count) {
    return textOfInteger(static_cast<long long>(count)) + (count == 1 ? " corrida" : " corridas");
}

}  // namespace

// Heads and values are appended in pairs, so that index i means the same quantity in `columns` and
// in `row`; every reader of the rows relies on that.
void RunSeries::add(const RunRecord& record, const RunEnd& end) {
    std::vector<SeriesColumn> columns;
    Row row;
    for (const RunQuantity& q : record.quantities.settings) {
        columns.push_back({quantityHead(q), true});
        row.push_back(q.value);
    }
    for (const RunQuantity& q : record.quantities.results) {
        columns.push_back({quantityHead(q), false});
        row.push_back(q.value);
    }
    columns.push_back({kEndTimeColumn, false});
    row.push_back(asShown(end.timeS, end.decimals));
    columns.push_back({kEndDistanceColumn, false});
    row.push_back(asShown(end.distanceM, end.decimals));
    // Rows hold bare numbers matched to heads by position, so a change of head, order, kind or
    // title would leave the old ones under the wrong heads. The first run also comes through here,
    // since columns_ is still empty, and this sets the title.
    if (columns != columns_ || record.screen != title_) {
        rows_.clear();
        dropped_ = 0;
        columns_ = std::move(columns);
        title_ = record.screen;
    }
    push(std::move(row));
    ++version_;
}

void RunSeries::push(Row row) {
    // Making room before appending keeps the size at kSeriesCap: with 200 rows held, the next one
    // removes the oldest and leaves 200 again, with dropped_ one higher. The version is left to
    // the caller.
    if (rows_.size() >= kSeriesCap) {
        rows_.erase(rows_.begin());
        ++dropped_;
    }
    rows_.push_back(std::move(row));
}

// The columns and title stay, so the next run with the same columns simply appends; emptiness is
// therefore judged by rows_, not by columns_.
void RunSeries::clear() {
    rows_.clear();
    dropped_ = 0;
    ++version_;
}

void RunSeries::replaceWith(const RunSeries& other) {
    // The assignment below brings the other series' version along, often 0 for one just read, and
    // a caller comparing versions could miss the change. Counting on from the old number, say 7 to
    // 8, makes it visible.
    const long version = version_;
    *this = other;
    version_ = version + 1;
}

std::string seriesNote(const RunSeries& series) {
    const std::size_t rows = series.rows().size();
    const std::string cap = textOfInteger(static_cast<long long>(kSeriesCap));
    if (rows == 0) {
        return "La serie está vacía: cada corrida que llega al final le suma una fila, y una "
               "detenida no cuenta. Guarda las " +
               cap + " más recientes.";
    }
    std::string note = "La serie tiene " + runs(rows) +
                       (rows == 1 ? " que llegó al final" : " que llegaron al final") +
                       "; guarda las " + cap + " más recientes.";
    if (series.dropped() > 0) {
        note += series.dropped() == 1
                    ? " Se quitó la corrida más antigua."
                    : " Se quitaron las " + textOfInteger(series.dropped()) + " más antiguas.";
    }
    return note;
}

RunTable seriesTableOf(const RunSeries& series, const NumberLocale& locale) {
    RunTable table;
    if (series.empty()) return table;
    table.above = {{series.title()}, {seriesNote(series)}};
    for (const SeriesColumn& column : series.columns()) table.columns.push_back(column.head);
    for (const RunSeries::Row& row : series.rows()) {
        RunTable::Row cells;
        for (const double value : row) cells.push_back(textOfDouble(value, locale));
        table.marks.push_back(std::move(cells));
    }
    return table;
}

std::string shownSeriesValue(double value, const NumberLocale& locale) {
    std::string text = formatFixed(value, 3, locale);
    // Without a separator the final zeros belong to the whole part: stripping them would turn
    // "100" into "1".
    if (text.find(locale.decimalSeparator) == std::string::npos) return text;
    while (text.ends_with('0')) text.pop_back();
    // "4.900" stops at "4.9", but "10.000" is left as "10." and loses the separator too, by its
    // full length, as it may take more than one byte.
    if (text.ends_with(locale.decimalSeparator)) {
        text.erase(text.size() - locale.decimalSeparator.size());
    }
    return text;
}

std::vector<RunTable::Row> shownSeriesRows(const RunSeries& series, const NumberLocale& locale) {
    std::vector<RunTable::Row> rows;
    for (const RunSeries::Row& row : series.rows()) {
        RunTable::Row cells;
        for (const double value : row) cells.push_back(shownSeriesValue(value, locale));
        rows.push_back(std::move(cells));
    }
    return rows;
}

std::string seriesFileName(const std::string& screenCaption) {
    return "Serie " + screenTitle(screenCaption) + ".csv";
}

// The order of the lines is part of the format: readSeriesStorage goes through them once, front to
// back, and expects screen, count, columns and then rows.
std::string seriesStorageText(const RunSeries& series) {
    std::string out = std::string(kVersionLine) + "\n";
    out += std::string(kScreenWord) + "\t" + series.screen() + "\t" + series.title() + "\n";
    out += std::string(kDroppedWord) + "\t" + textOfInteger(series.dropped()) + "\n";
    for (const SeriesColumn& column : series.columns()) {
        out += std::string(kColumnWord) + "\t" +
               std::string(column.setting ? kSettingWord : kOutcomeWord) + "\t" + column.head +
               "\n";
    }
    for (const RunSeries::Row& row : series.rows()) {
        out += kRowWord;
        for (const double value : row) {
            out += '\t';
            out += textOfDouble(value, kStorageLocale);
        }
        out += "\n";
    }
    return out;
}

// A single cursor moves forward through the lines. Trouble in the version, screen or columns
// refuses everything, because rows mean nothing without them; a bad count or row is only noted,
// and the message is put together at the end.
SeriesReading readSeriesStorage(std::string_view text) {
    const auto refused = [](const std::string& why) {
        return SeriesReading{RunSeries{}, "La serie guardada " + why +
                                              " y no se puede leer; la serie empieza vacía."};
    };
    std::vector<std::string_view> lines = split(text, '\n');
    for (std::string_view& line : lines) {
        if (line.ends_with('\r')) line.remove_suffix(1);
    }
    // The writer ends each line with a newline, so split yields one empty part after the last;
    // left in, it would be reported as a damaged row.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.empty() || lines[0] != kVersionLine) {
        if (!lines.empty() && lines[0].starts_with(kVersionWord)) {
            return refused("es de otra versión del programa (" +
                           std::string(lines[0].substr(kVersionWord.size())) + ")");
        }
        return refused("no es una serie de corridas de este programa");
    }
    const std::vector<std::string_view> screen =
        lines.size() > 1 ? split(lines[1], '\t') : std::vector<std::string_view>{};
    if (screen.size() != 3 || screen[0] != kScreenWord || screen[1].empty() || screen[2].empty()) {
        return refused("no dice de qué pantalla es");
    }
    SeriesReading reading{RunSeries{std::string(screen[1])}, {}};
    RunSeries& series = reading.series;
    series.title_ = std::string(screen[2]);
    std::string damage;

    std::size_t at = 2;
    // The count may be absent, and dropped_ then stays 0. Testing only the start of the line lets
    // a garbled count be consumed here instead of ending up among the columns.
    if (at < lines.size() && lines[at].starts_with(kDroppedWord)) {
        const std::vector<std::string_view> fields = split(lines[at], '\t');
        long dropped = 0;
        if (fields.size() == 2 && fields[0] == kDroppedWord && readCount(fields[1], dropped)) {
            series.dropped_ = dropped;
        } else {
            damage = " La cuenta de corridas quitadas estaba dañada y vuelve a 0.";
        }
        ++at;
    }
    bool anySetting = false;
    bool anyOutcome = false;
    for (; at < lines.size() && lines[at].starts_with(kColumnWord); ++at) {
        const std::vector<std::string_view> fields = split(lines[at], '\t');
        const bool setting = fields.size() == 3 && fields[1] == kSettingWord;
        const bool outcome = fields.size() == 3 && fields[1] == kOutcomeWord;
        if (fields[0] != kColumnWord || !(setting || outcome) || fields[2].empty()) {
            return refused("tiene una columna dañada");
        }
        series.columns_.push_back({std::string(fields[2]), setting});
        anySetting = anySetting || setting;
        anyOutcome = anyOutcome || outcome;
    }
    // The series' graph sets a setting across and an outcome up, so at least one of each is
    // required.
    if (!anySetting || !anyOutcome) return refused("no tiene las columnas de una serie");

    std::vector<long> damaged;
    long number = 0;
    for (; at < lines.size(); ++at) {
        // Counts every row line from 1, damaged ones included, so the numbers in the message are
        // positions in the stored text.
        ++number;
        const std::vector<std::string_view> fields = split(lines[at], '\t');
        RunSeries::Row row;
        // One field more than there are columns, for the leading word: six columns need seven
        // fields.
        bool sound = fields[0] == kRowWord && fields.size() == series.columns_.size() + 1;
        for (std::size_t i = 1; sound && i < fields.size(); ++i) {
            double value = 0;
            sound = readNumber(fields[i], value);
            row.push_back(value);
        }
        if (sound) {
            // Using push applies the cap here too: 205 sound rows keep the last 200 and add 5 to
            // the dropped count, which must therefore have been read already.
            series.push(std::move(row));
        } else {
            damaged.push_back(number);
        }
    }
    if (!damaged.empty()) {
        reading.problem = "De la serie guardada de " + series.title_ + " se descart" +
                          (damaged.size() == 1 ? "ó la fila dañada " : "aron las filas dañadas ") +
                          listed(damaged) + "; las demás (" +
                          textOfInteger(static_cast<long long>(series.rows_.size())) +
                          ") se conservan.";
    }
    // `damage` starts with a space, so it reads on equally well after the colon or after the
    // sentence about the rows.
    if (!damage.empty()) {
        reading.problem = reading.problem.empty()
                              ? "En la serie guardada de " + series.title_ + ":" + damage
                              : reading.problem + damage;
    }
    return reading;
}

}  // namespace canvas
