// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/navigation.h"

#include "atwood/atwood_screen.h"
#include "horizontal/horizontal_screen.h"
#include "inclined/inclined_screen.h"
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

canvas::Screen& Shell::instanceFor(const std::string& name) {
    if (canvas::Screen* existing = instance(name)) return *existing;
    std::unique_ptr<canvas::Screen> created = factories_.at(name)();
    canvas::Screen& screen = *created;
    instances_[name] = std::move(created);
    screen.setNavigator(this);
    host_.prepare(screen);
    screen.raiseLoad();
    return screen;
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

std::unique_ptr<canvas::Screen> makeProgramScreen(const std::string& name) {
    if (name == "Form1") return std::make_unique<TitleScreen>();
    if (name == "Form7") return std::make_unique<MenuScreen>();
    if (name == "Form2") return std::make_unique<inclined::InclinedScreen>();
    if (name == "Form3") return std::make_unique<horizontal::HorizontalScreen>();
    if (name == "Form6") return std::make_unique<atwood::AtwoodScreen>();
    return nullptr;
}

const std::vector<std::string>& programScreenNames() {
    static const std::vector<std::string> names{"Form1", "Form7", "Form2", "Form3", "Form6"};
    return names;
}

void addProgramScreens(Shell& shell) {
    for (const std::string& name : programScreenNames()) {
        shell.addScreen(name, [name] { return makeProgramScreen(name); });
    }
}

}  // namespace shell
