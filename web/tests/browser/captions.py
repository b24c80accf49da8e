# SPDX-License-Identifier: GPL-3.0-or-later
"""The captions and the ink of the texts: the fitted lines, the desktop's ink, nothing clipped."""

import math

from selenium.webdriver.common.by import By

from browsers import MENU_BUTTON, check
import ink
from browser.helpers import check_places, png_pixels


def captions(b, screen):
    """Each label's and button's caption as the page draws it: its font size and line height,
    and for each line its text, where its text starts and how far it runs, the top of its line
    box, and into how many boxes the browser broke it, in CSS pixels from the control's box."""
    b.rendered()
    return b.js("""
        var out = {};
        var screen = document.getElementById(arguments[0]);
        screen.querySelectorAll('.label, .button').forEach(function (el) {
            var box = el.getBoundingClientRect();
            var text = el.querySelector('.text');
            var style = getComputedStyle(text);
            var lines = [];
            text.querySelectorAll('.line').forEach(function (line) {
                var range = document.createRange();
                range.selectNodeContents(line.querySelector('.glyphs'));
                var rects = range.getClientRects();
                var ink = range.getBoundingClientRect();
                lines.push([line.textContent, ink.left - box.left, ink.width,
                            line.getBoundingClientRect().top - box.top, rects.length]);
            });
            out[el.getAttribute('data-name')] =
                [parseFloat(style.fontSize), parseFloat(style.lineHeight), lines];
        });
        return out;""", screen)


def check_captions(ctx, b, screen):
    # A 64th of a pixel is Chromium's unit of layout; the others round to less than a quarter.
    near = 0.25
    shown = captions(b, screen)
    for name, fitted in ctx.fixture["captions"][screen].items():
        where = f"{screen} {name}"
        size, line_height, lines = shown[name]
        check(size == fitted["size"], f"{where} is drawn at {size} px, fitted at {fitted['size']}")
        check(line_height == fitted["lineHeight"],
              f"{where} has lines {line_height} px apart, fitted {fitted['lineHeight']}")
        check([" ".join(text.split()) for text, *_ in lines] ==
              [text for text, *_ in fitted["lines"]],
              f"{where} shows the lines {[text for text, *_ in lines]}")
        for i, ((_, left, width, top, boxes), (_, fitted_left, advance)) in enumerate(
                zip(lines, fitted["lines"])):
            line = f"{where} line {i}"
            check(boxes == 1, f"{line} breaks into {boxes}")
            check(abs(left - fitted_left) < near, f"{line} starts at {left}, fitted {fitted_left}")
            check(abs(width - advance) < near, f"{line} is {width} px long, measured {advance}")
            fitted_top = fitted["top"] + i * fitted["lineHeight"]
            check(abs(top - fitted_top) < near, f"{line} has its top at {top}, fitted {fitted_top}")


def test_captions(ctx):
    """Every caption of every screen at the size, in the lines, with the line height and in the
    place the program fitted it to, each line unbroken and as long as the program measured it."""
    b = ctx.browser()
    b.open(ctx.serve())
    check_captions(ctx, b, "Form1")
    b.click("Form1", "Command2")
    b.wait_screen("Form7")
    check_captions(ctx, b, "Form7")
    for screen, button in MENU_BUTTON.items():
        b.click("Form7", button)
        b.wait_screen(screen)
        check_captions(ctx, b, screen)
        b.click(screen, "Command2")
        b.wait_screen("Form7")


CAPTION_BOXES = """
    // Each caption against the room of its box (its padding box, where a box clips): into how
    // many lines the browser laid its text out, and the box of its glyphs' ink, from where each
    // piece of text stands and the outlines' bounds that a canvas measures in the same face. In
    // the box's own CSS pixels, whatever transform scales the screen; a piece's outlines are
    // scaled across as much as the elements between it and the box scale it.
    var measure = document.createElement('canvas').getContext('2d');
    if ('fontKerning' in measure) measure.fontKerning = 'none';
    var out = [];
    document.getElementById(arguments[0]).querySelectorAll('.label, .button').forEach(
        function (el) {
            var text = el.querySelector('.text') || el;
            if (!text.textContent.trim()) return;
            var box = el.getBoundingClientRect();
            var scale = el.offsetWidth ? box.width / el.offsetWidth : 1;
            var range = document.createRange();
            var tops = {}, left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
            var walker = document.createTreeWalker(text, NodeFilter.SHOW_TEXT);
            for (var node = walker.nextNode(); node; node = walker.nextNode()) {
                if (!node.data.trim()) continue;
                var style = getComputedStyle(node.parentElement);
                measure.font = style.fontStyle + ' ' + style.fontWeight + ' ' + style.fontSize +
                               ' ' + style.fontFamily;
                var ink = measure.measureText(node.data.trim());
                var across = scale;
                for (var e = node.parentElement; e !== el; e = e.parentElement)
                    across *= new DOMMatrix(getComputedStyle(e).transform).a;
                range.selectNodeContents(node);
                Array.prototype.forEach.call(range.getClientRects(), function (r) {
                    if (!r.width) return;
                    tops[Math.round((r.top - box.top) / scale)] = true;
                    // A text's box runs from the face's ascent above its baseline.
                    var baseline = r.top + ink.fontBoundingBoxAscent * scale;
                    left = Math.min(left, r.left - ink.actualBoundingBoxLeft * across);
                    right = Math.max(right, r.left + ink.actualBoundingBoxRight * across);
                    top = Math.min(top, baseline - ink.actualBoundingBoxAscent * scale);
                    bottom = Math.max(bottom, baseline + ink.actualBoundingBoxDescent * scale);
                });
            }
            out.push({ name: el.getAttribute('data-name'), text: text.textContent,
                       button: el.classList.contains('button'),
                       lines: Object.keys(tops).length,
                       ink: [(left - box.left) / scale, (top - box.top) / scale,
                             (right - box.left) / scale, (bottom - box.top) / scale],
                       room: [el.clientLeft, el.clientTop, el.clientLeft + el.clientWidth,
                              el.clientTop + el.clientHeight],
                       font: getComputedStyle(text).fontSize });
        });
    return out;"""


# The buttons whose caption the desktop breaks onto two lines, as its screenshots show; every
# other button's caption is one line there. A label's box is as tall as its lines.
TWO_LINE_BUTTONS = {("Form7", "Command3"), ("Form3", "Command3"), ("Form6", "Command1"),
                    ("Form6", "Command3")}


def misfit_captions(b, screen):
    misfits = []
    # Ink half a pixel past an edge would be drawn there, as the program's fit rule has it.
    cut = 0.5
    b.rendered()
    for caption in b.js(CAPTION_BOXES, screen):
        ink, room = caption["ink"], caption["room"]
        clipped = ink[0] <= room[0] - cut or ink[1] <= room[1] - cut or \
            ink[2] >= room[2] + cut or ink[3] >= room[3] + cut
        lines = 2 if (screen, caption["name"]) in TWO_LINE_BUTTONS else 1
        if clipped or (caption["button"] and caption["lines"] != lines):
            misfits.append(f"{screen} {caption['name']} {caption['text']!r} at "
                           f"{caption['font']}: {caption['lines']} lines over "
                           f"{[round(v, 1) for v in ink]}, room {room}")
    return misfits


# The windows people have, CSS pixels, each at the device pixel ratios of common screens: the free
# room beside and below the screen is an odd number of pixels in every one.
INK_WINDOWS = [(1280, 720), (1366, 768), (1920, 1080)]
INK_RATIOS = [1, 1.25, 1.5, 2]
# The screens at their opening state, each reached from the one before by a button.
INK_ROUTE = [("Form1", None), ("Form7", ("Form1", "Command2")), ("Form2", ("Form7", "Command1")),
             ("Form3", ("Form2", "Command2", "Form7", "Command2")),
             ("Form6", ("Form3", "Command2", "Form7", "Command3"))]
# How far a control's ink may lie from the desktop's, CSS pixels. Where both sides place a text
# alike, the best shift comes out within 0.35 of none each way in every engine (their glyphs
# hinted or not, their antialiasing apart), but across a box's text in WebKitGTK, whose hinted
# glyphs are a pixel narrower, within 0.55: 0.6 catches a text a pixel off down in every engine,
# and across in Chromium and Firefox, and in WebKitGTK a box's text a pixel to the right. WebKitGTK
# also rounds each glyph's advance to a whole pixel and squeezes the line back to the program's
# length about its middle, so a caption's glyphs lie up to 1.05 pixel across from the desktop's:
# across, its captions take a pixel and a quarter (a shift of two pixels shows on every line). An
# edge of the ink (with the shift taken back) may lie a pixel from the desktop's, a squeezed
# line's across as far as its glyphs may move and half a pixel more: one glyph's antialiasing
# reaches a row or column further, but a cut accent or another character moves an edge by more.
# Of the desktop's ink, in sum, at most INK_DIFFERING may differ where the page has it, unshifted
# (checked where the shift is right): aligned texts differ by up to 0.26 in Chromium and Firefox
# and 0.77 in WebKitGTK, a text a pixel off by 0.42 to 0.78 in Chromium, a missing or other word
# by more.
INK_SHIFT = 0.6
INK_SHIFT_SQUEEZED = 1.25
INK_EDGE = 1
INK_DIFFERING = {"chromium": 0.4, "firefox": 0.4, "webkit": 0.85}
# At a ratio of 1.25 or 1.5 a text's baseline falls between device pixels (a box's text is
# centred in 25 CSS pixels, 31.25 or 37.5 device pixels), and each side rounds it to one by its own
# rule: down, the best shift comes out within 1.03 device pixels (a text a device pixel apart) in
# Chromium and Firefox, so down takes INK_DOWN_FRACTIONAL device pixels, and an edge a device pixel
# more than at a whole ratio (a caption's top edge lies up to 2 device pixels off at 1.5).
# Across nothing is rounded (both sides place glyphs at fractions of a device pixel): within
# 0.52 device pixel (0.35 CSS pixel), so INK_SHIFT holds, and a box's text a CSS pixel to the
# right (1.25 or 1.5 device pixels) shows beyond it. A text a device pixel down differs by up to
# 0.52 of the desktop's ink, unshifted.
INK_DOWN_FRACTIONAL = 1.1
INK_DIFFERING_FRACTIONAL = 0.6
# Differences the page shows today, by engine, control (a kind: "caption", "box", or a screen
# and control) and check ("across", "down", "edges", "differing"), and why: they are reported and
# pass; one that no longer shows fails, and its entry goes.
KNOWN_INK = {}
HIDE_TEXTS = """
    var screen = document.getElementById(arguments[0]), hide = arguments[1];
    screen.querySelectorAll('.text, input').forEach(function (el) {
        el.style.setProperty('caret-color', 'transparent', 'important');
        if (hide) el.style.setProperty('color', 'transparent', 'important');
        else el.style.removeProperty('color');
    });"""
CLIENT_AREA = """
    var r = document.querySelector('#' + arguments[0] + ' .client').getBoundingClientRect();
    return [r.left, r.top, r.right, r.bottom, devicePixelRatio];"""


def screen_ink(b, screen, size):
    """The ink of the screen's texts in its client area, device pixels: `size` (width, height)
    of them from its corner, which lies on a whole device pixel (at 1.25 and 1.5 the area's far
    edges do not: 725 x 533 CSS pixels are no whole number of device pixels there)."""
    *box, ratio = b.js(CLIENT_AREA, screen)
    device = [v * ratio for v in box]
    check(all(abs(v - round(v)) < 0.01 for v in device[:2]),
          f"{screen}: the client area lies at {box} CSS pixels, off the device pixels")
    # Its size in device pixels, rounded as Qt rounds the desktop's image size (half up).
    shown = [math.floor(device[2] - device[0] + 0.5), math.floor(device[3] - device[1] + 0.5)]
    check(shown == list(size), f"{screen}: a client area of {shown} device pixels, the "
                               f"desktop's {list(size)}")
    shots = []
    for hide in (False, True):
        b.js(HIDE_TEXTS, screen, hide)
        b.rendered()
        shots.append(b.driver.get_screenshot_as_png())
    b.js(HIDE_TEXTS, screen, False)
    left, top = round(device[0]), round(device[1])
    return ink.ink_between(*shots, [left, top, left + size[0], top + size[1]])


def ink_problems(engine, screen, name, found, ratio):
    """What is wrong with one control's ink at the device pixel ratio, as [(check, text)]."""
    if isinstance(found, str):
        return [("differing", found)]
    squeezed = engine == "webkit" and not name.startswith("Text")
    fractional = ratio != int(ratio)
    problems = []
    for axis in ("across", "down"):
        room = INK_SHIFT_SQUEEZED if squeezed and axis == "across" else INK_SHIFT
        if fractional and axis == "down":
            room = INK_DOWN_FRACTIONAL / ratio
        if abs(found[axis]) > room:
            problems.append((axis, f"lies {found[axis]:+.2f} px {axis} from the desktop's"))
    # A squeezed line's ink reaches as far across as its glyphs' move, and half a pixel more.
    rooms = [INK_SHIFT_SQUEEZED + 0.25 if squeezed else INK_EDGE, INK_EDGE] * 2
    if fractional:
        rooms = [room + 1 / ratio for room in rooms]
    if any(abs(e) > room for e, room in zip(found["edges"], rooms)):
        problems.append(("edges", "has its edges (left, top, right, bottom) " +
                         ", ".join(f"{e:+.1f}" for e in found["edges"]) + " px from the desktop's"))
    differing = INK_DIFFERING_FRACTIONAL if fractional else INK_DIFFERING[engine]
    if not problems and found["differing"] > differing:
        problems.append(("differing", f"differs in {found['differing']:.2f} of the desktop's ink"))
    return problems


def known_ink(engine, screen, name, check_name):
    kind = "box" if name.startswith("Text") else "caption"
    for where in (f"{screen} {name}", kind):
        if (engine, where, check_name) in KNOWN_INK:
            return engine, where, check_name
    return None


def test_screen_ink(ctx):
    """Each screen's labels, boxes and buttons at its opening state, in windows of the common
    sizes at ratios 1, 1.25, 1.5 and 2 (the fractional ones where the engine takes them): the ink
    of every text, in a screenshot, lies where the desktop's windows draw it at that ratio
    (tools/screen_ink), control by control, within the tolerances above."""
    url = ctx.serve()
    failures, seen, worst = [], set(), {}
    for ratio in INK_RATIOS:
        if ratio != int(ratio) and ctx.lacks("fractional_ratio"):
            continue
        b = ctx.browser(ratio=ratio, language="es-ES")
        for width, height in INK_WINDOWS:
            b.fit_window(width, height)
            b.open(url)
            for screen, route in INK_ROUTE:
                for at in range(0, len(route or ()), 2):
                    b.click(route[at], route[at + 1])
                    b.wait_screen(route[at + 2] if at + 2 < len(route) else screen)
                desktop = ink.desktop_ink(ctx.ink / f"{screen}-{ratio:g}x.png")
                page = screen_ink(b, screen, desktop.shape[::-1])
                where = f"{width} x {height} at ratio {ratio}: {screen}"
                for name, box in ctx.fixture["places"][screen].items():
                    if not name.startswith(("Label", "Text", "Command")):
                        continue
                    found = ink.compare(page, desktop, box, ratio)
                    if isinstance(found, dict):
                        for key in ("across", "down", "differing"):
                            worst[ratio, key] = max(worst.get((ratio, key), 0), abs(found[key]))
                    for check_name, text in ink_problems(ctx.engine, screen, name, found, ratio) \
                            if found else []:
                        known = known_ink(ctx.engine, screen, name, check_name)
                        if known:
                            seen.add(known)
                            ctx.note(f"known: {KNOWN_INK[known]}")
                        else:
                            failures.append(f"{where} {name}: the ink {text}")
        ctx.done(b)
    for ratio in sorted({r for r, _ in worst}):
        print(f"at ratio {ratio}: the largest shift across {worst[ratio, 'across']:.2f} px, down "
              f"{worst[ratio, 'down']:.2f} px; the most differing ink "
              f"{worst[ratio, 'differing']:.2f}")
    for entry, reason in KNOWN_INK.items():
        if entry[0] == ctx.engine and entry not in seen:
            failures.append(f"KNOWN_INK lists {entry} ({reason}), which no longer shows")
    check(not failures, "\n".join(failures))


def test_caption_fit(ctx):
    """On every screen every label's and button's caption has its ink inside its box, nothing
    clipped, and each button's caption takes as many lines as on the desktop."""
    b = ctx.browser()
    b.open(ctx.serve())
    misfits = misfit_captions(b, "Form1")
    b.click("Form1", "Command2")
    b.wait_screen("Form7")
    misfits += misfit_captions(b, "Form7")
    for screen, button in MENU_BUTTON.items():
        b.click("Form7", button)
        b.wait_screen(screen)
        misfits += misfit_captions(b, screen)
        b.click(screen, "Command2")
        b.wait_screen("Form7")
    check(not misfits, "captions that do not fit their box:\n  " + "\n  ".join(misfits))


# Shows each caption of a screen (labels, buttons, the title bar's) as a copy of itself that
# nothing clips, in its place, the caption itself hidden; returns the copies' boxes in CSS pixels
# from the screen's corner, with their names. Each copy comes right after its caption, so that
# what lies over the caption lies over the copy; a copy of the title bar's caption stands out of
# the bar's flow, moved onto the caption's place.
UNCLIPPED_CAPTIONS = """
    var screen = document.getElementById(arguments[0]), corner = screen.getBoundingClientRect();
    var shown = [];
    screen.querySelectorAll('.label, .button, .titlebar .caption').forEach(function (el) {
        if (!el.textContent.trim()) return;
        var copy = el.cloneNode(true);
        copy.removeAttribute('id');
        copy.classList.add('ink-copy');
        copy.style.setProperty('overflow', 'visible', 'important');
        copy.querySelectorAll('*').forEach(function (e) {
            e.style.setProperty('overflow', 'visible', 'important');
        });
        if (el.classList.contains('caption')) {
            copy.style.position = 'absolute';
            copy.style.left = copy.style.top = '0px';
        }
        el.after(copy);
        var at = el.getBoundingClientRect(), now = copy.getBoundingClientRect();
        if (el.classList.contains('caption')) {
            copy.style.left = (at.left - now.left) + 'px';
            copy.style.top = (at.top - now.top) + 'px';
            now = copy.getBoundingClientRect();
        }
        el.style.visibility = 'hidden';
        shown.push([el.getAttribute('data-name') || 'caption', el.textContent,
                    [at.left - corner.left, at.top - corner.top, at.width, at.height],
                    [now.left - at.left, now.top - at.top, now.width - at.width,
                     now.height - at.height]]);
    });
    return shown;"""
TAKE_BACK_COPIES = """
    var screen = document.getElementById(arguments[0]);
    screen.querySelectorAll('.ink-copy').forEach(function (copy) { copy.remove(); });
    screen.querySelectorAll('.label, .button, .titlebar .caption').forEach(function (el) {
        el.style.visibility = '';
    });"""
# Pixels of ink as shown and as drawn unclipped differ by far more than this in a channel; a
# repaint of the same text differs by less (WebKit's antialiasing may come out a level apart).
INK_LEVELS = 24
# How far past its box a caption's ink is looked for, CSS pixels.
INK_REACH = 8


def cut_ink(b, screen, ratio):
    """Each caption of the screen as shown against the same caption drawn where nothing clips
    it: the captions whose shown ink lacks pixels of the unclipped one, with how many."""
    b.rendered()
    section = b.driver.find_element(By.ID, screen)
    shown = section.screenshot_as_png
    copies = b.js(UNCLIPPED_CAPTIONS, screen)
    b.rendered()
    unclipped = section.screenshot_as_png
    b.js(TAKE_BACK_COPIES, screen)
    width, height, a = png_pixels(shown)
    check((width, height) == png_pixels(unclipped)[:2], "the screenshots' sizes differ")
    c = png_pixels(unclipped)[2]
    cut = []
    for name, text, (left, top, w, h), moved in copies:
        check(all(abs(v) < 0.01 for v in moved), f"{screen} {name}: the unclipped copy stands "
                                                  f"{moved} from the caption")
        x0, y0 = max(0, int((left - INK_REACH) * ratio)), max(0, int((top - INK_REACH) * ratio))
        x1 = min(width, int((left + w + INK_REACH) * ratio) + 1)
        y1 = min(height, int((top + h + INK_REACH) * ratio) + 1)
        lost = 0
        for y in range(y0, y1):
            for x in range(x0, x1):
                i = 4 * (y * width + x)
                if max(abs(a[i + k] - c[i + k]) for k in range(3)) > INK_LEVELS:
                    lost += 1
        if lost:
            cut.append(f"{screen} {name} {text!r}: {lost} pixels of its ink not shown")
    return cut


def test_caption_ink(ctx):
    """Every caption of every screen (labels, buttons, title bars) shows all of its ink: the
    screen as shown against the same screen with each caption drawn where no box clips it, at
    pixel ratios 1 and 2; accents over capitals, descenders and the title's bold oblique
    included. Each simulation's controls keep the desktop's places and sizes."""
    for ratio in (1, 2):
        b = ctx.browser(ratio=ratio)
        b.open(ctx.serve())
        cut = cut_ink(b, "Form1", ratio)
        b.click("Form1", "Command2")
        b.wait_screen("Form7")
        cut += cut_ink(b, "Form7", ratio)
        for screen, button in MENU_BUTTON.items():
            b.click("Form7", button)
            b.wait_screen(screen)
            cut += cut_ink(b, screen, ratio)
            check_places(ctx, b, screen)
            b.click(screen, "Command2")
            b.wait_screen("Form7")
        check(not cut, f"at ratio {ratio}, ink cut by its box:\n  " + "\n  ".join(cut))
        ctx.done(b)
