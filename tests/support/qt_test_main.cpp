// SPDX-License-Identifier: GPL-3.0-or-later
// Main of the tests that draw with Qt: a QApplication on the offscreen platform unless the
// environment names another, the program's fonts, and the default number locale.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "canvas/numbers.h"
#include "canvas/qt/look.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    canvas::qt::installProgramLook(app);
    canvas::setNumberLocale({});
    return RUN_ALL_TESTS();
}
