#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The faces the program draws its controls' text with, and the metrics its captions are fitted by.

    make_faces.py faces --source DIR --family NAME --out DIR --metrics FILE.cpp FACE...
    make_faces.py woff2 FACE.ttf FACE.woff2

`faces` cuts each FACE (a file name without .ttf, such as DejaVuSans-Bold) down to Latin-1 and
the ellipsis of the picture menu's "Guardar datos…" and "Guardar imagen…", without hinting and without layout features (no kerning, no ligatures), so that every engine
advances the pen by the glyphs' own widths; names the family NAME, which no installed font
has; gives the OS/2 table the ascent and descent of the hhea table, so that every engine
places lines alike; and writes FACE.ttf into DIR. FILE.cpp gets each face's advances and ink
bounds for the captions' fit (canvas/faces.h). `woff2` compresses one such face for the web
page.
"""

import argparse
import pathlib

from fontTools import subset
from fontTools.ttLib import TTFont

LATIN1 = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100))
# The picture menu's entries end in an ellipsis; no caption uses it, so the metrics stay Latin-1.
ELLIPSIS = [0x2026]
# macStyle bits of the head table.
BOLD, ITALIC = 1, 2
# Name records: family, subfamily, unique name, full name, PostScript name, and the typographic
# family and subfamily.
FAMILY, SUBFAMILY, UNIQUE, FULL, POSTSCRIPT, TYPO_FAMILY, TYPO_SUBFAMILY = 1, 2, 3, 4, 6, 16, 17


def cut(source, family):
    options = subset.Options()
    options.layout_features = []
    options.hinting = False
    # The copyright and licence records stay with the font, as its licence asks.
    options.name_IDs = ["*"]
    options.drop_tables += ["kern", "GPOS", "GSUB", "GDEF", "gasp", "FFTM"]
    # The same bytes from every build: the head table keeps its own dates.
    font = TTFont(source, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=LATIN1 + ELLIPSIS)
    subsetter.subset(font)

    names = font["name"]
    style = names.getDebugName(SUBFAMILY)
    full = family if style in ("Book", "Regular") else f"{family} {style}"
    postscript = family.replace(" ", "") + ("" if full == family else "-" + style.replace(" ", ""))
    for record in names.names:
        if record.nameID in (FAMILY, TYPO_FAMILY):
            record.string = family
        elif record.nameID in (UNIQUE, FULL):
            record.string = full
        elif record.nameID == POSTSCRIPT:
            record.string = postscript
    names.names = [r for r in names.names if r.nameID != TYPO_SUBFAMILY or r.string != style]

    hhea, os2 = font["hhea"], font["OS/2"]
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = hhea.ascent, hhea.descent, 0
    os2.usWinAscent, os2.usWinDescent = hhea.ascent, -hhea.descent
    hhea.lineGap = 0
    return font


def glyph_row(font, code_point):
    glyph_name = font.getBestCmap().get(code_point)
    if glyph_name is None:
        return "{}"
    advance = font["hmtx"][glyph_name][0]
    glyf = font["glyf"]
    glyph = glyf[glyph_name]
    if glyph.numberOfContours == 0:
        return f"{{true, {advance}, false, 0, 0, 0, 0}}"
    coordinates, _, _ = glyph.getCoordinates(glyf)
    xs = [x for x, _ in coordinates]
    ys = [y for _, y in coordinates]
    return f"{{true, {advance}, true, {min(xs)}, {min(ys)}, {max(xs)}, {max(ys)}}}"


def metrics_source(fonts):
    out = ["// Generated at build time by canvas/fonts/make_faces.py; do not edit.",
           '#include "canvas/faces.h"', "", "namespace canvas {", "", "namespace {", ""]
    for name, font in fonts:
        rows = ",\n".join("    " + glyph_row(font, cp) for cp in range(256))
        out += [f"const GlyphMetrics k{symbol(name)}[256] = {{", rows, "};", ""]
    out += ["}  // namespace", "", "const FaceMetrics kBundledFaces[] = {"]
    for name, font in fonts:
        style = font["head"].macStyle
        out.append(f'    {{"{name}", {cpp_bool(style & BOLD)}, {cpp_bool(style & ITALIC)}, '
                   f'{font["head"].unitsPerEm}, {font["hhea"].ascent}, {font["hhea"].descent}, '
                   f"k{symbol(name)}}},")
    out += ["};", f"const std::size_t kBundledFaceCount = {len(fonts)};", "",
            "}  // namespace canvas", ""]
    return "\n".join(out)


def symbol(name):
    return name.replace("-", "")


def cpp_bool(value):
    return "true" if value else "false"


def faces(args):
    args.out.mkdir(parents=True, exist_ok=True)
    fonts = []
    for name in args.faces:
        font = cut(args.source / f"{name}.ttf", args.family)
        font.save(args.out / f"{name}.ttf")
        # The metrics come from the file as written, the one every binding draws with.
        fonts.append((name, TTFont(args.out / f"{name}.ttf")))
    args.metrics.write_text(metrics_source(fonts), encoding="utf-8")


def woff2(args):
    font = TTFont(args.ttf, recalcTimestamp=False)
    font.flavor = "woff2"
    font.save(args.woff2)


def main():
    parser = argparse.ArgumentParser()
    commands = parser.add_subparsers(dest="command", required=True)
    make = commands.add_parser("faces")
    make.add_argument("--source", required=True, type=pathlib.Path)
    make.add_argument("--family", required=True)
    make.add_argument("--out", required=True, type=pathlib.Path)
    make.add_argument("--metrics", required=True, type=pathlib.Path)
    make.add_argument("faces", nargs="+")
    make.set_defaults(run=faces)
    compress = commands.add_parser("woff2")
    compress.add_argument("ttf", type=pathlib.Path)
    compress.add_argument("woff2", type=pathlib.Path)
    compress.set_defaults(run=woff2)
    args = parser.parse_args()
    args.run(args)


if __name__ == "__main__":
    main()
