// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/run_record.h"

#include <cmath>

namespace canvas {

long hundredthsOf(double timeS) {
    // Rounding rather than truncating matters: 0.29 * 100 gives 28.999999999999996, which a plain
    // cast would turn into 28.
    return std::lround(timeS * 100);
}

std::string screenTitle(const std::string& caption) {
    return caption.ends_with('.') ? caption.substr(0, caption.size() - 1) : caption;
}

}  // namespace canvas
