// SPDX-License-Identifier: GPL-3.0-or-later
// Writes to standard output the CSV file of a run of one screen, as "Guardar datos…" saves it,
// for the check by Python's CSV sniffer (run_table_sniff.py):
//   run_table_samples Form2|Form3|Form6 point|comma ended|stopped
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "atwood/atwood_screen.h"
#include "horizontal/horizontal_screen.h"
#include "inclined/inclined_screen.h"
#include "lesson/run_table.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr,
                     "usage: run_table_samples Form2|Form3|Form6 point|comma ended|stopped\n");
        return 2;
    }
    const std::string name = argv[1];
    std::unique_ptr<canvas::SimulationScreen> screen;
    // Bars in reading order: a run of each screen that ends between two marks.
    std::vector<int> bars;
    if (name == "Form2") {
        screen = std::make_unique<inclined::InclinedScreen>();
        bars = {30, 200};
    } else if (name == "Form3") {
        screen = std::make_unique<horizontal::HorizontalScreen>();
        bars = {21, 10, 31};
    } else {
        screen = std::make_unique<atwood::AtwoodScreen>();
        bars = {91, 11};
    }
    const canvas::NumberLocale locale =
        std::string(argv[2]) == "comma" ? canvas::NumberLocale{",", "."} : canvas::NumberLocale{};
    canvas::setNumberLocale(locale);
    screen->raiseLoad();
    std::size_t i = 0;
    for (canvas::Control* control : screen->controls()) {
        if (control->kind() != canvas::ControlKind::HScrollBar) continue;
        auto& bar = static_cast<canvas::HScrollBar&>(*control);
        bar.userSetValue(bars.at(i) == bar.Max() ? bars.at(i) - 1 : bars.at(i) + 1);
        bar.userSetValue(bars.at(i++));
    }
    screen->control<canvas::CommandButton>("Command1").click();
    auto& timer = screen->control<canvas::Timer>("Timer1");
    const bool stopped = std::string(argv[3]) == "stopped";
    for (int tick = 0; timer.ticking() && !(stopped && tick == 25); ++tick) timer.fire();
    if (stopped) screen->control<canvas::CommandButton>("Command3").click();
    const std::string csv = canvas::commaSeparated(canvas::runTableOf(screen->runRecord()), locale);
    std::fwrite(csv.data(), 1, csv.size(), stdout);
    return 0;
}
