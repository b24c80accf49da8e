// SPDX-License-Identifier: GPL-3.0-or-later
// A screen's series of runs in a window of its own, "Serie: Plano Inclinado": above, what the
// series holds and its cap; the graph of one outcome against one setting, each chosen in a
// combo box from the series' columns, drawn by the core into a pixel buffer at the window's
// pixel ratio (lesson/series_graph.h) like the run's graph, and what it shows in words; under
// it the series as a table, a row for each run. It follows the series: a run that ends by itself,
// or emptying the series, draws it afresh. Its "Imprimir serie…" prints the series' sheet
// (canvas/qt/worksheet_print.h).
#pragma once

#include <QWidget>
#include <memory>

#include "canvas/pixels/pixel_surface.h"
#include "lesson/series_graph.h"
#include "run/simulation_screen.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace canvas::qt {

class PixelView;

class SeriesWindow final : public QWidget {
  public:
    explicit SeriesWindow(const SimulationScreen& screen);
    ~SeriesWindow() override;

    // Shows the screen's series as it stands now.
    void refresh();

    // What the window shows of the graph, at its pixel ratio, and for which columns.
    const pixels::PixelSurface& pixels() const { return *pixels_; }
    SeriesAxes axes() const;
    const QTableWidget& table() const { return *table_; }
    QComboBox& across() const { return *across_; }
    QComboBox& up() const { return *up_; }
    // "Imprimir serie…": the series' sheet through the print dialog, while the series has a run.
    QPushButton& printButton() const { return *print_; }

  private:
    void fillChoices();
    void redraw();

    const SimulationScreen& screen_;
    std::unique_ptr<pixels::PixelSurface> pixels_;
    std::vector<SeriesColumn> choicesFor_;
    long shownVersion_ = -1;
    QLabel* note_;
    QLabel* description_;
    QComboBox* across_;
    QComboBox* up_;
    PixelView* view_;
    QTableWidget* table_;
    QPushButton* print_;
};

}  // namespace canvas::qt
