// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the program: Qt, the program's look, the five screens and the title screen. main
// calls it; the startup probe of the benchmarks calls it too, so both start the same way.
#pragma once

#include <functional>

namespace canvas::qt {
class QtScreenHost;
}

namespace shell {

class Shell;

// Runs after the title screen has been shown, before the event loop starts.
using StartHook = std::function<void(canvas::qt::QtScreenHost&, Shell&)>;

// Returns the program's exit code; 1 with a one-line message when there is no display.
int runProgram(int argc, char** argv, const StartHook& afterStart = {});

// The program's own start: opens the set-up its command line names (shell/setup_link.h), and says
// on stderr, in one line, what it left out, and in the shown window too unless stderr is a
// terminal.
void openCommandLineSetup(canvas::qt::QtScreenHost& host, Shell& shell);

}  // namespace shell
