// SPDX-License-Identifier: GPL-3.0-or-later
// The program: the title screen first, then the set-up the command line names, if any; everything
// else happens in the screens' event handlers.
#include "shell/program.h"

int main(int argc, char** argv) {
    return shell::runProgram(argc, argv, shell::openCommandLineSetup);
}
