// SPDX-License-Identifier: GPL-3.0-or-later
// The faces the program carries for its controls' text (DejaVu Sans, cut down to Latin-1, and the
// ellipsis of the picture's menu, at build time by canvas/fonts/make_faces.py, which writes these
// tables from the same files that the desktop compiles in and the web page serves): each Latin-1
// glyph's advance and the bounds of its outline, in font units with y upward. The same integers
// natively and in WebAssembly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "canvas/types.h"

namespace canvas {

struct GlyphMetrics {
    // Whether the face has a glyph for the code point.
    bool present = false;
    std::int16_t advance = 0;
    // Whether the glyph has an outline (a space has none), and the box of its outline's points.
    bool ink = false;
    std::int16_t xMin = 0;
    std::int16_t yMin = 0;
    std::int16_t xMax = 0;
    std::int16_t yMax = 0;
};

struct FaceMetrics {
    // The face's file name without .ttf.
    const char* name;
    bool bold;
    bool italic;
    int unitsPerEm;
    // The top and bottom of a line above and below the baseline (the descender is negative).
    int ascender;
    int descender;
    // Indexed by Latin-1 code point.
    const GlyphMetrics* latin1;
};

extern const FaceMetrics kBundledFaces[];
extern const std::size_t kBundledFaceCount;

// The bundled face of a layout's font, by its weight and slant; null when the program carries
// none (a regular oblique, which no screen uses).
const FaceMetrics* bundledFaceFor(const FontSpec& font);

// A glyph of the face, or null when the face has none for the code point.
const GlyphMetrics* glyphOf(const FaceMetrics& face, char32_t codePoint);

}  // namespace canvas
