// SPDX-License-Identifier: GPL-3.0-or-later
// The one translation unit that compiles the PNG writer from its single header.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
