// SPDX-License-Identifier: GPL-3.0-or-later
// The graph of a screen's run in a window of its own, "Gráfica: Plano Inclinado": the core draws
// it into a pixel buffer at the window's pixel ratio (lesson/run_graph.h), the same pixels as the
// web page's, and the window shows that buffer; beside it the same points as a table, and above
// both what the graph shows in words, for screen readers. It follows the run: every change of the
// screen's record draws it afresh.
#pragma once

#include <QWidget>
#include <memory>

#include "canvas/pixels/pixel_surface.h"
#include "run/simulation_screen.h"

class QLabel;
class QTableWidget;

namespace canvas::qt {

class PixelView;

class GraphWindow final : public QWidget {
  public:
    explicit GraphWindow(const SimulationScreen& screen);
    ~GraphWindow() override;

    // Draws the screen's record as it stands now.
    void refresh();

    // What the window shows of the graph, at its pixel ratio.
    const pixels::PixelSurface& pixels() const { return *pixels_; }
    const QTableWidget& table() const { return *table_; }

  private:

    const SimulationScreen& screen_;
    std::unique_ptr<pixels::PixelSurface> pixels_;
    QLabel* description_;
    PixelView* view_;
    QTableWidget* table_;
};

}  // namespace canvas::qt
