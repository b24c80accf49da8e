// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/navigation.h"

#include "atwood/atwood_screen.h"
#include "horizontal/horizontal_screen.h"
#include "inclined/inclined_screen.h"
#include "run/simulation_screen.h"
#include "shell/menu_screen.h"
#include "shell/title_screen.h"

namespace shell {

Shell::~Shell() {
    // Windows go before the screens they show.
    for (auto& [name, screen] : instances_) host_.forget(*screen);
}

void Shell::addScreen(const std::string& name, Factory factory) {
    factories_[name] = std::move(factory);
}

canvas::Screen* Shell::instance(const std::string& name) const {
    const auto it = instances_.find(name);
    return it == instances_.end() ? nullptr : it->second.get();
}

void Shell::drop(const std::string& name) {
    const auto it = instances_.find(name);
    if (it == instances_.end() || it->second.get() == visible_) return;
    // The window goes before the screen it shows.
    host_.forget(*it->second);
    instances_.erase(it);
}

canvas::Screen& Shell::instanceFor(const std::string& name) {
    if (canvas::Screen* existing = instance(name)) return *existing;
    std::unique_ptr<canvas::Screen> created = factories_.at(name)();
    canvas::Screen& screen = *created;
    instances_[name] = std::move(created);
    screen.setNavigator(this);
    if (auto* simulation = dynamic_cast<canvas::SimulationScreen*>(&screen)) {
        simulation->keepSeriesIn(series(name));
    }
    host_.prepare(screen);
    screen.raiseLoad();
    return screen;
}

canvas::RunSeries& Shell::series(const std::string& name) {
    return series_.try_emplace(name, name).first->second;
}

void Shell::start(const std::string& first) {
    canvas::Screen& screen = instanceFor(first);
    host_.show(screen, nullptr);
    visible_ = &screen;
}

void Shell::switchTo(canvas::Screen& from, const std::string& target) {
    if (ended_) return;
    host_.hide(from);
    if (visible_ == &from) visible_ = nullptr;
    canvas::Screen& screen = instanceFor(target);
    host_.show(screen, &from);
    visible_ = &screen;
}

void Shell::endProgram() {
    if (ended_) return;
    ended_ = true;
    host_.quit();
}

namespace {

template <typename ScreenType>
std::unique_ptr<canvas::Screen> make() {
    return std::make_unique<ScreenType>();
}

// Each screen is made by a function of its own, reached through this table, so that no
// optimiser folds the five into one: the browser compiles a function of the module at its first
// call, and a start then compiles only the title screen's making, not the five screens' (48 KB
// of code together).
struct ProgramScreen {
    const char* name;
    std::unique_ptr<canvas::Screen> (*make)();
};
const ProgramScreen kProgramScreens[] = {
    {"Form1", make<TitleScreen>},
    {"Form7", make<MenuScreen>},
    {"Form2", make<inclined::InclinedScreen>},
    {"Form3", make<horizontal::HorizontalScreen>},
    {"Form6", make<atwood::AtwoodScreen>},
};

}  // namespace

std::unique_ptr<canvas::Screen> makeProgramScreen(const std::string& name) {
    for (const ProgramScreen& screen : kProgramScreens) {
        if (name == screen.name) return screen.make();
    }
    return nullptr;
}

const std::vector<std::string>& programScreenNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const ProgramScreen& screen : kProgramScreens) out.emplace_back(screen.name);
        return out;
    }();
    return names;
}

void addProgramScreens(Shell& shell) {
    for (const ProgramScreen& screen : kProgramScreens) shell.addScreen(screen.name, screen.make);
}

}  // namespace shell
