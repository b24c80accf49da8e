// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/run_files.h"

#include <string_view>

namespace canvas {

namespace {

// A setting's unit as a name writes it after the number: an angle's degree sign joined to it,
// any other unit after a space.
std::string unitInName(const std::string& unit) {
    if (unit.empty()) return "";
    if (unit == "grados") return "°";
    return " " + unit;
}

bool refused(unsigned char c) {
    return c < 0x20 || c == 0x7F ||
           std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string runFileName(const std::string& screenTitle, const std::vector<RunQuantity>& settings,
                        RunFile file, const NumberLocale& locale) {
    std::string stem = screenTitle;
    for (const RunQuantity& setting : settings) {
        // Appended piece by piece: GCC 12 warns falsely of an overlap in `" " + text` at -O3.
        stem += ' ';
        stem += textOfDouble(setting.value, locale);
        stem += unitInName(setting.unit);
    }
    // The bytes of a UTF-8 sequence are all 0x80 or above, so an accent is never refused.
    for (char& c : stem) {
        if (refused(static_cast<unsigned char>(c))) c = '-';
    }
    return stem + (file == RunFile::Data ? ".csv" : ".png");
}

}  // namespace canvas
