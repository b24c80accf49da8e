// SPDX-License-Identifier: GPL-3.0-or-later
// The captions' fit from the bundled faces' metrics: lines, line height, placement, and when a
// caption shrinks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/caption.h"
#include "canvas/faces.h"
#include "canvas/utf8.h"

namespace {

using canvas::CaptionLayout;
using canvas::CaptionPlacement;

// Checks text decoding, the bundled faces and the caption layout against worked numbers, without a
// window or a screen. Layout is tested at two levels: layOutCaption() breaks and places a caption
// at a pixel size given by the test, while fitCaption() chooses that size itself from the font's
// points and the box. The expected sizes and widths follow from the bundled faces' metrics, so
// another face would change them. The tests share just the two fonts below and can run in any
// order.
const canvas::FontSpec kBody{.sizePt = 9.75, .bold = true};
// The sizes are in points: at 96 pixels to the inch 9.75 points are 9.75 * 96 / 72 = 13 pixels,
// and 12 points are 16.
const canvas::FontSpec kMass{.sizePt = 12, .bold = true, .italic = true};

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    EXPECT_EQ(canvas::decodeUtf8("M\xc3\xa1quina"), U"M\u00e1quina");
    EXPECT_EQ(canvas::decodeUtf8("a\xe2\x82\xac"), U"a\u20ac");
    // The literal is split because a hex escape takes in every hex digit after it, and "a" is one.
    EXPECT_EQ(canvas::decodeUtf8("\xff"
                                 "a"),
              U"\uFFFDa");
    // A lead byte at the very end has nothing to follow it: it gives one replacement character and
    // the decoder stops at the end of the text.
    EXPECT_EQ(canvas::decodeUtf8("a\xc3"), U"a\uFFFD");
    // The byte after a broken lead is not swallowed with it: the "a" is decoded on its own.
    EXPECT_EQ(canvas::decodeUtf8("\xc3"
                                 "a"),
              U"\uFFFDa");
}

TEST(BundledFaces, EveryWeightAndSlantTheScreensUseIsBundled) {
    for (const canvas::FontSpec& font :
         {canvas::FontSpec{}, canvas::FontSpec{.bold = true}, kMass}) {
        // The lookup gives a pointer that may be null, so the assertion has to stand before the
        // face is read.
        const canvas::FaceMetrics* face = canvas::bundledFaceFor(font);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->bold, font.bold);
        EXPECT_EQ(face->italic, font.italic);
        // Latin-1 and nothing more.
        EXPECT_NE(canvas::glyphOf(*face, U'\u00e1'), nullptr);
        EXPECT_EQ(canvas::glyphOf(*face, U'\u20ac'), nullptr);
    }
    // Italic without bold has no face, and the lookup says so with null instead of giving a near
    // match.
    EXPECT_EQ(canvas::bundledFaceFor({.italic = true}), nullptr);
}

TEST(CaptionLayout, ThePiecesOfTheLinesAreTheCaption) {
    // Leading, trailing and doubled spaces and the empty caption are the cases where a line break
    // could lose or double a character.
    for (const std::string caption :
         {"Distancia ", "\xc3\x81ngulo de Inclinaci\xc3\xb3n", "  Masa  del Bloque 1 ", ""}) {
        SCOPED_TRACE(caption);
        // Narrow enough for a word a line.
        const CaptionLayout layout =
            canvas::layOutCaption(caption, kBody, 13, {40, 200}, CaptionPlacement::Label);
        std::string joined;
        // The pieces carry the spaces that the lines leave out, so joining them gives back the
        // caption byte for byte.
        for (const std::string& piece : canvas::captionPieces(caption, layout)) joined += piece;
        EXPECT_EQ(joined, caption);
        for (const canvas::CaptionLine& line : layout.lines) {
            EXPECT_EQ(line.text.find(' '), std::string::npos) << line.text;
            // A line's begin is a byte offset into the UTF-8 caption, not a count of characters:
            // the accented letters take two bytes each.
            EXPECT_EQ(caption.compare(line.begin, line.text.size(), line.text), 0);
        }
    }
}

TEST(CaptionLayout, WordsShareALineWhileThePenStaysWithinTheRoom) {
    const std::string caption = "Iniciar Movimiento";
    // A room far wider than the caption gives its advance on one line, from which the two widths
    // below are derived.
    const double oneLine =
        canvas::layOutCaption(caption, kBody, 13, {1000, 41}, CaptionPlacement::Button)
            .lines.at(0)
            .advance;
    // A button's frame takes 8 pixels on either side.
    const int exact = static_cast<int>(oneLine) + 1 + 2 * canvas::kButtonFrameX;
    struct Case {
        int width;
        std::vector<std::string> lines;
    };
    // Were the advance 130.4, exact would be 131 + 16 = 147, and one pixel less would leave a room
    // of 130, too narrow for both words.
    for (const Case& c :
         {Case{exact, {"Iniciar Movimiento"}}, Case{exact - 1, {"Iniciar", "Movimiento"}}}) {
        const CaptionLayout layout =
            canvas::layOutCaption(caption, kBody, 13, {c.width, 41}, CaptionPlacement::Button);
        std::vector<std::string> lines;
        for (const canvas::CaptionLine& line : layout.lines) lines.push_back(line.text);
        EXPECT_EQ(lines, c.lines) << c.width;
    }
}

TEST(CaptionLayout, LabelsHangFromTheirTopButtonsCentreInsideTheirFrame) {
    const std::string caption = "Aceleraci\xc3\xb3n de los Bloques";
    struct Case {
        CaptionPlacement placement;
        canvas::CaptionBox room;
    };
    // The button's frame takes 8 pixels at each side and 4 above and below, so 129 by 49 leaves a
    // room of 113 by 41.
    for (const Case& c : {Case{CaptionPlacement::Label, {0, 0, 129, 49}},
                          Case{CaptionPlacement::Button, {8, 4, 121, 45}}}) {
        const CaptionLayout layout =
            canvas::layOutCaption(caption, kBody, 13, {129, 49}, c.placement);
        EXPECT_EQ(layout.room.left, c.room.left);
        EXPECT_EQ(layout.room.top, c.room.top);
        EXPECT_EQ(layout.room.right, c.room.right);
        EXPECT_EQ(layout.room.bottom, c.room.bottom);
        ASSERT_EQ(layout.lines.size(), 2u);
        const double blockBottom = layout.blockTop + 2 * layout.lineHeightPx;
        if (c.placement == CaptionPlacement::Label) {
            EXPECT_EQ(layout.blockTop, 0);
        } else {
            // Two lines of 15 pixels make a block of 30 in a room of 41, which leaves 5.5 above
            // and below: the block's top is not rounded to a whole pixel.
            EXPECT_EQ(layout.blockTop - layout.room.top, layout.room.bottom - blockBottom);
        }
        EXPECT_EQ(layout.lines[1].baseline - layout.lines[0].baseline, layout.lineHeightPx);
        for (const canvas::CaptionLine& line : layout.lines) {
            // Lines are centred across the room in both placements; labels and buttons differ in
            // the vertical placement and the frame.
            EXPECT_EQ(line.left + line.advance / 2, (layout.room.left + layout.room.right) / 2);
            EXPECT_GT(line.baseline, layout.blockTop);
        }
    }
}

TEST(CaptionLayout, ALineIsAsHighAsTheFacesAscentAndDescent) {
    // DejaVu Sans rises 1901 and falls 483 of its 2048 units.
    struct Case {
        int sizePx;
        int lineHeightPx;
    };
    // The sum is rounded once, to the nearest pixel: 2384 / 2048 * 9 = 10.48 gives 10, and 35
    // pixels give 40.74, so 41. Rounding ascent and descent apart would give 32 + 8 = 40 there.
    for (const Case& c : {Case{9, 10}, Case{12, 14}, Case{13, 15}, Case{16, 19}, Case{35, 41}}) {
        EXPECT_EQ(
            canvas::layOutCaption("Masa", kBody, c.sizePx, {100, 100}, CaptionPlacement::Label)
                .lineHeightPx,
            c.lineHeightPx)
            << c.sizePx;
    }
}

TEST(CaptionFit, ACaptionShrinksOnlyWhenItsInkWouldBeCut) {
    // 12 points are 16 pixels. The masses' labels are lower than a line: "Masa 1" has no
    // descender and its ink fits, the descender of "Masa g" would be cut.
    struct Case {
        std::string caption;
        canvas::FontSpec font;
        canvas::DipSize box;
        int sizePx;
        bool fits;
    };
    const Case cases[] = {
        {"Masa 1", kMass, {65, 17}, 16, true},
        {"Masa g", kMass, {65, 17}, 15, true},
        {"Distancia Recorrida", kBody, {105, 17}, 9, true},
        // Nothing smaller than 9 pixels, fitting or not.
        {"Aceleraci\xc3\xb3n de los Bloques", kBody, {40, 10}, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const CaptionLayout layout =
            canvas::fitCaption(c.caption, c.font, c.box, CaptionPlacement::Label);
        EXPECT_EQ(layout.sizePx, c.sizePx);
        EXPECT_EQ(layout.fits, c.fits);
        // A caption that does not fit even at the smallest size may reach past its box, so its ink
        // is not held to the bounds.
        if (c.fits) {
            EXPECT_GE(layout.ink.bottom, 0);
            // The half pixel is the overhang that does not count as cut.
            EXPECT_LE(layout.ink.bottom, c.box.height + 0.5);
        }
    }
}

TEST(CaptionFit, InkLessThanHalfAPixelPastTheEdgeIsNotCut) {
    // The accent of the capital rises to the face's ascent, a hair above a line that the
    // baseline does not quite reach: no pixel is lost, and the caption keeps its size.
    const CaptionLayout layout = canvas::fitCaption("\xc3\x81ngulo de Inclinaci\xc3\xb3n", kBody,
                                                    {105, 33}, CaptionPlacement::Label);
    // Without that tolerance the caption would shrink below the 13 pixels that its 9.75 points ask
    // for.
    EXPECT_EQ(layout.sizePx, 13);
    EXPECT_LT(layout.ink.top, 0);
    EXPECT_GT(layout.ink.top, -0.5);
}

TEST(CaptionLayout, AWordJoinsALineThatItFillsExactly) {
    // In DejaVu Sans Bold "Ángulo Inclinación" advances 21248 of 2048 units to the em: at 16
    // pixels, exactly 166 pixels.
    const std::string caption = "\xc3\x81ngulo Inclinaci\xc3\xb3n";
    struct Case {
        CaptionPlacement placement;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {CaptionPlacement::Label, 166, {caption}},
        {CaptionPlacement::Label, 165, {"\xc3\x81ngulo", "Inclinaci\xc3\xb3n"}},
        {CaptionPlacement::Button, 166 + 2 * canvas::kButtonFrameX, {caption}},
        {CaptionPlacement::Button,
         165 + 2 * canvas::kButtonFrameX,
         {"\xc3\x81ngulo", "Inclinaci\xc3\xb3n"}},
    };
    for (const Case& c : cases) {
        // The font gives the face here; the size laid out is the 16 passed in, not the font's own
        // points.
        const CaptionLayout layout =
            canvas::layOutCaption(caption, kBody, 16, {c.width, 60}, c.placement);
        std::vector<std::string> lines;
        for (const canvas::CaptionLine& line : layout.lines) lines.push_back(line.text);
        EXPECT_EQ(lines, c.lines) << c.width;
        if (lines.size() == 1) {
            // At 16 pixels a font unit is 16 / 2048 = 1/128 pixel, which binary holds exactly, so
            // the sum of the advances can be compared without a tolerance.
            EXPECT_EQ(layout.lines[0].advance, 166);
        }
    }
}

}  // namespace
