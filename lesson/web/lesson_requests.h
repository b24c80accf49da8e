// SPDX-License-Identifier: GPL-3.0-or-later
// What a page asks of the running program for the lesson, answered from the screen it shows: the
// set-up's address and opening one, the last run's data, the run's graph as pixels with its
// title, description and points, and the screen's series of runs: its table, its graph of two
// chosen columns, and its storage text out and back in; and the run's worksheet and the series'
// sheet as the page prints them. Plain C++ under the web page's exported
// functions (web/main.cpp), so that the answers are tested natively and under node. Every text is
// UTF-8 and stays valid until the same request is made again.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/pixels/picture_buffer.h"
#include "canvas/pixels/pixel_surface.h"
#include "lesson/series_graph.h"
#include "lesson/worksheet.h"
#include "run/simulation_screen.h"

namespace shell {

class Shell;

class LessonRequests {
  public:
    // The buffer a simulation's picture draws into in the binding, with the record it was
    // drawn from; null where the binding keeps none.
    using PictureOf =
        std::function<const canvas::pixels::PictureBuffer*(const canvas::SimulationScreen&)>;

    explicit LessonRequests(Shell& shell, PictureOf pictureOf = {})
        : shell_(shell), pictureOf_(std::move(pictureOf)) {}

    // The shown set-up as the address's fragment without its '#' ("plano-inclinado?angulo=30&
    // friccion=0.2"); empty on the title and the menu.
    const std::string& setupAddress();
    // Opens the set-up of an address (shell/setup_link.h); returns the one line that says what
    // was left out, or an empty text.
    const std::string& openSetup(std::string_view address);

    // The shown simulation's current or last run, tab-separated for the clipboard, or as a CSV
    // file's bytes; empty before its first run and on the title and the menu.
    const std::string& runData(bool csv);
    // The file names the shown simulation's data and picture are saved as, the desktop's
    // (canvas::SimulationScreen::fileName): "Plano Inclinado 30° 0,2.csv"; empty on the title
    // and the menu.
    const std::string& fileName(bool picture);

    // Changes whenever the shown screen or its run's record changes; a page that follows the run
    // draws the graph again when it does.
    long runVersion() const;

    // The shown simulation's graph, drawn afresh at the ratio (lesson/run_graph.h); null on the
    // title and the menu. Its size in device-independent pixels is canvas::kRunGraphSize.
    const canvas::pixels::PixelSurface* graph(double devicePixelRatio);
    const std::string& graphTitle();
    const std::string& graphDescription();
    // The graph's points for a screen reader's table (canvas::graphPointsOf): the column heads,
    // then a line for each row of the run as its data writes it, cells between tabs.
    const std::string& graphPoints();

    // The shown simulation's series of runs (lesson/run_series.h), empty on the title and the
    // menu and while the series is. As a table, tab-separated for the clipboard or as a CSV
    // file's bytes, every number with its digits; and the name of its file.
    const std::string& seriesData(bool csv);
    const std::string& seriesFileName();
    // What the series says it holds, its cap and what it dropped (canvas::seriesNote).
    const std::string& seriesNote();
    // The series' columns, a line each, in their order: "ajuste" or "resultado", a tab, the head
    // with its unit. The page's two choices are the lines' indices: a setting across, an
    // outcome up.
    const std::string& seriesColumns();
    // The series as the page's table shows it: the heads, then a line for each run as
    // canvas::shownSeriesRows writes it, cells between tabs.
    const std::string& seriesRows();
    // The series' graph of column `up` against column `across` (the columns' indices; one of the
    // wrong kind stands for the first of the right kind), drawn afresh at the ratio; null on the
    // title and the menu. Its size in device-independent pixels is canvas::kSeriesGraphSize.
    const canvas::pixels::PixelSurface* seriesGraph(double devicePixelRatio, int across, int up);
    const std::string& seriesGraphTitle();
    const std::string& seriesGraphDescription(int across, int up);
    // Empties the shown simulation's series.
    void clearSeries();

    // The page keeps each simulation's series in its storage for its own origin, under the
    // screen's name, and hands it back at the next visit. The shown simulation's name ("Form2")
    // and its series' storage text; both empty on the title and the menu.
    const std::string& seriesScreen();
    const std::string& seriesStorage();
    // Reads a storage text back into the series of the screen it names, whether shown or not;
    // returns the one Spanish line that says what was refused or dropped, or an empty text.
    const std::string& restoreSeries(std::string_view text);

    // The shown simulation's worksheet (lesson/worksheet.h) as one A4 page laid out by the core
    // (canvas::printedWorksheet), in JSON: {"title", "paper": box, "ink", "frameMm", "texts":
    // [{"box", "text", "pt", "bold", "right", "wrap"}], "rules": [{"left", "top", "width",
    // "colour", "mm"}], "images": [box...]}, each box [left, top, width, height] in mm from the
    // paper's top left corner, "ink" the texts' and the frames' colour, each colour "#rrggbb".
    // Its images, the picture and the graph drawn afresh at print resolution, are sheetImage(0)
    // and sheetImage(1). Empty before the screen's first run, on the title and the menu, and
    // where the binding keeps no picture buffer.
    const std::string& worksheet();
    // The series' sheet of column `up` against column `across` (as seriesGraph) the same way,
    // its graph sheetImage(0); empty while the series is.
    const std::string& seriesSheet(int across, int up);
    // An image of the sheet asked for last, or null.
    const canvas::pixels::PixelSurface* sheetImage(int index) const;

  private:
    const canvas::SimulationScreen* shownSimulation() const;
    canvas::RunSeries* shownSeries();
    canvas::SeriesAxes axesOf(const canvas::RunSeries& series, int across, int up) const;

    Shell& shell_;
    PictureOf pictureOf_;
    // One answer for each request that gives a text.
    std::string text_[18];
    std::unique_ptr<canvas::pixels::PixelSurface> graph_;
    std::unique_ptr<canvas::pixels::PixelSurface> seriesGraph_;
    std::vector<canvas::pixels::PixelSurface> sheetImages_;
};

}  // namespace shell
