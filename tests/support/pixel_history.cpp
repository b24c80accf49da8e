// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/pixel_history.h"

namespace testing_support {

// Hands each case's screen, history and ratio to checkHistory, which does all the checking, with
// the pixel buffer as the surface.
TEST_P(PixelHistories, EveryStepLeavesOnlyTheStandingFiguresAndTheLastTheFreshPicture) {
    checkHistory<canvas::pixels::PixelSurface>(GetParam().screen, *GetParam().history,
                                               GetParam().ratio);
}

}  // namespace testing_support
