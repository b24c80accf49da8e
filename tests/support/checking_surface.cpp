// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/checking_surface.h"

#include <cfenv>

namespace testing_support {

FloatingPointTraps::FloatingPointTraps() {
    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
}

FloatingPointTraps::~FloatingPointTraps() {
    fedisableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
}

}  // namespace testing_support
