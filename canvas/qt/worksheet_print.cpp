// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/qt/worksheet_print.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <functional>

#include "canvas/qt/look.h"
#include "canvas/qt/pixel_view.h"

namespace canvas::qt {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The text colour of the page, and the grey of its rules.
const QColor kInk(0, 0, 0);
const QColor kRule(150, 150, 150);
// Pen widths, mm: the frames of the images, the rules under the table's heads and the
// observations' lines.
constexpr double kFrameMm = 0.3;
constexpr double kRuleMm = 0.2;
// Room between a cell's text and its column's edge, mm.
constexpr double kCellPadMm = 0.5;
// The share of a table block's width each column takes: the time, the distance and the speed,
// whose heads "Distancia" and "Velocidad" are the widest words, and the moment.
constexpr double kColumnShares[kRunTableColumns] = {0.2, 0.27, 0.27, 0.26};

// The buffer's alpha is always opaque: RGB keeps a PDF free of a soft mask.
QImage printedImageOf(const pixels::PixelSurface& surface) {
    return imageOf(surface).convertToFormat(QImage::Format_RGB888);
}

// Millimetres on the paper as the device's pixels.
class Page {
  public:
    Page(QPainter& painter, double dotsPerInch)
        : painter_(painter), perMm_(dotsPerInch / kMmPerInch) {}

    double px(double mm) const { return mm * perMm_; }
    QRectF rect(const MmRect& r) const {
        return {px(r.left), px(r.top), px(r.width), px(r.height)};
    }
    QFont font(double pt, bool bold) const {
        QFont f(bundledFamily());
        f.setPointSizeF(pt);
        f.setBold(bold);
        return f;
    }
    // One line of text within `box`, aligned as asked and centred up and down.
    void text(const MmRect& box, const QString& line, double pt, bool bold,
              Qt::Alignment align = Qt::AlignLeft, int flags = 0) const {
        painter_.setFont(font(pt, bold));
        painter_.setPen(kInk);
        painter_.drawText(rect(box), static_cast<int>(align | Qt::AlignVCenter) | flags, line);
    }
    void rule(double x1, double y1, double x2, double y2, const QColor& colour, double mm) const {
        painter_.setPen(QPen(colour, px(mm)));
        painter_.drawLine(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2)));
    }
    void image(const MmRect& box, const QImage& image) const {
        painter_.drawImage(rect(box), image);
        painter_.setPen(QPen(kInk, px(kFrameMm)));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(rect(box));
    }

  private:
    QPainter& painter_;
    double perMm_;
};

// The heading, then a line for each label and its box's text, the text at the column's right.
void drawLines(const Page& page, const WorksheetLayout& layout, const MmRect& column,
               const char* heading, const std::vector<WorksheetLine>& lines) {
    MmRect line{column.left, column.top, column.width, layout.lineMm};
    page.text(line, QString::fromUtf8(heading), layout.headingPt, true);
    for (const WorksheetLine& l : lines) {
        line.top += layout.lineMm;
        page.text(line, qs(l.label), layout.textPt, false);
        page.text(line, qs(l.text), layout.textPt, true, Qt::AlignRight);
    }
}

// A column head on two lines: its name, then its unit in brackets.
QString twoLineHead(const std::string& head) {
    QString text = qs(head);
    const qsizetype bracket = text.indexOf(QStringLiteral(" ("));
    if (bracket >= 0) text[bracket] = QLatin1Char('\n');
    return text;
}

void drawTable(const Page& page, const WorksheetLayout& layout, const Worksheet& sheet) {
    const MmRect& table = layout.table;
    page.text({table.left, table.top, table.width, layout.tableHeadingMm}, qs(sheet.tableHeading),
              layout.tablePt + 1, true);
    const int perBlock = layout.rowsPerBlock();
    const int blocks = std::max(1, static_cast<int>((sheet.rows.size() + perBlock - 1) /
                                                    static_cast<std::size_t>(perBlock)));
    const double headTop = table.top + layout.tableHeadingMm;
    const double rowsTop = headTop + layout.tableHeadMm;
    for (int b = 0; b < std::min(blocks, layout.tableBlocks); ++b) {
        const double left = table.left + b * (layout.tableBlockMm() + layout.tableGapMm);
        double x = left;
        for (int c = 0; c < kRunTableColumns; ++c) {
            const double width = layout.tableBlockMm() * kColumnShares[c];
            const bool number = c < kRunTableColumns - 1;
            const Qt::Alignment align = number ? Qt::AlignRight : Qt::AlignLeft;
            const MmRect head{x + kCellPadMm, headTop, width - 2 * kCellPadMm, layout.tableHeadMm};
            page.text(head, twoLineHead(sheet.columns[c]), layout.tablePt, false, align);
            for (int r = 0; r < perBlock; ++r) {
                const std::size_t i = static_cast<std::size_t>(b * perBlock + r);
                if (i >= sheet.rows.size()) break;
                const MmRect cell{x + kCellPadMm, rowsTop + r * layout.tableRowMm,
                                  width - 2 * kCellPadMm, layout.tableRowMm};
                page.text(cell, qs(sheet.rows[i][c]), layout.tablePt, false, align);
            }
            x += width;
        }
        page.rule(left, rowsTop, left + layout.tableBlockMm(), rowsTop, kInk, kRuleMm);
    }
}

void drawObservations(const Page& page, const MmRect& box, const std::string& heading, int lines) {
    const WorksheetLayout& layout = worksheetLayout();
    page.text({box.left, box.top, box.width, layout.lineMm}, qs(heading), layout.headingPt, true);
    for (int i = 1; i <= lines; ++i) {
        const double y = box.top + layout.observationHeadingMm + i * layout.observationLineMm;
        page.rule(box.left, y, box.right(), y, kRule, kRuleMm);
    }
}

// The name the dialog proposes for a PDF: the run's data file's, without its extension.
QString documentName(const SimulationScreen& screen) {
    return QFileInfo(qs(screen.fileName(RunFile::Data))).completeBaseName();
}

// A PDF of one A4 page in portrait, without margins, at the images' resolution.
void setUpPdf(QPdfWriter& pdf, const QString& title) {
    pdf.setResolution(static_cast<int>(kWorksheetDpi));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                  QPageLayout::Millimeter));
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("Movarel"));
}

// The print dialog, A4 in portrait, over `parent`; `print` once it is accepted, and a warning
// when that fails.
void printWithDialog(QWidget& parent, const QString& title, const QString& documentName,
                     const std::function<bool(QPrinter&)>& print) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                      QPageLayout::Millimeter));
    // The layout's own margins keep everything inside what a printer reaches.
    printer.setFullPage(true);
    printer.setDocName(documentName);
    printer.setCreator(QStringLiteral("Movarel"));
    QPrintDialog dialog(&printer, &parent);
    dialog.setObjectName(QStringLiteral("printDialog"));
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted) return;
    if (!print(printer)) {
        QMessageBox::warning(&parent, title, QStringLiteral("No se pudo imprimir."));
    }
}

}  // namespace

PrintableWorksheet printableWorksheet(const SimulationScreen& screen,
                                      const pixels::PictureBuffer& picture) {
    Worksheet sheet = worksheetOf(screen, screen.runRecord(), picture.interior());
    pixels::PixelSurface image =
        worksheetPicture(picture.record(), picture.interior(),
                         screen.control<PictureBox>("Picture1").BackColor, sheet.picture);
    pixels::PixelSurface graph = worksheetGraph(screen.runRecord(), worksheetLayout().graph);
    return {std::move(sheet), std::move(image), std::move(graph)};
}

bool printWorksheet(QPagedPaintDevice& device, const Worksheet& sheet,
                    const pixels::PixelSurface& picture, const pixels::PixelSurface& graph) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The images as drawn, never recompressed as JPEG, whose blur would undo the resolution.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    const WorksheetLayout& layout = worksheetLayout();
    const Page page(painter, device.logicalDpiX());
    page.text(layout.title, qs(sheet.title), layout.titlePt, true);
    drawLines(page, layout, layout.setup, kSetupHeading, sheet.setup);
    drawLines(page, layout, layout.results, kResultsHeading, sheet.results);
    page.image(sheet.picture, printedImageOf(picture));
    page.image(layout.graph, printedImageOf(graph));
    drawObservations(page, layout.observations, sheet.observationsHeading, sheet.observationLines);
    drawTable(page, layout, sheet);
    return painter.end();
}

bool writeWorksheetPdf(const QString& path, const SimulationScreen& screen,
                       const pixels::PictureBuffer& picture) {
    const PrintableWorksheet printable = printableWorksheet(screen, picture);
    QPdfWriter pdf(path);
    setUpPdf(pdf, qs(printable.sheet.title));
    return printWorksheet(pdf, printable.sheet, printable.picture, printable.graph);
}

void printWorksheetWithDialog(QWidget& parent, const SimulationScreen& screen,
                              const pixels::PictureBuffer& picture) {
    printWithDialog(
        parent, QStringLiteral("Imprimir hoja"), documentName(screen), [&](QPrinter& printer) {
            const PrintableWorksheet printable = printableWorksheet(screen, picture);
            return printWorksheet(printer, printable.sheet, printable.picture, printable.graph);
        });
}

bool printSeriesSheet(QPagedPaintDevice& device, const SeriesSheet& sheet,
                      const pixels::PixelSurface& graph) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::LosslessImageRendering);
    const WorksheetLayout& type = worksheetLayout();
    const SeriesSheetLayout& layout = seriesSheetLayout();
    const Page page(painter, device.logicalDpiX());
    page.text(layout.title, qs(sheet.title), type.titlePt, true);
    page.text(layout.note, qs(sheet.note), type.textPt, false);
    page.image(layout.graph, printedImageOf(graph));

    const MmRect& table = layout.table;
    page.text({table.left, table.top, table.width, layout.tableHeadingMm}, qs(sheet.tableHeading),
              type.tablePt + 1, true);
    const double headTop = table.top + layout.tableHeadingMm;
    const double rowsTop = headTop + layout.tableHeadMm;
    const double width =
        table.width / static_cast<double>(std::max<std::size_t>(1, sheet.columns.size()));
    for (std::size_t c = 0; c < sheet.columns.size(); ++c) {
        const double left = table.left + static_cast<double>(c) * width;
        page.text({left + kCellPadMm, headTop, width - 2 * kCellPadMm, layout.tableHeadMm},
                  qs(sheet.columns[c]), type.tablePt, false, Qt::AlignRight, Qt::TextWordWrap);
        for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
            page.text({left + kCellPadMm, rowsTop + static_cast<double>(r) * layout.tableRowMm,
                       width - 2 * kCellPadMm, layout.tableRowMm},
                      qs(sheet.rows[r][c]), type.tablePt, false, Qt::AlignRight);
        }
    }
    page.rule(table.left, rowsTop, table.right(), rowsTop, kInk, kRuleMm);
    drawObservations(page, layout.observations, sheet.observationsHeading, sheet.observationLines);
    return painter.end();
}

bool writeSeriesPdf(const QString& path, const RunSeries& series, SeriesAxes axes) {
    const SeriesSheet sheet = seriesSheetOf(series, axes);
    const pixels::PixelSurface graph =
        seriesSheetGraph(series, sheet.axes, seriesSheetLayout().graph);
    QPdfWriter pdf(path);
    setUpPdf(pdf, qs(sheet.title));
    return printSeriesSheet(pdf, sheet, graph);
}

void printSeriesWithDialog(QWidget& parent, const RunSeries& series, SeriesAxes axes) {
    printWithDialog(parent, QStringLiteral("Imprimir serie"),
                    QFileInfo(qs(seriesFileName(series.title()))).completeBaseName(),
                    [&](QPrinter& printer) {
                        const SeriesSheet sheet = seriesSheetOf(series, axes);
                        const pixels::PixelSurface graph =
                            seriesSheetGraph(series, sheet.axes, seriesSheetLayout().graph);
                        return printSeriesSheet(printer, sheet, graph);
                    });
}

}  // namespace canvas::qt
