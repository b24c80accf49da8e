// SPDX-License-Identifier: GPL-3.0-or-later
// The run's worksheet on paper (its content and layout: lesson/worksheet.h): "Imprimir hoja…" of
// the picture menu opens the print dialog, which prints it or saves it as a PDF. The texts are
// written as text in the program's faces, so that a PDF holds them as text; the picture and the
// graph are images drawn afresh by the core at 300 dots per inch of their printed size. The
// series' window prints the series' sheet the same way.
#pragma once

#include <QString>

#include "canvas/pixels/picture_buffer.h"
#include "canvas/pixels/pixel_surface.h"
#include "lesson/worksheet.h"
#include "run/simulation_screen.h"

class QPagedPaintDevice;
class QWidget;

namespace canvas::qt {

// The worksheet of the screen's run now and its two images (canvas::printableWorksheet);
// `picture` is the buffer the screen's picture draws into.
PrintableWorksheet printableWorksheet(const SimulationScreen& screen,
                                      const pixels::PictureBuffer& picture);

// Lays the worksheet out on the device's page, which starts at the paper's top left corner
// (a printer's full page, a PDF without margins), in millimetres at the device's resolution.
// False when the device cannot be painted on (a file that cannot be written).
bool printWorksheet(QPagedPaintDevice& device, const Worksheet& sheet,
                    const pixels::PixelSurface& picture, const pixels::PixelSurface& graph);

// The worksheet as a one-page A4 PDF at 300 dots per inch; false when it cannot be written.
bool writeWorksheetPdf(const QString& path, const SimulationScreen& screen,
                       const pixels::PictureBuffer& picture);

// Opens the print dialog over `parent` for the screen's worksheet, A4 in portrait, and prints it
// when the student accepts; the dialog's own "print to file" saves a PDF, named after the run.
void printWorksheetWithDialog(QWidget& parent, const SimulationScreen& screen,
                              const pixels::PictureBuffer& picture);

// The series' sheet (lesson/worksheet.h, SeriesSheet) the same way, from the series' window: its
// graph of the columns the window shows.
bool printSeriesSheet(QPagedPaintDevice& device, const SeriesSheet& sheet,
                      const pixels::PixelSurface& graph);
bool writeSeriesPdf(const QString& path, const RunSeries& series, SeriesAxes axes);
void printSeriesWithDialog(QWidget& parent, const RunSeries& series, SeriesAxes axes);

}  // namespace canvas::qt
