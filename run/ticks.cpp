// SPDX-License-Identifier: GPL-3.0-or-later
#include "run/ticks.h"

#include <cmath>

namespace canvas {

bool isTenthTick(double simTimeS) {
    const double hundredths = simTimeS * 100;
    // nearbyint rounds half to even in the default rounding mode; without the rounding, tick 11
    // (10.999999999999998) would truncate to 10 and pass.
    const long long rounded = static_cast<long long>(std::nearbyint(hundredths));
    return rounded % 10 == 0;
}

}  // namespace canvas
