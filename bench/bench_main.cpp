// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the benchmarks with a QApplication on the offscreen platform, so the picture's text has
// fonts, and prints each cost as a share of the 100 ms tick interval.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "canvas/qt/look.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    canvas::qt::installProgramLook(app);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
