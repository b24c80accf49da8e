// SPDX-License-Identifier: GPL-3.0-or-later
// A run's worksheet, one A4 page in portrait for the student's notebook: the screen's title, its
// set-up and its results as the boxes show them, the picture and the run's graph drawn afresh at
// the printer's resolution, the run's table, and blank lines headed "Observaciones". What it holds
// and where each part goes are decided here, in millimetres from the paper's top left corner, so
// that every binding lays the page out with the same numbers; a binding only writes the texts as
// text and places the two images.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "canvas/device_pixels.h"
#include "canvas/numbers.h"
#include "canvas/pixels/picture_buffer.h"
#include "canvas/pixels/pixel_surface.h"
#include "canvas/pixels/shape_record.h"
#include "canvas/screen.h"
#include "lesson/run_record.h"
#include "lesson/run_series.h"
#include "lesson/run_table.h"
#include "lesson/series_graph.h"

namespace canvas {

// A rectangle on the paper, millimetres from its top left corner.
struct MmRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

// Where everything goes on the page, and its type sizes (points). The set-up and the results are
// two columns beside the picture, the graph has the blank lines beside it, the table runs across
// the foot of the page in blocks side by side.
struct WorksheetLayout {
    MmRect paper{0, 0, 210, 297};
    double marginMm = 15;
    MmRect title{15, 15, 180, 10};
    // The box the picture is fitted into, keeping its proportions (fittedPicture).
    MmRect pictureBox{15, 29, 87, 90};
    MmRect setup{108, 29, 87, 24};
    MmRect results{108, 57, 87, 36};
    MmRect graph{15, 123, 120, 90};
    MmRect observations{139, 123, 56, 90};
    MmRect table{15, 217, 180, 65};
    double titlePt = 16;
    double headingPt = 11;
    double textPt = 10;
    double tablePt = 7;
    // A line of the set-up and the results, its heading's included.
    double lineMm = 6;
    // The observations' heading, then a ruled line every so often below it.
    double observationHeadingMm = 8;
    double observationLineMm = 9;
    // The table: its heading line, then in each block the column heads on two lines (the name,
    // then the unit) and a row every rowMm.
    int tableBlocks = 3;
    double tableGapMm = 3;
    double tableHeadingMm = 5;
    double tableHeadMm = 7;
    double tableRowMm = 3.8;

    // Each block of the table's width, and the rows a block holds.
    double tableBlockMm() const {
        return (table.width - (tableBlocks - 1) * tableGapMm) / tableBlocks;
    }
    int rowsPerBlock() const;
    int tableCapacity() const { return rowsPerBlock() * tableBlocks; }
    int observationLines() const;
};
inline constexpr double kMmPerInch = 25.4;
// What the images are drawn at: dots per inch of their printed size.
inline constexpr double kWorksheetDpi = 300;

const WorksheetLayout& worksheetLayout();

// One line of the set-up or the results: the caption of the label beside the box, and the box's
// text as the screen shows it.
struct WorksheetLine {
    std::string label;
    std::string text;
    friend bool operator==(const WorksheetLine&, const WorksheetLine&) = default;
};

struct Worksheet {
    // The screen's caption without its stop: "Plano Inclinado".
    std::string title;
    // The boxes beside a bar, then every other box, each in the screen's reading order.
    std::vector<WorksheetLine> setup;
    std::vector<WorksheetLine> results;
    // The run's table, its heading ("Tabla del movimiento", with the rows' spacing when not every
    // row fits), its column heads and the rows printed.
    std::string tableHeading;
    RunTable::Row columns;
    std::vector<RunTable::Row> rows;
    // The rows of the run, and the spacing of the marks printed in hundredths of a second: 10
    // (every mark) when all fit, else 20, 50, 100, 200... so that the times stay round.
    std::size_t runRows = 0;
    long markSpacingHundredths = 10;
    std::string observationsHeading = "Observaciones";
    int observationLines = 0;
    // The picture's interior, device-independent pixels, and where it is printed.
    DipSize pictureSize;
    MmRect picture;
};

inline constexpr const char* kSetupHeading = "Ajustes";
inline constexpr const char* kResultsHeading = "Resultados";

// The worksheet of the screen's run (a screen that has started one): the boxes' texts as they are
// now, the record's rows. `pictureSize` is the screen's picture interior.
Worksheet worksheetOf(const Screen& screen, const RunRecord& record, DipSize pictureSize,
                      const NumberLocale& locale = numberLocale());

// The rows printed of a run's rows: every row when at most `capacity`, else the start, the end
// and the marks on whole multiples of the least spacing of 0.2, 0.5, 1, 2, 5 s... at which they
// fit. Returns the spacing in hundredths and the indices of the rows kept.
struct ShownRows {
    long spacingHundredths = 10;
    std::vector<std::size_t> indices;
};
ShownRows worksheetRows(const std::vector<RunMark>& marks, int capacity);

// A picture of `size` device-independent pixels fitted into `box`, keeping its proportions,
// centred across and at the top.
MmRect fittedPicture(const MmRect& box, DipSize size);

// The device pixels per device-independent pixel at which an image `widthDip` wide printed
// `widthMm` wide has at least `dpi` dots per inch.
double printRatio(double widthMm, int widthDip, double dpi = kWorksheetDpi);

// The picture drawn afresh from its record at the ratio of its printed width: the same pixels a
// picture of that ratio would have had from the first call, never an enlarged copy.
pixels::PixelSurface worksheetPicture(const pixels::ShapeRecord& record, DipSize size,
                                      Rgb background, const MmRect& printed,
                                      double dpi = kWorksheetDpi);
// The run's graph at the ratio of its printed width.
pixels::PixelSurface worksheetGraph(const RunRecord& record, const MmRect& printed,
                                    const NumberLocale& locale = numberLocale(),
                                    double dpi = kWorksheetDpi);

// The worksheet of the screen's run now and its two images, drawn afresh at print resolution;
// `picture` is the buffer the screen's picture ("Picture1") draws into, whatever the binding.
struct PrintableWorksheet {
    Worksheet sheet;
    pixels::PixelSurface picture;
    pixels::PixelSurface graph;
};
PrintableWorksheet printableWorksheet(const Screen& screen, const RunRecord& record,
                                      const pixels::PictureBuffer& picture);

// The series' sheet, printed from its window the same way: its title and note, the graph of the
// pair of columns the window shows across the page, the series' table as the window shows it
// (the newest runs when not all fit) and the blank lines.
struct SeriesSheetLayout {
    MmRect title{15, 15, 180, 10};
    MmRect note{15, 26, 180, 6};
    // The series' graph's proportions, the page's width.
    MmRect graph{15, 34, 180, 101.25};
    MmRect table{15, 139, 180, 95};
    MmRect observations{15, 238, 180, 44};
    // The table's heading line, then the column heads on up to three lines.
    double tableHeadingMm = 5;
    double tableHeadMm = 11;
    double tableRowMm = 3.8;

    int tableRows() const;
    int observationLines() const;
};
const SeriesSheetLayout& seriesSheetLayout();

struct SeriesSheet {
    // "Serie: Plano Inclinado", and what the series holds.
    std::string title;
    std::string note;
    SeriesAxes axes;
    // "Tabla de la serie", with how many of the newest runs it prints when not all fit.
    std::string tableHeading;
    RunTable::Row columns;
    std::vector<RunTable::Row> rows;
    std::size_t seriesRows = 0;
    std::string observationsHeading = "Observaciones";
    int observationLines = 0;
};

SeriesSheet seriesSheetOf(const RunSeries& series, SeriesAxes axes,
                          const NumberLocale& locale = numberLocale());
// The series' graph at the ratio of its printed width.
pixels::PixelSurface seriesSheetGraph(const RunSeries& series, SeriesAxes axes,
                                      const MmRect& printed,
                                      const NumberLocale& locale = numberLocale(),
                                      double dpi = kWorksheetDpi);

// A sheet as every binding draws it on the paper: each text in its box (on one line, or two
// where it holds a line break; wrapped at spaces only where `wrap` says so), centred up and
// down; each horizontal rule; each image in its box with a frame around it. Millimetres from
// the paper's top left corner and points, so that the desktop's painter and the page's print
// style lay it out with the same numbers.
enum class PrintAlign { Left, Right };
struct PrintText {
    MmRect box;
    std::string text;
    double pt = 10;
    bool bold = false;
    PrintAlign align = PrintAlign::Left;
    bool wrap = false;
};
// A horizontal line from (left, top) `width` long, its pen `thicknessMm` wide centred on it.
struct PrintRule {
    double left = 0;
    double top = 0;
    double width = 0;
    Rgb colour;
    double thicknessMm = 0;
};
struct PrintedSheet {
    // The sheet's title, which a binding may name the document by.
    std::string title;
    MmRect paper;
    std::vector<PrintText> texts;
    std::vector<PrintRule> rules;
    // The images' boxes, in the order of the sheet's images: the worksheet's picture and graph,
    // the series' graph.
    std::vector<MmRect> images;
    // The images' frames' pen, mm.
    double frameMm = 0;
};
// The texts, the frames and the rule under the table's heads.
inline constexpr Rgb kPrintInk{0, 0, 0};
// The observations' lines.
inline constexpr Rgb kPrintRule{150, 150, 150};

PrintedSheet printedWorksheet(const Worksheet& sheet);
PrintedSheet printedSeriesSheet(const SeriesSheet& sheet);

}  // namespace canvas
