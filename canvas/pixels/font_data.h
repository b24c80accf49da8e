// SPDX-License-Identifier: GPL-3.0-or-later
// DejaVu Sans cut down at build time to the characters the pictures draw (canvas/pixels/picture_texts.cpp)
// and compiled into the program as bytes, so that text needs no font file: the browser build has
// no file system to read one from.
#pragma once

#include <cstddef>

namespace canvas::pixels {

extern const unsigned char kDejaVuSans[];
extern const std::size_t kDejaVuSansSize;

}  // namespace canvas::pixels
