// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/web/lesson_requests.h"

#include "lesson/run_graph.h"
#include "lesson/run_table.h"
#include "shell/navigation.h"
#include "shell/setup_link.h"

namespace shell {

namespace {

// Where each request keeps its answer.
enum Slot { kAddress, kOpened, kData, kFile, kTitle, kDescription, kPoints };

}  // namespace

const canvas::SimulationScreen* LessonRequests::shownSimulation() const {
    return dynamic_cast<const canvas::SimulationScreen*>(shell_.visible());
}

const std::string& LessonRequests::setupAddress() {
    const canvas::Screen* shown = shell_.visible();
    return text_[kAddress] = shown ? setupAddressOf(*shown) : "";
}

const std::string& LessonRequests::openSetup(std::string_view address) {
    return text_[kOpened] =
               ignoredLine(shell::openSetup(shell_, resolveSetup(wordsOfAddress(address))));
}

const std::string& LessonRequests::runData(bool csv) {
    const canvas::SimulationScreen* shown = shownSimulation();
    if (!shown || !shown->runRecord().started()) return text_[kData] = "";
    const canvas::RunTable table = canvas::runTableOf(shown->runRecord());
    return text_[kData] = csv ? canvas::commaSeparated(table) : canvas::tabSeparated(table);
}

const std::string& LessonRequests::fileName(bool picture) {
    const canvas::SimulationScreen* shown = shownSimulation();
    if (!shown) return text_[kFile] = "";
    return text_[kFile] =
               shown->fileName(picture ? canvas::RunFile::Picture : canvas::RunFile::Data);
}

long LessonRequests::runVersion() const {
    const canvas::SimulationScreen* shown = shownSimulation();
    // A screen's changes never go back while it lives, and each screen counts from 0: the
    // screen's place in the program's order keeps two screens' counts apart. One made afresh for
    // an address counts from 0 again, where its record is empty, as at any other 0.
    long screen = 0;
    const auto& names = programScreenNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (shell_.visible() && shell_.visible()->name() == names[i]) screen = static_cast<long>(i);
    }
    return (shown ? shown->runChanges() : 0) * 8 + screen;
}

const canvas::pixels::PixelSurface* LessonRequests::graph(double devicePixelRatio) {
    const canvas::SimulationScreen* shown = shownSimulation();
    if (!shown) return nullptr;
    if (!graph_ || graph_->devicePixelRatio() != devicePixelRatio) {
        graph_ = std::make_unique<canvas::pixels::PixelSurface>(
            canvas::kRunGraphSize, devicePixelRatio, canvas::kRunGraphBackground);
    }
    canvas::drawRunGraph(*graph_, shown->runRecord());
    return graph_.get();
}

const std::string& LessonRequests::graphTitle() {
    const canvas::SimulationScreen* shown = shownSimulation();
    return text_[kTitle] = shown ? canvas::runGraphTitle(shown->caption()) : "";
}

const std::string& LessonRequests::graphDescription() {
    const canvas::SimulationScreen* shown = shownSimulation();
    return text_[kDescription] = shown ? canvas::describeRunGraph(shown->runRecord()) : "";
}

const std::string& LessonRequests::graphPoints() {
    const canvas::SimulationScreen* shown = shownSimulation();
    if (!shown) return text_[kPoints] = "";
    return text_[kPoints] = canvas::tabSeparated(canvas::graphPointsOf(shown->runRecord()));
}

}  // namespace shell
