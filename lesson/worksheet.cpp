// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/worksheet.h"

#include <algorithm>
#include <cmath>

#include "lesson/run_graph.h"

namespace canvas {

namespace {

// The caption of a box's label without the spaces around it, as the run's table writes it.
std::string trimmed(const std::string& text) {
    // Only the space character counts, so a tab stays in place. "  Masa " has its first other
    // character at 2 and its last at 5, so 4 characters are kept.
    const auto first = text.find_first_not_of(' ');
    // A label that is empty or all spaces has to leave here: with first at npos, the substr below
    // would throw.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The spacings of the marks a worksheet prints, hundredths of a second: every mark, then 1, 2
// and 5 times a power of ten of tenths, so that the printed times stay round.
long nextSpacing(long spacing) {
    // The loop finds the largest power of ten not above spacing, which leaves digit as the leading
    // figure. From 10, decade is 10 and digit 1, giving 20; then 2 gives 50, and 5 gives 10 * 10 =
    // 100, where the cycle begins again. It expects a spacing of at least 1 from that 1, 2, 5
    // sequence; any other leading digit jumps to the next power of ten.
    long decade = 1;
    while (spacing >= decade * 10) decade = decade * 10;
    const long digit = spacing / decade;
    return (digit == 1 ? 2 : digit == 2 ? 5 : 10) * decade;
}

// Pen widths, mm: the frames of the images, the rules under the table's heads and the
// observations' lines.
constexpr double kFrameMm = 0.3;
constexpr double kRuleMm = 0.2;
// Room between a cell's text and its column's edge, mm.
constexpr double kCellPadMm = 0.5;
// The share of a table block's width each column takes: the time, the distance and the speed,
// whose heads "Distancia" and "Velocidad" are the widest words, and the moment.
constexpr double kColumnShares[kRunTableColumns] = {0.2, 0.27, 0.27, 0.26};

// A column head on two lines: its name, then its unit in brackets.
std::string twoLineHead(std::string head) {
    // The space before the bracket becomes the line break, so the length is unchanged: "Distancia
    // (m)" turns into "Distancia\n(m)". A head with no unit keeps its single line.
    const auto bracket = head.find(" (");
    if (bracket != std::string::npos) head[bracket] = '\n';
    return head;
}

// The heading, then a line for each label and its box's text, the text at the column's right.
void addLines(PrintedSheet& page, const WorksheetLayout& layout, const MmRect& column,
              const char* heading, const std::vector<WorksheetLine>& lines) {
    // One box is moved down the column a line at a time, and each label shares it with its value,
    // told apart only by alignment. The heading uses the first line, so at 6 mm a line the 24 mm
    // set-up column holds three entries below it and the 36 mm results column five.
    MmRect line{column.left, column.top, column.width, layout.lineMm};
    page.texts.push_back({line, heading, layout.headingPt, true});
    for (const WorksheetLine& l : lines) {
        line.top += layout.lineMm;
        page.texts.push_back({line, l.label, layout.textPt, false});
        page.texts.push_back({line, l.text, layout.textPt, true, PrintAlign::Right});
    }
}

// Fills the blocks from left to right, each from top to bottom, so that the run reads down one
// block and goes on at the top of the next. It walks a block column by column, and so puts the
// texts on the page in that order, not row by row. The sheet needs kRunTableColumns heads and as
// many cells in each row.
void addTable(PrintedSheet& page, const WorksheetLayout& layout, const Worksheet& sheet) {
    const MmRect& table = layout.table;
    page.texts.push_back({{table.left, table.top, table.width, layout.tableHeadingMm},
                          sheet.tableHeading,
                          layout.tablePt + 1,
                          true});
    const int perBlock = layout.rowsPerBlock();
    // The division rounds up: with 13 rows to a block, 21 rows give (21 + 12) / 13 = 2 blocks,
    // holding 13 and 8. The floor of 1 keeps the heads and their rule on the page even when there
    // are no rows.
    const int blocks = std::max(1, static_cast<int>((sheet.rows.size() + perBlock - 1) /
                                                    static_cast<std::size_t>(perBlock)));
    const double headTop = table.top + layout.tableHeadingMm;
    const double rowsTop = headTop + layout.tableHeadMm;
    // The bound at tableBlocks keeps the table within the paper's width. No row is lost by it when
    // the rows came from worksheetRows with tableCapacity, which is the same number of blocks
    // times rowsPerBlock.
    for (int b = 0; b < std::min(blocks, layout.tableBlocks); ++b) {
        const double left = table.left + b * (layout.tableBlockMm() + layout.tableGapMm);
        double x = left;
        for (int c = 0; c < kRunTableColumns; ++c) {
            const double width = layout.tableBlockMm() * kColumnShares[c];
            // The last column is the moment, which is words, so it goes to the left; the numbers
            // before it go to the right.
            const bool number = c < kRunTableColumns - 1;
            const PrintAlign align = number ? PrintAlign::Right : PrintAlign::Left;
            const MmRect head{x + kCellPadMm, headTop, width - 2 * kCellPadMm, layout.tableHeadMm};
            page.texts.push_back({head, twoLineHead(sheet.columns[static_cast<std::size_t>(c)]),
                                  layout.tablePt, false, align});
            for (int r = 0; r < perBlock; ++r) {
                const std::size_t i = static_cast<std::size_t>(b * perBlock + r);
                // The last block may be part full. The index only grows with r, so the first one
                // past the end finishes this column.
                if (i >= sheet.rows.size()) break;
                const MmRect cell{x + kCellPadMm, rowsTop + r * layout.tableRowMm,
                                  width - 2 * kCellPadMm, layout.tableRowMm};
                page.texts.push_back({cell, sheet.rows[i][static_cast<std::size_t>(c)],
                                      layout.tablePt, false, align});
            }
            x += width;
        }
        page.rules.push_back({left, rowsTop, layout.tableBlockMm(), kPrintInk, kRuleMm});
    }
}

// Both sheets use this, with the heading and line spacing of worksheetLayout even for the series'
// sheet. The caller's line count must therefore be worked out from the same two spacings, as both
// observationLines methods do.
void addObservations(PrintedSheet& page, const MmRect& box, const std::string& heading, int lines) {
    const WorksheetLayout& layout = worksheetLayout();
    page.texts.push_back(
        {{box.left, box.top, box.width, layout.lineMm}, heading, layout.headingPt, true});
    // Counting from 1 leaves a full line's height to write in above the first rule. On the
    // worksheet the ninth falls at 123 + 8 + 81 = 212 mm, just inside the box, which ends at 213.
    for (int i = 1; i <= lines; ++i) {
        const double y = box.top + layout.observationHeadingMm + i * layout.observationLineMm;
        page.rules.push_back({box.left, y, box.width, kPrintRule, kRuleMm});
    }
}

}  // namespace

int WorksheetLayout::rowsPerBlock() const {
    // The cast drops the part row that would cross the table's foot: (65 - 5 - 7) / 3.8 is 13.9,
    // so 13 rows, and 39 over the three blocks.
    return static_cast<int>((table.height - tableHeadingMm - tableHeadMm) / tableRowMm);
}

int WorksheetLayout::observationLines() const {
    // Rounded down as well: (90 - 8) / 9 is 9.1, so 9 lines.
    return static_cast<int>((observations.height - observationHeadingMm) / observationLineMm);
}

const WorksheetLayout& worksheetLayout() {
    static const WorksheetLayout layout;
    return layout;
}

ShownRows worksheetRows(const std::vector<RunMark>& marks, int capacity) {
    ShownRows shown;
    // Tries each spacing in turn and stops at the first that fits. With a start, marks at 0.1 to
    // 9.9 s and an end, and a capacity of 39, spacing 10 keeps 101 rows, 20 keeps 51, and 50 keeps
    // 21, which is returned. No marks at all return at once with spacing 10.
    for (long spacing = 10;; spacing = nextSpacing(spacing)) {
        shown.spacingHundredths = spacing;
        // Each try starts again from all the marks instead of thinning the last choice, because 50
        // is not a multiple of 20: the mark at 0.5 s is left out at 20 but belongs at 50.
        shown.indices.clear();
        for (std::size_t i = 0; i < marks.size(); ++i) {
            // Marks of any other moment are kept whatever their time, so the start and the end
            // stay even when they fall off the spacing. The remainder is taken on whole
            // hundredths, since seconds held as a double are not exact multiples of a tenth.
            if (marks[i].moment != RunMoment::Tenth ||
                hundredthsOf(marks[i].timeS) % spacing == 0) {
                shown.indices.push_back(i);
            }
        }
        // The start and the end alone always end the search.
        if (static_cast<int>(shown.indices.size()) <= std::max(capacity, 2)) return shown;
    }
}

Worksheet worksheetOf(const Screen& screen, const RunRecord& record, DipSize pictureSize,
                      const NumberLocale& locale) {
    const WorksheetLayout& layout = worksheetLayout();
    Worksheet sheet;
    sheet.title = screenTitle(screen.caption());
    // A box is a setting when a bar has the same label beside it.
    std::vector<std::string> barLabels;
    // The bars' names are gathered in a pass of their own, so that a box is recognised as a
    // setting whether its bar comes before or after it among the controls. Names are compared
    // untrimmed; the spaces go only when the line is stored.
    for (const Control* control : screen.controls()) {
        if (control->kind() == ControlKind::HScrollBar)
            barLabels.push_back(control->accessibleName());
    }
    for (const Control* control : screen.controls()) {
        if (control->kind() != ControlKind::TextBox) continue;
        const auto& box = static_cast<const TextBox&>(*control);
        const bool setting =
            std::find(barLabels.begin(), barLabels.end(), box.accessibleName()) != barLabels.end();
        (setting ? sheet.setup : sheet.results)
            .push_back({trimmed(box.accessibleName()), box.Text()});
    }

    const RunTable table = runTableOf(record, locale);
    sheet.columns = table.columns;
    sheet.runRows = table.marks.size();
    // The indices are chosen from record.marks but used on table.marks, so this relies on the
    // table having one row for each mark, in the same order.
    const ShownRows shown = worksheetRows(record.marks, layout.tableCapacity());
    sheet.markSpacingHundredths = shown.spacingHundredths;
    for (const std::size_t i : shown.indices) sheet.rows.push_back(table.marks[i]);
    sheet.tableHeading = "Tabla del movimiento";
    if (sheet.rows.size() < sheet.runRows) {
        // The heading mentions the spacing only when rows were left out. Whole seconds need no
        // decimals and the other spacings need just one, as they are multiples of a tenth: 200 is
        // written as 2, and 50 as 0.5 with the locale's separator.
        const long spacing = shown.spacingHundredths;
        sheet.tableHeading +=
            ", cada " +
            formatFixed(static_cast<double>(spacing) / 100, spacing % 100 == 0 ? 0 : 1, locale) +
            " s (" + textOfInteger(static_cast<long long>(sheet.rows.size())) + " de " +
            textOfInteger(static_cast<long long>(sheet.runRows)) +
            " filas; «Guardar datos…» las guarda todas)";
    }
    sheet.observationLines = layout.observationLines();
    sheet.pictureSize = pictureSize;
    sheet.picture = fittedPicture(layout.pictureBox, pictureSize);
    return sheet;
}

MmRect fittedPicture(const MmRect& box, DipSize size) {
    // The smaller of the two scales lets both sides fit. In the 87 by 90 box, a 300 by 400 picture
    // gets min(0.29, 0.225), prints 67.5 by 90, and starts 9.75 mm in from the box's left. Both
    // sides of size must be above zero, as they are divisors.
    const double scale = std::min(box.width / size.width, box.height / size.height);
    const double width = size.width * scale;
    const double height = size.height * scale;
    return {box.left + (box.width - width) / 2, box.top, width, height};
}

double printRatio(double widthMm, int widthDip, double dpi) {
    // Millimetres to inches, inches to dots, then dots shared among the image's own units: 120 mm
    // at 300 dpi is about 1417 dots, so an image 480 units wide needs a ratio of about 2.95.
    // widthDip must not be zero.
    return widthMm / kMmPerInch * dpi / widthDip;
}

pixels::PixelSurface worksheetPicture(const pixels::ShapeRecord& record, DipSize size,
                                      Rgb background, const MmRect& printed, double dpi) {
    pixels::PixelSurface surface(size, printRatio(printed.width, size.width, dpi), background);
    record.replay(surface);
    return surface;
}

pixels::PixelSurface worksheetGraph(const RunRecord& record, const MmRect& printed,
                                    const NumberLocale& locale, double dpi) {
    pixels::PixelSurface surface(kRunGraphSize, printRatio(printed.width, kRunGraphSize.width, dpi),
                                 kRunGraphBackground);
    drawRunGraph(surface, record, kRunGraphSize, locale);
    return surface;
}

PrintableWorksheet printableWorksheet(const Screen& screen, const RunRecord& record,
                                      const pixels::PictureBuffer& picture) {
    // The sheet comes first because its fitted picture box sets the ratio the image is drawn at;
    // it is moved into the result only after that use. The same interior size goes to both, so
    // that the image has the proportions of its box. The screen must have a picture box named
    // "Picture1", whose present colour is the background.
    Worksheet sheet = worksheetOf(screen, record, picture.interior());
    pixels::PixelSurface image =
        worksheetPicture(picture.record(), picture.interior(),
                         screen.control<PictureBox>("Picture1").BackColor, sheet.picture);
    pixels::PixelSurface graph = worksheetGraph(record, worksheetLayout().graph);
    return {std::move(sheet), std::move(image), std::move(graph)};
}

int SeriesSheetLayout::tableRows() const {
    // Here (95 - 5 - 11) / 3.8 is 20.8, so 20 runs fit.
    return static_cast<int>((table.height - tableHeadingMm - tableHeadMm) / tableRowMm);
}

int SeriesSheetLayout::observationLines() const {
    const WorksheetLayout& page = worksheetLayout();
    // The worksheet's spacings are used because addObservations draws with them: (44 - 8) / 9
    // gives 4 lines, the last on the box's bottom edge.
    return static_cast<int>((observations.height - page.observationHeadingMm) /
                            page.observationLineMm);
}

const SeriesSheetLayout& seriesSheetLayout() {
    static const SeriesSheetLayout layout;
    return layout;
}

SeriesSheet seriesSheetOf(const RunSeries& series, SeriesAxes axes, const NumberLocale& locale) {
    const SeriesSheetLayout& layout = seriesSheetLayout();
    SeriesSheet sheet;
    sheet.title = seriesGraphTitle(series.title());
    sheet.note = seriesNote(series);
    sheet.axes = seriesAxesOf(series, axes);
    for (const SeriesColumn& column : series.columns()) sheet.columns.push_back(column.head);
    std::vector<RunTable::Row> rows = shownSeriesRows(series, locale);
    sheet.seriesRows = rows.size();
    const auto fit = static_cast<std::size_t>(layout.tableRows());
    // Rows past the capacity are dropped from the front, since the newest runs are at the end. Of
    // 50 runs with room for 20, first is 30, rows 30 to 49 are printed, and the heading says 20 of
    // 50.
    const std::size_t first = rows.size() > fit ? rows.size() - fit : 0;
    sheet.rows.assign(rows.begin() + static_cast<std::ptrdiff_t>(first), rows.end());
    sheet.tableHeading = "Tabla de la serie";
    if (first > 0) {
        sheet.tableHeading += ": las " + textOfInteger(static_cast<long long>(sheet.rows.size())) +
                              " corridas más recientes de " +
                              textOfInteger(static_cast<long long>(sheet.seriesRows)) +
                              " («Guardar serie…» las guarda todas)";
    }
    sheet.observationLines = layout.observationLines();
    return sheet;
}

pixels::PixelSurface seriesSheetGraph(const RunSeries& series, SeriesAxes axes,
                                      const MmRect& printed, const NumberLocale& locale,
                                      double dpi) {
    pixels::PixelSurface surface(kSeriesGraphSize,
                                 printRatio(printed.width, kSeriesGraphSize.width, dpi),
                                 kSeriesGraphBackground);
    // The axes go through seriesAxesOf here as they do in seriesSheetOf, so a caller may pass the
    // same unresolved choice to both and get a graph that agrees with sheet.axes.
    drawSeriesGraph(surface, series, seriesAxesOf(series, axes), kSeriesGraphSize, locale);
    return surface;
}

namespace {

// A sheet's page with its paper, its frames and its title at the top.
PrintedSheet titledPage(const std::string& title, const MmRect& titleBox) {
    // The paper and the title's type size come from the worksheet's layout for both sheets; only
    // the title's box is the caller's.
    const WorksheetLayout& type = worksheetLayout();
    PrintedSheet page;
    page.title = title;
    page.paper = type.paper;
    page.frameMm = kFrameMm;
    page.texts.push_back({titleBox, title, type.titlePt, true});
    return page;
}

}  // namespace

PrintedSheet printedWorksheet(const Worksheet& sheet) {
    const WorksheetLayout& layout = worksheetLayout();
    PrintedSheet page = titledPage(sheet.title, layout.title);
    addLines(page, layout, layout.setup, kSetupHeading, sheet.setup);
    addLines(page, layout, layout.results, kResultsHeading, sheet.results);
    // The order is a contract with whoever supplies the images: the picture is 0 and the graph is
    // 1.
    page.images = {sheet.picture, layout.graph};
    addObservations(page, layout.observations, sheet.observationsHeading, sheet.observationLines);
    addTable(page, layout, sheet);
    return page;
}

PrintedSheet printedSeriesSheet(const SeriesSheet& sheet) {
    const WorksheetLayout& type = worksheetLayout();
    const SeriesSheetLayout& layout = seriesSheetLayout();
    PrintedSheet page = titledPage(sheet.title, layout.title);
    page.texts.push_back({layout.note, sheet.note, type.textPt, false});
    page.images = {layout.graph};

    const MmRect& table = layout.table;
    page.texts.push_back({{table.left, table.top, table.width, layout.tableHeadingMm},
                          sheet.tableHeading,
                          type.tablePt + 1,
                          true});
    const double headTop = table.top + layout.tableHeadingMm;
    const double rowsTop = headTop + layout.tableHeadMm;
    // The columns share the width equally, as their number depends on the series. The floor of 1
    // avoids a division by zero when there are none.
    const double width =
        table.width / static_cast<double>(std::max<std::size_t>(1, sheet.columns.size()));
    for (std::size_t c = 0; c < sheet.columns.size(); ++c) {
        const double left = table.left + static_cast<double>(c) * width;
        // The heads are the only texts allowed to wrap, because a long name may not fit an equal
        // share of the width; tableHeadMm leaves the height for it.
        page.texts.push_back(
            {{left + kCellPadMm, headTop, width - 2 * kCellPadMm, layout.tableHeadMm},
             sheet.columns[c],
             type.tablePt,
             false,
             PrintAlign::Right,
             true});
        // Each row must have at least as many cells as there are heads, as the cells are read by
        // the head's index.
        for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
            page.texts.push_back(
                {{left + kCellPadMm, rowsTop + static_cast<double>(r) * layout.tableRowMm,
                  width - 2 * kCellPadMm, layout.tableRowMm},
                 sheet.rows[r][c],
                 type.tablePt,
                 false,
                 PrintAlign::Right});
        }
    }
    page.rules.push_back({table.left, rowsTop, table.width, kPrintInk, kRuleMm});
    addObservations(page, layout.observations, sheet.observationsHeading, sheet.observationLines);
    return page;
}

}  // namespace canvas
