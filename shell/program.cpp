// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/program.h"

#include <langinfo.h>
#include <strings.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <algorithm>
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

// The words of the command line, once Qt has taken out its own options.
std::vector<std::string>& commandLineWords() {
    static std::vector<std::string> words;
    return words;
}

}  // namespace

int runProgram(int argc, char** argv, const StartHook& afterStart) {
    // Asking for the use or the version needs no display: answered before Qt starts.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    switch (commandLineAsk(arguments)) {
        case CommandLineAsk::kHelp:
            std::fputs(commandLineUsage().c_str(), stdout);
            return 0;
        case CommandLineAsk::kVersion:
            std::printf("movarel %s\n", MOVAREL_VERSION);
            return 0;
        case CommandLineAsk::kSetup:
            break;
    }
    if (!displayAvailable()) {
        std::fputs(
            "movarel: no hay ninguna sesión gráfica (DISPLAY y WAYLAND_DISPLAY están vacías); "
            "ábralo desde el escritorio.\n",
            stderr);
        return 1;
    }
    // Qt takes out the options it understands (-platform, -style...) wherever they stand: it is
    // not shown what follows "--", which is words whatever they look like.
    const auto ending = std::find(arguments.begin(), arguments.end(), "--");
    // Qt keeps the count it is given, less its options, as long as the application lives.
    int qtArgc = static_cast<int>(ending - arguments.begin()) + (argc > 0 ? 1 : 0);
    QApplication app(qtArgc, argv);
    std::vector<std::string>& words = commandLineWords();
    const QStringList left = QCoreApplication::arguments();
    for (qsizetype i = 1; i < left.size(); ++i) words.push_back(left[i].toStdString());
    words.insert(words.end(), ending, arguments.end());
    useUtf8CharacterEncoding();
    // No display name: Qt would append it to every window title. The desktop finds the program
    // by its application and desktop file names.
    QApplication::setApplicationName(QStringLiteral("movarel"));
    QApplication::setDesktopFileName(QStringLiteral("org.movarel.Movarel"));
    // The program ends only through its screens' handlers.
    QApplication::setQuitOnLastWindowClosed(false);
    canvas::qt::installProgramLook(app);

    canvas::qt::QtScreenHost host;
    host.setLinkOf([](const canvas::Screen& screen) { return setupLinkOf(screen); });
    Shell shell(host);
    addProgramScreens(shell);
    shell.start("Form1");
    if (afterStart) afterStart(host, shell);
    return QApplication::exec();
}

void openCommandLineSetup(canvas::qt::QtScreenHost& host, Shell& shell) {
    const std::string line =
        ignoredLine(openSetup(shell, resolveSetup(wordsOfArguments(commandLineWords()))));
    if (line.empty()) return;
    std::fprintf(stderr, "movarel: %s\n", line.c_str());
    // Started from a menu, a link or a file manager, nobody reads standard error: the shown
    // window says it too, in a note the user closes, without holding the program up.
    if (isatty(STDERR_FILENO)) return;
    canvas::qt::ScreenWindow* window = host.window(*shell.visible());
    auto* note = new QMessageBox(QMessageBox::Information, QStringLiteral("Movarel"),
                                 QString::fromStdString(line), QMessageBox::Ok, window);
    note->setObjectName(QStringLiteral("SetupNote"));
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->open();
}

}  // namespace shell
