// SPDX-License-Identifier: GPL-3.0-or-later
// Programming errors that must never happen at run time. With MOVAREL_CONTRACTS (the CMake
// option of that name, on by default in every build type) a broken contract stops the program
// with its message; otherwise the caller skips the offending operation and the message goes to
// standard error.
#pragma once

namespace canvas {

// Reports a broken contract. Returns only when contracts are not enforced.
void contractBroken(const char* what, const char* file, int line);

}  // namespace canvas

#define MOVAREL_EXPECT(cond, what) \
    ((cond) ? true : (::canvas::contractBroken((what), __FILE__, __LINE__), false))
