// SPDX-License-Identifier: GPL-3.0-or-later
// The program started as main starts it, with a set-up on its command line: after what the
// program says on stderr, says which screen is shown and where its bars stand, then ends.
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <string>

#include "canvas/qt/qt_host.h"
#include "shell/navigation.h"
#include "shell/program.h"

int main(int argc, char** argv) {
    return shell::runProgram(argc, argv, [](canvas::qt::QtScreenHost& host, shell::Shell& program) {
        shell::openCommandLineSetup(host, program);
        std::string shown = "shown " + program.visible()->name();
        for (const canvas::Control* c : program.visible()->controls()) {
            if (c->kind() != canvas::ControlKind::HScrollBar) continue;
            shown += " " + c->name() + "=" +
                     std::to_string(static_cast<const canvas::HScrollBar*>(c)->Value());
        }
        std::fprintf(stderr, "%s\n", shown.c_str());
        // What the shown window says of the set-up, when it says anything.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QStringLiteral("SetupNote") && widget->isVisible()) {
                std::fprintf(stderr, "the window says: %s\n",
                             qobject_cast<QMessageBox*>(widget)->text().toStdString().c_str());
            }
        }
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    });
}
