// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/faces.h"

namespace canvas {

// Finds a face by exact weight and slant, then a glyph within it; null means no match.
const FaceMetrics* bundledFaceFor(const FontSpec& font) {
    for (std::size_t i = 0; i < kBundledFaceCount; ++i) {
        const FaceMetrics& face = kBundledFaces[i];
        if (face.bold == font.bold && face.italic == font.italic) return &face;
    }
    return nullptr;
}

const GlyphMetrics* glyphOf(const FaceMetrics& face, char32_t codePoint) {
    // The range test must come first, because it guards the index into latin1.
    if (codePoint > 0xff || !face.latin1[codePoint].present) return nullptr;
    return &face.latin1[codePoint];
}

}  // namespace canvas
