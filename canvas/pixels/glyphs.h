// SPDX-License-Identifier: GPL-3.0-or-later
// Text in DejaVu Sans as a set of device pixels, one bit each: a pixel belongs to the text when
// the glyph outline covers at least half of it. The set depends only on the text, its place and
// its size, never on a colour, so writing the text again in the background colour erases it.
#pragma once

#include <functional>
#include <string>

namespace canvas::pixels {

// Device pixels, x from `left`, y from `top`, `right` and `bottom` excluded.
struct PixelBounds {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The bounds of a text's outlines, each glyph where rasteriseText puts it, in ems from the
// text's top-left corner; left > right when the text has no outline.
struct TextExtent {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};
TextExtent textExtent(const std::string& utf8);

// Whether the built-in font has a glyph for the code point; text draws nothing for one it lacks
// but the font's empty box. The font holds only the characters the pictures draw.
bool hasGlyph(char32_t codePoint);

// Calls `plot` once for every device pixel of the text that lies within `clip`, for a text whose
// top-left corner is at (left, top) device pixels and whose em is `emPixels` device pixels.
void rasteriseText(const std::string& utf8, double left, double top, double emPixels,
                   const PixelBounds& clip, const std::function<void(int, int)>& plot);

}  // namespace canvas::pixels
