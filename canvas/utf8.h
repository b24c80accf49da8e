// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace canvas {

// The Unicode code points of UTF-8 text; a malformed byte gives U+FFFD.
std::u32string decodeUtf8(const std::string& utf8);

}  // namespace canvas
