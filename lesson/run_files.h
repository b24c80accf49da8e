// SPDX-License-Identifier: GPL-3.0-or-later
// The names a run's data and a screen's picture are saved under, the same on the desktop's save
// dialog and the page's download: the screen's title and its settings in the locale's numbers,
// "Plano Inclinado 30° 0,2.csv", with no character that a file system refuses.
#pragma once

#include <string>
#include <vector>

#include "canvas/numbers.h"
#include "lesson/run_record.h"

namespace canvas {

enum class RunFile { Data, Picture };

// The screen's title, then each setting's value with its unit ("30°", "50 kg", a bare
// coefficient), apart by spaces, then ".csv" or ".png". The characters Windows, macOS or Linux
// refuse in a name (/ \ : * ? " < > | and the control characters) become "-"; accents and the
// degree sign stay.
std::string runFileName(const std::string& screenTitle, const std::vector<RunQuantity>& settings,
                        RunFile file, const NumberLocale& locale = numberLocale());

}  // namespace canvas
