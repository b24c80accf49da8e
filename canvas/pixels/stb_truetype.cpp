// SPDX-License-Identifier: GPL-3.0-or-later
// The one translation unit that compiles the TrueType rasteriser from its single header.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
