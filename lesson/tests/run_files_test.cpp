// SPDX-License-Identifier: GPL-3.0-or-later
// The names a run's files are saved under, on a table of set-ups: the screen's title and its
// settings with their units in the locale's numbers, and no character a file system refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lesson/run_files.h"

namespace {

using canvas::RunFile;
using canvas::RunQuantity;

TEST(RunFiles, TheNameSaysTheSetUpInTheLocalesNumbersWithNothingAFileSystemRefuses) {
    const canvas::NumberLocale comma{",", "."};
    const canvas::NumberLocale point{".", ","};
    const std::vector<RunQuantity> slope{{"Ángulo de Inclinación", "grados", 30},
                                         {"Coeficiente de Fricción", "", 0.2}};
    const std::vector<RunQuantity> table{{"Masa del Bloque 1", "kg", 20},
                                         {"Masa del Bloque 2", "kg", 30},
                                         {"Coeficiente de fricción", "", 35 * 0.01}};
    const std::vector<RunQuantity> atwood{{"Masa 1", "kg", 60}, {"Masa 2", "kg", 40}};
    struct Case {
        std::string title;
        std::vector<RunQuantity> settings;
        RunFile file;
        canvas::NumberLocale locale;
        std::string name;
    };
    const Case cases[] = {
        {"Plano Inclinado", slope, RunFile::Data, comma, "Plano Inclinado 30° 0,2.csv"},
        {"Plano Inclinado", slope, RunFile::Picture, point, "Plano Inclinado 30° 0.2.png"},
        {"Plano Horizontal", table, RunFile::Data, comma, "Plano Horizontal 20 kg 30 kg 0,35.csv"},
        {"Máquina de Atwood", atwood, RunFile::Picture, point, "Máquina de Atwood 60 kg 40 kg.png"},
        {"Plano Inclinado",
         {{"", "grados", 90}, {"", "", 1}},
         RunFile::Data,
         point,
         "Plano Inclinado 90° 1.csv"},
        {"Sin ajustes", {}, RunFile::Data, point, "Sin ajustes.csv"},
        // Every refused character, a tab and a DEL become dashes; the accents stay.
        {"a/b\\c:d*e?f\"g<h>i|j\tk\x7Fl ñ",
         {},
         RunFile::Picture,
         point,
         "a-b-c-d-e-f-g-h-i-j-k-l ñ.png"},
        // A separator a file system refuses, from a locale, too.
        {"Plano", {{"", "", 0.5}}, RunFile::Data, {":", ""}, "Plano 0-5.csv"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(canvas::runFileName(c.title, c.settings, c.file, c.locale), c.name) << c.name;
    }
}

}  // namespace
