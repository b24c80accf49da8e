// SPDX-License-Identifier: GPL-3.0-or-later
// The program as it starts, without a display, shown on one screen by the buttons that lead
// there (the title's "Continuar", then the menu's button): for the tools that write what a
// screen shows as the page's tests' truth.
#pragma once

#include <string>

#include "canvas/controls.h"
#include "shell/menu_screen.h"
#include "shell/navigation.h"
#include "tests/support/headless_host.h"

namespace tools {

struct OpenedProgram {
    testing_support::HeadlessHost host;
    shell::Shell shell{host};

    // screen: "Form1", "Form7" or a simulation's name.
    explicit OpenedProgram(const std::string& screen) {
        shell::addProgramScreens(shell);
        shell.start("Form1");
        if (screen == "Form1") return;
        shell.instance("Form1")->control<canvas::CommandButton>("Command2").click();
        if (screen == "Form7") return;
        shell.instance("Form7")
            ->control<canvas::CommandButton>(shell::menuButtonFor(screen))
            .click();
    }
    canvas::Screen& visible() const { return *shell.visible(); }
};

}  // namespace tools
