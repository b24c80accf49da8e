// SPDX-License-Identifier: GPL-3.0-or-later
// What a page asks of the running program for the lesson, answered from the screen it shows: the
// set-up's address and opening one, the last run's data, and the run's graph as pixels with its
// title, description and points. Plain C++ under the web page's exported functions (web/main.cpp),
// so that the answers are tested natively and under node. Every text is UTF-8 and stays valid
// until the same request is made again.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "canvas/pixels/pixel_surface.h"
#include "run/simulation_screen.h"

namespace shell {

class Shell;

class LessonRequests {
  public:
    explicit LessonRequests(Shell& shell) : shell_(shell) {}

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

  private:
    const canvas::SimulationScreen* shownSimulation() const;

    Shell& shell_;
    // One answer for each request that gives a text.
    std::string text_[7];
    std::unique_ptr<canvas::pixels::PixelSurface> graph_;
};

}  // namespace shell
