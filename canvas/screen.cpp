// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/screen.h"

#include <cstdlib>

#include "canvas/contract.h"

namespace canvas {

// Finds controls by exact name, the first match winning, raises Load once and hands navigation to
// the navigator. Without a navigator, switching screens and ending the program do nothing.
Control* Screen::findControl(const std::string& name) const {
    for (Control* c : controls_) {
        if (c->name() == name) return c;
    }
    return nullptr;
}

void Screen::missingControl(const std::string& name) const {
    const std::string what = "no control " + name + " of that kind on " + name_;
    contractBroken(what.c_str(), __FILE__, __LINE__);
    // Keeps the [[noreturn]] promise even if contractBroken returns.
    std::abort();
}

void Screen::raiseLoad() {
    if (loaded_) return;
    // Set before onLoad, so a raiseLoad made from inside the handler does not run it again.
    loaded_ = true;
    onLoad();
}

void Screen::switchTo(const std::string& target) {
    if (navigator_) navigator_->switchTo(*this, target);
}

void Screen::endProgram() {
    if (navigator_) navigator_->endProgram();
}

}  // namespace canvas
