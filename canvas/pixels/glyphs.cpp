// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/pixels/glyphs.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "canvas/pixels/font_data.h"
#include "canvas/utf8.h"

namespace canvas::pixels {

namespace {

// Half of the rasteriser's 0..255 coverage.
constexpr unsigned char kCoverageThreshold = 128;

const stbtt_fontinfo& face() {
    static const stbtt_fontinfo info = [] {
        stbtt_fontinfo f{};
        if (!stbtt_InitFont(&f, kDejaVuSans, stbtt_GetFontOffsetForIndex(kDejaVuSans, 0))) {
            std::abort();  // the font is built into the program; it cannot be unreadable
        }
        return f;
    }();
    return info;
}

}  // namespace

bool hasGlyph(char32_t codePoint) {
    return stbtt_FindGlyphIndex(&face(), static_cast<int>(codePoint)) != 0;
}

TextExtent textExtent(const std::string& utf8) {
    const stbtt_fontinfo& font = face();
    // Font units to ems.
    const double em = stbtt_ScaleForMappingEmToPixels(&font, 1.0F);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
    TextExtent extent{1, 0, 0, 0};
    double penX = 0;
    int previous = 0;
    for (char32_t cp : decodeUtf8(utf8)) {
        const int glyph = stbtt_FindGlyphIndex(&font, static_cast<int>(cp));
        if (previous) penX += em * stbtt_GetGlyphKernAdvance(&font, previous, glyph);
        previous = glyph;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (stbtt_GetGlyphBox(&font, glyph, &x0, &y0, &x1, &y1) && x0 < x1 && y0 < y1) {
            const TextExtent box{penX + em * x0, em * (ascent - y1), penX + em * x1,
                                 em * (ascent - y0)};
            if (extent.left > extent.right) {
                extent = box;
            } else {
                extent = {std::min(extent.left, box.left), std::min(extent.top, box.top),
                          std::max(extent.right, box.right), std::max(extent.bottom, box.bottom)};
            }
        }
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&font, glyph, &advance, &bearing);
        penX += em * advance;
    }
    return extent;
}

void rasteriseText(const std::string& utf8, double left, double top, double emPixels,
                   const PixelBounds& clip, const std::function<void(int, int)>& plot) {
    // So far off that no glyph could reach the picture, or not a number: nothing to draw, and no
    // position to overflow an integer. A glyph's coverage is rasterised whole, so an absurd size
    // draws nothing rather than asking for gigabytes.
    constexpr double kFarPixels = 1e7;
    constexpr double kLargestEmPixels = 4096;
    if (!(std::fabs(left) < kFarPixels && std::fabs(top) < kFarPixels)) return;
    if (!(emPixels > 0 && emPixels <= kLargestEmPixels)) return;
    const stbtt_fontinfo& font = face();
    const float scale = stbtt_ScaleForMappingEmToPixels(&font, static_cast<float>(emPixels));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
    // Glyphs stand on a baseline one ascent below the top, at fractional pixel positions; the
    // rasteriser takes the fraction, the whole part moves the bitmap.
    const double baseline = top + ascent * static_cast<double>(scale);
    const double baseRow = std::floor(baseline);
    const auto shiftY = static_cast<float>(baseline - baseRow);

    std::vector<unsigned char> coverage;
    double penX = left;
    int previous = 0;
    for (char32_t cp : decodeUtf8(utf8)) {
        const int glyph = stbtt_FindGlyphIndex(&font, static_cast<int>(cp));
        if (previous)
            penX += scale * static_cast<double>(stbtt_GetGlyphKernAdvance(&font, previous, glyph));
        previous = glyph;
        if (penX > clip.right + emPixels) break;  // the rest lies right of the picture
        const double baseColumn = std::floor(penX);
        const auto shiftX = static_cast<float>(penX - baseColumn);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(&font, glyph, scale, scale, shiftX, shiftY, &x0, &y0, &x1,
                                        &y1);
        const int w = x1 - x0;
        const int h = y1 - y0;
        if (w > 0 && h > 0) {
            coverage.assign(static_cast<std::size_t>(w) * h, 0);
            stbtt_MakeGlyphBitmapSubpixel(&font, coverage.data(), w, h, w, scale, scale, shiftX,
                                          shiftY, glyph);
            const int originX = static_cast<int>(baseColumn) + x0;
            const int originY = static_cast<int>(baseRow) + y0;
            const int fromX = std::max(originX, clip.left);
            const int toX = std::min(originX + w, clip.right);
            const int fromY = std::max(originY, clip.top);
            const int toY = std::min(originY + h, clip.bottom);
            if (fromX < toX && fromY < toY) {
                for (int y = fromY; y < toY; ++y) {
                    const unsigned char* row =
                        coverage.data() + static_cast<std::size_t>(y - originY) * w;
                    for (int x = fromX; x < toX; ++x) {
                        if (row[x - originX] >= kCoverageThreshold) plot(x, y);
                    }
                }
            }
        }
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&font, glyph, &advance, &bearing);
        penX += scale * static_cast<double>(advance);
    }
}

}  // namespace canvas::pixels
