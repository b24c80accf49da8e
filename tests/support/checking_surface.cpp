// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/checking_surface.h"

#include <cfenv>

namespace testing_support {

// WebAssembly has neither traps nor exception flags: there the same tests run without them, and
// the desktop build is the one that catches a division by zero.
#ifdef __EMSCRIPTEN__
FloatingPointTraps::FloatingPointTraps() = default;
FloatingPointTraps::~FloatingPointTraps() = default;
#else
FloatingPointTraps::FloatingPointTraps() {
    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
}

FloatingPointTraps::~FloatingPointTraps() {
    fedisableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
}
#endif

}  // namespace testing_support
