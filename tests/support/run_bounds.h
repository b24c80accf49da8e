// SPDX-License-Identifier: GPL-3.0-or-later
// How long a run may last: a block that starts at rest and covers `metres` with a constant
// acceleration reaches the end within ceil(100 sqrt(2 d / a)) moving ticks of 0.01 s; one more
// allows for the running sum of the time steps falling a last bit short.
#pragma once

#include <cmath>

namespace testing_support {

inline long movingTickBound(double metres, double accelerationMps2) {
    return static_cast<long>(std::ceil(100 * std::sqrt(2 * metres / accelerationMps2))) + 1;
}

}  // namespace testing_support
