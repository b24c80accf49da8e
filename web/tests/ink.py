# SPDX-License-Identifier: GPL-3.0-or-later
"""The ink of a screen's texts, and where one control's ink lies against the desktop's.

A screen's ink is what its texts add to it: for each pixel, the largest change of a colour
channel between the screen as shown and the screen with every text in a transparent colour.
Whatever is not text (frames, bars, the emblem, the picture, a focus ring) is the same in both and
drops out. tools/screen_ink draws the desktop's the same way (web/tests/native_ink/).

One control's ink, on each side, is taken inside the control's box (the ink of a caption and of a
box's text stays inside it on both sides) and scaled to its own darkest pixel, so that the two
sides' colours (a disabled caption's grey, a label's blue) do not count, only where the ink is.
"""

import io

import numpy
from PIL import Image

# A change of a channel below this is no ink: an engine repaints a box's edge a level apart.
NOISE = 16
# How far the page's ink is looked for around where the desktop has it, CSS pixels.
REACH = 2


def ink_between(shown, hidden, crop):
    """The ink of two screenshots (PNG bytes), the screen as shown and with its texts hidden,
    within `crop` (left, top, right, bottom device pixels): a 2-D array of 0 to 255."""
    a, b = (numpy.asarray(Image.open(io.BytesIO(png)).convert("RGB").crop(crop), dtype=numpy.int16)
            for png in (shown, hidden))
    return numpy.abs(a - b).max(axis=2).astype(numpy.uint8)


def desktop_ink(path):
    return numpy.asarray(Image.open(path).convert("L"))


def save(ink, path):
    Image.fromarray(ink).save(path)


def _scaled(ink, box, ratio, margin):
    x, y, w, h = (round(v * ratio) for v in box)
    region = ink[y:y + h, x:x + w].astype(numpy.float64)
    region[region < NOISE] = 0
    top = region.max(initial=0)
    return numpy.pad(region / top if top else region, margin)


def _edges(region):
    rows, cols = numpy.nonzero(region >= 0.5)
    return cols.min(), rows.min(), cols.max() + 1, rows.max() + 1


def _parabola(before, at, after):
    """Where the least of three equally spaced values lies, from the middle one, by a parabola."""
    bend = before - 2 * at + after
    return 0.5 * (before - after) / bend if bend > 0 else 0.0


def compare(page, desktop, box, ratio):
    """Where the page's ink of a control lies against the desktop's, or None where neither side
    has any, or a text saying which side has none. Otherwise a dict, lengths in CSS pixels:
    `across`, `down`: the shift that lays the page's ink best onto the desktop's (the least sum
    of differences; to a fraction of a pixel by a parabola through the best whole shift and its
    neighbours); `edges`: how far each edge of the page's ink (left, top, right, bottom; its
    pixels half inked or more), moved back by that shift to the nearest pixel, lies from the
    desktop's; `differing`: the share of the desktop's ink that differs where the page has it."""
    reach = round(REACH * ratio)
    a, b = _scaled(page, box, ratio, reach), _scaled(desktop, box, ratio, reach)
    if not a.any() and not b.any():
        return None
    if not a.any() or not b.any():
        return "the page shows no text" if b.any() else "the page shows a text the desktop has not"
    total = b.sum()
    cost = {}
    for dy in range(-reach, reach + 1):
        for dx in range(-reach, reach + 1):
            cost[dx, dy] = numpy.abs(numpy.roll(a, (-dy, -dx), (0, 1)) - b).sum() / total
    dx, dy = min(cost, key=cost.get)
    best = cost[dx, dy]
    across = dx + (_parabola(cost[dx - 1, dy], best, cost[dx + 1, dy]) if abs(dx) < reach else 0)
    down = dy + (_parabola(cost[dx, dy - 1], best, cost[dx, dy + 1]) if abs(dy) < reach else 0)
    moved = [e - s for e, s in zip(_edges(a), (dx, dy, dx, dy))]
    edges = [(m - d) / ratio for m, d in zip(moved, _edges(b))]
    return {"across": across / ratio, "down": down / ratio, "edges": edges,
            "differing": cost[0, 0]}
