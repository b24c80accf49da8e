// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/caption.h"

#include <algorithm>
#include <cmath>

#include "canvas/contract.h"
#include "canvas/faces.h"
#include "canvas/utf8.h"

namespace canvas {

namespace {

// A device pixel counts as inked when the outline covers at least half of it, as the picture's
// text does: ink that reaches less than half a pixel past the room's edge loses no pixel.
constexpr double kInkTolerancePx = 0.5;

// Font units to device-independent pixels at `sizePx` to the em. Exact: the faces have 2048
// units to the em, and the integers involved are small.
double toPixels(const FaceMetrics& face, long units, int sizePx) {
    return static_cast<double>(units * sizePx) / face.unitsPerEm;
}

// The fallback is static so that the returned reference outlives the call. It is reached only
// where a broken contract merely reports, and the character is then measured as a
// value-initialised glyph.
const GlyphMetrics& glyphFor(const FaceMetrics& face, char32_t codePoint) {
    static const GlyphMetrics kNone{};
    const GlyphMetrics* glyph = glyphOf(face, codePoint);
    MOVAREL_EXPECT(glyph, "a caption has a character the bundled faces lack");
    return glyph ? *glyph : kNone;
}

// Sums whole font units, so that a caller converts to pixels once, on the total, and no rounding
// builds up from glyph to glyph.
long advanceUnits(const FaceMetrics& face, const std::string& text) {
    long units = 0;
    for (char32_t c : decodeUtf8(text)) units += glyphFor(face, c).advance;
    return units;
}

struct Word {
    std::size_t begin = 0;
    std::string text;
};

// Words are what lies between spaces; a run of spaces is one break.
std::vector<Word> wordsOf(const std::string& caption) {
    // Only spaces split words, so where the contract merely reports, a line break stays inside its
    // word.
    MOVAREL_EXPECT(caption.find('\n') == std::string::npos, "a caption has a line break");
    std::vector<Word> words;
    std::size_t at = 0;
    while (at < caption.size()) {
        const std::size_t begin = caption.find_first_not_of(' ', at);
        if (begin == std::string::npos) break;
        // The last word has no space after it: find gives npos, which min turns into the caption's
        // size. "50 kg" gives {0, "50"} and {3, "kg"}.
        const std::size_t end = std::min(caption.find(' ', begin), caption.size());
        words.push_back({begin, caption.substr(begin, end - begin)});
        at = end;
    }
    return words;
}

void addInk(CaptionBox& ink, double left, double top, double right, double bottom) {
    // A box with left > right is empty. The first glyph replaces it outright, since taking the
    // minimum and maximum with its placeholder numbers would pull them into the bounds.
    if (ink.left > ink.right) {
        ink = {left, top, right, bottom};
        return;
    }
    ink.left = std::min(ink.left, left);
    ink.top = std::min(ink.top, top);
    ink.right = std::max(ink.right, right);
    ink.bottom = std::max(ink.bottom, bottom);
}

// The ink of a line whose pen starts at `left` on `baseline`.
void addLineInk(CaptionBox& ink, const FaceMetrics& face, const CaptionLine& line, int sizePx) {
    long pen = 0;
    for (char32_t c : decodeUtf8(line.text)) {
        const GlyphMetrics& glyph = glyphFor(face, c);
        if (glyph.ink) {
            // Font units count y upward from the baseline and the box counts it downward, so yMax
            // gives the top edge and yMin the bottom one.
            addInk(ink, line.left + toPixels(face, pen + glyph.xMin, sizePx),
                   line.baseline - toPixels(face, glyph.yMax, sizePx),
                   line.left + toPixels(face, pen + glyph.xMax, sizePx),
                   line.baseline - toPixels(face, glyph.yMin, sizePx));
        }
        // A glyph without ink, such as a space, still moves the pen.
        pen += glyph.advance;
    }
}

// A caption without ink fits any room. Otherwise each edge may pass the room's by up to
// kInkTolerancePx.
bool inside(const CaptionBox& ink, const CaptionBox& room) {
    if (ink.left > ink.right) return true;
    return ink.left >= room.left - kInkTolerancePx && ink.right <= room.right + kInkTolerancePx &&
           ink.top >= room.top - kInkTolerancePx && ink.bottom <= room.bottom + kInkTolerancePx;
}

const FaceMetrics& faceOf(const FontSpec& font) {
    const FaceMetrics* face = bundledFaceFor(font);
    MOVAREL_EXPECT(face, "a caption's font has no bundled face");
    return face ? *face : kBundledFaces[0];
}

}  // namespace

// Lays the caption out at exactly `sizePx`, overflowing or not: words are first gathered greedily
// into lines, then the number of lines gives the block's height and top, and only then can each
// line be placed and its ink measured. The result reports through `fits` whether a smaller size is
// needed; fitCaption acts on that.
CaptionLayout layOutCaption(const std::string& caption, const FontSpec& font, int sizePx,
                            DipSize box, CaptionPlacement placement) {
    const FaceMetrics& face = faceOf(font);
    CaptionLayout layout;
    layout.sizePx = sizePx;
    layout.room = {0, 0, static_cast<double>(box.width), static_cast<double>(box.height)};
    if (placement == CaptionPlacement::Button) {
        // The frame comes off both sides: a 100 by 30 button leaves a room from (8, 4) to (92,
        // 26), 84 wide and 22 high.
        layout.room = {static_cast<double>(kButtonFrameX), static_cast<double>(kButtonFrameY),
                       static_cast<double>(box.width - kButtonFrameX),
                       static_cast<double>(box.height - kButtonFrameY)};
    }
    const double roomWidth = layout.room.right - layout.room.left;
    const double roomHeight = layout.room.bottom - layout.room.top;

    // Words join a line while the pen's travel over it stays within the room.
    const long spaceUnits = advanceUnits(face, " ");
    long lineUnits = 0;
    for (const Word& word : wordsOf(caption)) {
        const long wordUnits = advanceUnits(face, word.text);
        const bool joins = !layout.lines.empty() &&
                           toPixels(face, lineUnits + spaceUnits + wordUnits, sizePx) <= roomWidth;
        // The first word always opens a line. A word wider than the room gets a line of its own
        // and is never split, so it can overflow; the ink check at the end finds that.
        if (joins) {
            CaptionLine& line = layout.lines.back();
            // A run of spaces in the caption becomes one space here, so positions in line.text
            // can't serve as offsets into the caption; `begin` keeps the real one.
            line.text += ' ' + word.text;
            lineUnits += spaceUnits + wordUnits;
            line.advance = toPixels(face, lineUnits, sizePx);
        } else {
            lineUnits = wordUnits;
            // Left and baseline stay 0 until all lines are known.
            layout.lines.push_back({word.begin, word.text, toPixels(face, lineUnits, sizePx)});
        }
    }

    // A line box is as high as the face's ascent and descent, to the nearest pixel; the
    // baseline lies half the difference below the ascent, as a web page places it.
    const double ascent = toPixels(face, face.ascender, sizePx);
    // The negation makes descent positive, as the face's descender is taken to lie below the
    // baseline as a negative number.
    const double descent = -toPixels(face, face.descender, sizePx);
    layout.lineHeightPx = static_cast<int>(std::lround(ascent + descent));
    // With ascent 14.5 and descent 3.4, the sum 17.9 rounds to a line height of 18 and the
    // baseline falls at (18 + 14.5 - 3.4) / 2 = 14.55.
    const double baselineInLine = (layout.lineHeightPx + ascent - descent) / 2;
    const double blockHeight = static_cast<double>(layout.lines.size()) * layout.lineHeightPx;
    // A block higher than a button's room sticks out equally above and below: two 18-pixel lines
    // in a room 22 high from top 4 start at 4 + (22 - 36) / 2 = -3.
    layout.blockTop = placement == CaptionPlacement::Button
                          ? layout.room.top + (roomHeight - blockHeight) / 2
                          : layout.room.top;

    // Starts empty, left > right, as addInk and inside expect.
    layout.ink = {1, 0, 0, 0};
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        CaptionLine& line = layout.lines[i];
        line.left = layout.room.left + (roomWidth - line.advance) / 2;
        line.baseline =
            layout.blockTop + static_cast<double>(i) * layout.lineHeightPx + baselineInLine;
        addLineInk(layout.ink, face, line, sizePx);
    }
    layout.fits = inside(layout.ink, layout.room);
    return layout;
}

// Every size is laid out afresh, because narrower words may wrap differently. A font already at or
// below kSmallestCaptionPx is laid out once and never enlarged, and the last layout is returned
// even if it doesn't fit.
CaptionLayout fitCaption(const std::string& caption, const FontSpec& font, DipSize box,
                         CaptionPlacement placement) {
    int sizePx = textPixelSize(font.sizePt);
    CaptionLayout layout = layOutCaption(caption, font, sizePx, box, placement);
    while (!layout.fits && sizePx > kSmallestCaptionPx) {
        --sizePx;
        layout = layOutCaption(caption, font, sizePx, box, placement);
    }
    return layout;
}

// The text points at the control's own string, so the result must not outlive the control. The
// kind is tested before each static_cast, which checks nothing itself.
ShownCaption shownCaption(const Control& control) {
    ShownCaption shown;
    shown.box = {dipOfTwips(control.geometry().width), dipOfTwips(control.geometry().height)};
    if (control.kind() == ControlKind::Label) {
        shown.text = &static_cast<const Label&>(control).Caption();
    } else if (control.kind() == ControlKind::CommandButton) {
        shown.text = &static_cast<const CommandButton&>(control).Caption();
        shown.placement = CaptionPlacement::Button;
    }
    return shown;
}

CaptionLayout fitCaption(const Control& control) {
    const ShownCaption shown = shownCaption(control);
    // The empty layout returned here has no lines, size 0 and `fits` false.
    if (!MOVAREL_EXPECT(shown.text, "a caption is fitted for a control without one")) return {};
    return fitCaption(*shown.text, control.font(), shown.box, shown.placement);
}

// The layout must come from this same caption, as its byte offsets are used to cut it. A caption
// of nothing but spaces has no lines and so gives no pieces.
std::vector<std::string> captionPieces(const std::string& caption, const CaptionLayout& layout) {
    std::vector<std::string> pieces;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        // Starting at 0 keeps leading spaces, and each piece runs up to the next line's first
        // word. "  50  kg" on two lines gives "  50  " and "kg".
        const std::size_t begin = i == 0 ? 0 : layout.lines[i].begin;
        const std::size_t end =
            i + 1 < layout.lines.size() ? layout.lines[i + 1].begin : caption.size();
        pieces.push_back(caption.substr(begin, end - begin));
    }
    return pieces;
}

}  // namespace canvas
