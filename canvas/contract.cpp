// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/contract.h"

#include <cstdio>
#include <cstdlib>

namespace canvas {

// The message is written before any abort; returning instead lets MOVAREL_EXPECT yield false to
// its caller.
void contractBroken(const char* what, const char* file, int line) {
    std::fprintf(stderr, "movarel: contract broken at %s:%d: %s\n", file, line, what);
#ifdef MOVAREL_CONTRACTS
    std::abort();
#endif
}

}  // namespace canvas
