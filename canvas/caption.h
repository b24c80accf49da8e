// SPDX-License-Identifier: GPL-3.0-or-later
// How a label or a button lays out its caption, decided once for every binding from the bundled
// faces' own metrics (canvas/faces.h): its size, its lines, its line height and where each line
// goes. A caption keeps its layout's size unless its ink would be cut at the edges of its room
// even when wrapped; then it shrinks a pixel at a time, down to kSmallestCaptionPx. The pen
// advances by the glyphs' own widths: no kerning, no hinting, on every binding.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "canvas/controls.h"
#include "canvas/device_pixels.h"

namespace canvas {

// The smallest size a caption shrinks to, device-independent pixels to the em.
inline constexpr int kSmallestCaptionPx = 9;
// Room a push button's frame takes around its caption, device-independent pixels on each side.
inline constexpr int kButtonFrameX = 8;
inline constexpr int kButtonFrameY = 4;

enum class CaptionPlacement {
    // A label's lines are centred across its box, from its top.
    Label,
    // A button's lines are centred both ways inside its frame.
    Button,
};

// Device-independent pixels from the control's top-left corner.
struct CaptionBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct CaptionLine {
    // Where the line's first word starts in the caption, in bytes. Split there, the caption's
    // pieces are the lines with the spaces between them, so a binding that shows the pieces
    // keeps the caption's text.
    std::size_t begin = 0;
    // The line's words, one space between each.
    std::string text;
    // The pen's travel over the line, and where it starts and on which baseline, in
    // device-independent pixels from the control's top-left corner.
    double advance = 0;
    double left = 0;
    double baseline = 0;
};

struct CaptionLayout {
    int sizePx = 0;
    int lineHeightPx = 0;
    // The area the caption must fit in and is centred across: the box, less a button's frame.
    CaptionBox room;
    // The top of the first line's box; the lines follow one line height apart.
    double blockTop = 0;
    std::vector<CaptionLine> lines;
    // The bounds of the outlines of every glyph drawn; empty (left > right) without ink.
    CaptionBox ink;
    // Whether the ink lies inside the room. A fitted caption misses only at the smallest size.
    bool fits = false;
};

// The caption in `box` at `sizePx`, words wrapped within the room's width.
CaptionLayout layOutCaption(const std::string& caption, const FontSpec& font, int sizePx,
                            DipSize box, CaptionPlacement placement);

// The caption at its font's size, or at the largest smaller size at which its ink fits.
CaptionLayout fitCaption(const std::string& caption, const FontSpec& font, DipSize box,
                         CaptionPlacement placement);

// What a label or a button shows: its caption, how it is placed, and the control's box. The
// text is null for any other control.
struct ShownCaption {
    const std::string* text = nullptr;
    CaptionPlacement placement = CaptionPlacement::Label;
    DipSize box;
};
ShownCaption shownCaption(const Control& control);

// The caption of a label or a button in its place, as every binding shows it.
CaptionLayout fitCaption(const Control& control);

// The pieces of the caption that the lines show, in order; together they are the caption.
std::vector<std::string> captionPieces(const std::string& caption, const CaptionLayout& layout);

}  // namespace canvas
