// SPDX-License-Identifier: GPL-3.0-or-later
// The device pixel ratios every picture check runs at, on either surface.
#pragma once

#include <string>

namespace testing_support {

// Ordinary screens and the high-density scale factors 1.25, 1.5 and 2.
inline constexpr double kPictureRatios[] = {1.0, 1.25, 1.5, 2.0};

// "dpr125" for 1.25: a ratio as a test-name suffix.
inline std::string ratioName(double ratio) {
    return "dpr" + std::to_string(static_cast<int>(ratio * 100 + 0.5));
}

}  // namespace testing_support
