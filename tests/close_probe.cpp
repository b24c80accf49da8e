// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the program as main does, brings one screen into a state, closes the visible window
// and returns the program's exit code, so that the process ends as the real one would (under the
// sanitizers, with its leak check at exit):
//   close_probe <Form1|Form7|Form2|Form3|Form6> <idle|armed|running|returned>
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string>

#include "canvas/qt/qt_host.h"
#include "shell/menu_screen.h"
#include "shell/navigation.h"
#include "shell/program.h"

namespace {

// A set-up that moves on each simulation screen.
void makeItMove(canvas::Screen& screen) {
    if (screen.name() == "Form2") screen.control<canvas::HScrollBar>("HScroll1").setValue(30);
    if (screen.name() == "Form6") screen.control<canvas::HScrollBar>("HScroll1").setValue(61);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: close_probe <screen> <idle|armed|running|returned>\n", stderr);
        return 2;
    }
    const std::string target = argv[1];
    const std::string state = argv[2];
    int qtArgc = 1;
    return shell::runProgram(
        qtArgc, argv, [target, state](canvas::qt::QtScreenHost& host, shell::Shell& program) {
            if (target != "Form1")
                program.visible()->control<canvas::CommandButton>("Command2").click();
            if (const char* menuButton = shell::menuButtonFor(target)) {
                program.visible()->control<canvas::CommandButton>(menuButton).click();
            }
            canvas::Screen& screen = *program.visible();
            int delayMs = 0;
            if (shell::menuButtonFor(target)) {
                makeItMove(screen);
                if (state != "idle") screen.control<canvas::CommandButton>("Command1").click();
                // Three ticks of the real timer.
                if (state == "running" || state == "returned") delayMs = 350;
            }
            QTimer::singleShot(delayMs, [&host, &program, state, target] {
                if (state == "returned" && shell::menuButtonFor(target)) {
                    program.visible()
                        ->control<canvas::CommandButton>("Command2")
                        .click();  // Regresar
                }
                host.window(*program.visible())->close();
                // Nothing may run after the end: this would switch screens.
                QTimer::singleShot(0, [&program] {
                    if (!program.ended()) std::fputs("close_probe: still running\n", stderr);
                });
            });
        });
}
