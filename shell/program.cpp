// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/program.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "canvas/qt/look.h"
#include "canvas/qt/qt_host.h"
#include "shell/navigation.h"

namespace shell {

namespace {

// Qt aborts with a long message when it cannot reach a display; say it in one line instead.
bool displayAvailable() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

int runProgram(int argc, char** argv, const StartHook& afterStart) {
    if (!displayAvailable()) {
        std::fputs(
            "movarel: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
            "start it from a desktop session.\n",
            stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("movarel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Movarel"));
    QApplication::setDesktopFileName(QStringLiteral("org.movarel.Movarel"));
    // The program ends only through its screens' handlers.
    QApplication::setQuitOnLastWindowClosed(false);
    canvas::qt::installProgramLook(app);

    canvas::qt::QtScreenHost host;
    Shell shell(host);
    addProgramScreens(shell);
    shell.start("Form1");
    if (afterStart) afterStart(host, shell);
    return QApplication::exec();
}

}  // namespace shell
