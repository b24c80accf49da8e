// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/program.h"

#include <langinfo.h>
#include <strings.h>

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "canvas/qt/look.h"
#include "canvas/qt/qt_host.h"
#include "shell/navigation.h"
#include "shell/setup_link.h"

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

// Qt hands the C library UTF-8 whatever the locale's encoding, and X11's older window title
// (WM_NAME, what older window managers show) goes through the C library's conversion: under the
// C locale, or a locale that is not installed, "Máquina" would come out as "MÃ¡quina". Makes
// the character encoding UTF-8, in the user's language where the system has it, else in C; every
// other part of the locale stays the user's.
void useUtf8CharacterEncoding() {
    const char* encoding = nl_langinfo(CODESET);
    if (strcasecmp(encoding, "UTF-8") == 0 || strcasecmp(encoding, "utf8") == 0) return;
    std::string name = std::setlocale(LC_CTYPE, nullptr);
    name = name.substr(0, name.find_first_of(".@")) + ".UTF-8";
    if (!std::setlocale(LC_CTYPE, name.c_str())) std::setlocale(LC_CTYPE, "C.UTF-8");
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
    useUtf8CharacterEncoding();
    // No display name: Qt would append it to every window title. The desktop finds the program
    // by its application and desktop file names.
    QApplication::setApplicationName(QStringLiteral("movarel"));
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

void openCommandLineSetup(canvas::qt::QtScreenHost&, Shell& shell) {
    // Qt has taken out the options it understands.
    std::vector<std::string> words;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) words.push_back(arguments[i].toStdString());
    const std::string line = ignoredLine(openSetup(shell, resolveSetup(wordsOfArguments(words))));
    if (!line.empty()) std::fprintf(stderr, "movarel: %s\n", line.c_str());
}

}  // namespace shell
