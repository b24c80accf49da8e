#include "canvas/screen.h"

namespace canvas {

Control* Screen::findControl(const std::string& name) const {
    for (Control* c : controls_) {
        if (c->name() == name) return c;
    }
    return nullptr;
}

void Screen::raiseLoad() {
    if (loaded_) return;
    loaded_ = true;
    Form_Load();
}

void Screen::switchTo(const std::string& target) {
    if (navigator_) navigator_->switchTo(*this, target);
}

void Screen::endProgram() {
    if (navigator_) navigator_->endProgram();
}

}  // namespace canvas
