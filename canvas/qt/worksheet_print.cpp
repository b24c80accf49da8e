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
#include <vector>

#include "canvas/qt/look.h"
#include "canvas/qt/pixel_view.h"

namespace canvas::qt {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QColor colourOf(Rgb rgb) {
    return {rgb.r, rgb.g, rgb.b};
}

// The buffer's alpha is always opaque: RGB keeps a PDF free of a soft mask.
QImage printedImageOf(const pixels::PixelSurface& surface) {
    return imageOf(surface).convertToFormat(QImage::Format_RGB888);
}

// The sheet's pieces on the device's page, which starts at the paper's top left corner, in
// millimetres at the device's resolution; `images` in the order of the sheet's boxes.
bool paintSheet(QPagedPaintDevice& device, const PrintedSheet& sheet,
                const std::vector<const pixels::PixelSurface*>& images) {
    QPainter painter;
    // Fails when the device cannot be opened, such as a PDF path that cannot be written; the
    // callers pass this false on.
    if (!painter.begin(&device)) return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The images as drawn, never recompressed as JPEG, whose blur would undo the resolution.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    // Device pixels in a millimetre. At 300 dots per inch that is 300 / 25.4, about 11.8, so A4's
    // width of 210 mm spans about 2480 pixels. The horizontal resolution serves both directions.
    const double perMm = device.logicalDpiX() / kMmPerInch;
    const auto px = [perMm](double mm) { return mm * perMm; };
    const auto rect = [&](const MmRect& r) {
        return QRectF(px(r.left), px(r.top), px(r.width), px(r.height));
    };
    // Stops at the shorter of the two lists, so a box without an image stays empty and unframed.
    for (std::size_t i = 0; i < sheet.images.size() && i < images.size(); ++i) {
        painter.drawImage(rect(sheet.images[i]), printedImageOf(*images[i]));
        // The frame is drawn after its image: the pen is centred on the box's edge, so the inner
        // half of the line covers the image's border.
        painter.setPen(QPen(colourOf(kPrintInk), px(sheet.frameMm)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect(sheet.images[i]));
    }
    for (const PrintRule& rule : sheet.rules) {
        painter.setPen(QPen(colourOf(rule.colour), px(rule.thicknessMm)));
        // The line is centred on the rule's top, half its thickness above and half below.
        painter.drawLine(QPointF(px(rule.left), px(rule.top)),
                         QPointF(px(rule.left + rule.width), px(rule.top)));
    }
    // Text takes the pen's colour, which the last rule may have changed.
    painter.setPen(colourOf(kPrintInk));
    for (const PrintText& text : sheet.texts) {
        QFont font(bundledFamily());
        // Points are a physical size that Qt converts with the device's resolution, so the text
        // keeps its proportion to the boxes in millimetres on paper and in a PDF alike.
        font.setPointSizeF(text.pt);
        font.setBold(text.bold);
        painter.setFont(font);
        const int flags = static_cast<int>(Qt::AlignVCenter) |
                          (text.align == PrintAlign::Right ? Qt::AlignRight : Qt::AlignLeft) |
                          (text.wrap ? Qt::TextWordWrap : 0);
        painter.drawText(rect(text.box), flags, qs(text.text));
    }
    // Ended explicitly so that the caller gets the result, and while the device still exists.
    return painter.end();
}

// The name the dialog proposes for a PDF: the run's data file's, without its extension.
QString documentName(const SimulationScreen& screen) {
    // Drops the folder and just the last extension: "a.b.txt" gives "a.b".
    return QFileInfo(qs(screen.fileName(RunFile::Data))).completeBaseName();
}

// A PDF of one A4 page in portrait, without margins, at the images' resolution.
void setUpPdf(QPdfWriter& pdf, const QString& title) {
    // Must come before painting starts, since paintSheet() derives its scale from the device's
    // resolution. At 300 dots per inch a box 100 mm wide spans about 1181 pixels, and an image
    // made for that box and resolution is drawn nearly pixel for pixel.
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
    // The printer lives on this stack and the dialog is modal, so everything, `print` included, is
    // finished when the function returns. That is why the callers' functions may capture their
    // arguments by reference.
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
    // Cancelling is no failure: it returns without a warning and without building a sheet.
    if (dialog.exec() != QDialog::Accepted) return;
    // Called after the dialog, because the student may have chosen another printer there, with
    // another resolution; paintSheet() reads the scale from the printer as it is now.
    if (!print(printer)) {
        QMessageBox::warning(&parent, title, QStringLiteral("No se pudo imprimir."));
    }
}

}  // namespace

// Adds the screen's own run record to the core's function. Both the PDF and the dialog build their
// sheet through here, so they hold the same content.
PrintableWorksheet printableWorksheet(const SimulationScreen& screen,
                                      const pixels::PictureBuffer& picture) {
    return canvas::printableWorksheet(screen, screen.runRecord(), picture);
}

bool printWorksheet(QPagedPaintDevice& device, const Worksheet& sheet,
                    const pixels::PixelSurface& picture, const pixels::PixelSurface& graph) {
    // The order must match the image boxes of printedWorksheet(): picture first, then graph.
    // Swapped, each would be stretched into the other's box.
    return paintSheet(device, printedWorksheet(sheet), {&picture, &graph});
}

bool writeWorksheetPdf(const QString& path, const SimulationScreen& screen,
                       const pixels::PictureBuffer& picture) {
    // Holds both images, and paintSheet() takes plain pointers to them, so it has to live until
    // the painting is done.
    const PrintableWorksheet printable = printableWorksheet(screen, picture);
    QPdfWriter pdf(path);
    setUpPdf(pdf, qs(printable.sheet.title));
    return printWorksheet(pdf, printable.sheet, printable.picture, printable.graph);
}

void printWorksheetWithDialog(QWidget& parent, const SimulationScreen& screen,
                              const pixels::PictureBuffer& picture) {
    printWithDialog(
        parent, QStringLiteral("Imprimir hoja"), documentName(screen), [&](QPrinter& printer) {
            // Built when the dialog has been accepted, so the sheet shows the run as it stands
            // then and a cancelled dialog costs no drawing.
            const PrintableWorksheet printable = printableWorksheet(screen, picture);
            return printWorksheet(printer, printable.sheet, printable.picture, printable.graph);
        });
}

// The sheet's single image is the graph, for the first box of printedSeriesSheet().
bool printSeriesSheet(QPagedPaintDevice& device, const SeriesSheet& sheet,
                      const pixels::PixelSurface& graph) {
    return paintSheet(device, printedSeriesSheet(sheet), {&graph});
}

bool writeSeriesPdf(const QString& path, const RunSeries& series, SeriesAxes axes) {
    const SeriesSheet sheet = seriesSheetOf(series, axes);
    // Drawn for the axes held by the sheet, not for the argument, so that the graph agrees with
    // the sheet's texts should seriesSheetOf() settle on other columns. The size comes from the
    // graph's box in the sheet's layout.
    const pixels::PixelSurface graph =
        seriesSheetGraph(series, sheet.axes, seriesSheetLayout().graph);
    QPdfWriter pdf(path);
    setUpPdf(pdf, qs(sheet.title));
    return printSeriesSheet(pdf, sheet, graph);
}

// The axes are those chosen before the dialog opened, while the series is a reference read again
// after it is accepted. The proposed file name comes from the series' title, without its
// extension.
void printSeriesWithDialog(QWidget& parent, const RunSeries& series, SeriesAxes axes) {
    printWithDialog(parent, QStringLiteral("Imprimir serie"),
                    QFileInfo(qs(seriesFileName(series.title()))).completeBaseName(),
                    [&](QPrinter& printer) {
                        // The same steps as in writeSeriesPdf(); a change to how the sheet or its
                        // graph is made belongs in both.
                        const SeriesSheet sheet = seriesSheetOf(series, axes);
                        const pixels::PixelSurface graph =
                            seriesSheetGraph(series, sheet.axes, seriesSheetLayout().graph);
                        return printSeriesSheet(printer, sheet, graph);
                    });
}

}  // namespace canvas::qt
