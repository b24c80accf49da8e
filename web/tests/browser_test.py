#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web page in three browser engines: Chromium, Firefox and WebKit (see browsers.py).

    browser_test.py --engine ENGINE --site DIR --single FILE --texts native_texts.json
                    --trapping-site DIR TEST

Each TEST (see TESTS below) is a plain function of the test's context, the same in every engine.
It starts its own server on a free port and fresh browser profiles, and fails on any console
error, failed request or content policy violation as well as on its own checks. The expected
texts come from the desktop build (tools/screen_texts); see native_texts.json. The trapping site
is the page built with a module whose buttons trap.

A test that cannot apply to an engine says why and exits with SKIP (77), which CTest shows as
skipped. A test listed in KNOWN_FAILING for its engine passes when it fails, with the failure and
the entry's reason printed, and fails when it passes: the entry goes once the page is fixed.
"""

import argparse
import base64
import csv
import decimal
import gzip
import io
import json
import math
import pathlib
import re
import shutil
import sys
import tempfile
import time
import traceback

from PIL import Image
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from browsers import (ENGINE_CRASHED, ENGINES, KEYS, KEYS_RELEASED, MENU_BUTTON,  # noqa: E402
                      Server, Skip, VirtualDisplay, check)
# The tests of new builds seal their sites with the builder's own worker.
from common import WEB_SOURCE, Failure, make_site  # noqa: E402
import ink  # noqa: E402

TICK_S = 0.1
# Keys that make a screen at rest a set-up that moves: the plane tilted, the masses unequal.
MOVABLE = {"Form2": [["HScroll1", "PageDown"]] * 6, "Form3": [],
           "Form6": [["HScroll1", "PageDown"]]}
# Everything the page loads, gzip'd, stays under this many bytes.
SIZE_LIMIT = 300 * 1024
SKIP = 77

# (engine, test) -> why it fails today. Such a failure passes with a notice; a pass fails.
KNOWN_FAILING = {}
# The accessibility check's rules that the page breaks today, and why; any other rule broken is a
# failure that KNOWN_FAILING does not cover.
AXE_KNOWN = {}
for engine in ENGINES:
    if AXE_KNOWN:
        KNOWN_FAILING[(engine, "axe")] = "axe-core finds " + "; ".join(
            f"{rule} ({why})" for rule, why in AXE_KNOWN.items())


class Unexpected(Failure):
    """A failure that no KNOWN_FAILING entry covers, in a test that has one."""


class Context:
    def __init__(self, args):
        self.engine = args.engine
        self.site = args.site
        self.single = args.single
        self.fixture = json.loads(args.texts.read_text(encoding="utf-8"))
        self.trapping_site = args.trapping_site
        self.axe = args.axe
        self.ink = args.ink
        self.server = None
        self.browsers = []
        self.errors = []
        self.copies = []
        self.notes = []
        self.before_scripts = ""

    def probe(self):
        """What the server writes into the page before its own scripts."""
        return ENGINES[self.engine].probe() + self.before_scripts

    def serve(self, folder=None, rule=None, headers=None):
        """Serves the folder (the site by default) on a server of its own, which replaces the
        test's last one; its address."""
        if self.server:
            self.errors += self.server.failures
            self.server.stop()
        self.server = Server(folder or self.site, self.probe, rule, headers)
        return self.server.url

    def file_url(self, b, path):
        """The address that opens a page from its file, with the probe."""
        return b.file_url(path, self.probe())

    def site_copy(self, within=""):
        """A copy of the site, in the folder `within` of a temporary root, removed at the end:
        the copy and the root."""
        root = pathlib.Path(tempfile.mkdtemp(prefix="movarel-site-"))
        self.copies.append(root)
        shutil.copytree(self.site, root / within, dirs_exist_ok=True)
        return root / within, root

    def browser(self, before_scripts=None, **options):
        """A new browser of the test's engine; `before_scripts` run in every page the test's
        server serves, before the page's own."""
        if before_scripts:
            self.before_scripts += before_scripts
        browser = ENGINES[self.engine](**options)
        self.browsers.append(browser)
        return browser

    def done(self, browser):
        """Ends a browser the test no longer needs, keeping what it reported."""
        self.browsers.remove(browser)
        browser.quit()
        self.errors += browser.errors

    def needs(self, feature):
        """Skips the test where the engine lacks what it needs."""
        reason = ENGINES[self.engine].lacks.get(feature)
        if reason:
            raise Skip(reason)

    def lacks(self, feature):
        """Whether the engine lacks what a part of the test needs: then that part is left out,
        and the note says why."""
        reason = ENGINES[self.engine].lacks.get(feature)
        if reason:
            self.note(reason)
        return bool(reason)

    def note(self, text):
        """Says once why a part of the test does not apply to this engine."""
        if text not in self.notes:
            self.notes.append(text)
            print(f"NOTE ({self.engine}): {text}")

    def close(self):
        for browser in list(self.browsers):
            self.done(browser)
        errors = self.errors
        if self.server:
            errors += self.server.failures
            self.server.stop()
        for root in self.copies:
            shutil.rmtree(root, ignore_errors=True)
        VirtualDisplay.close()
        return errors
def same_texts(actual, expected, where):
    for name, text in expected.items():
        check(actual.get(name) == text,
              f"{where}: {name} shows {actual.get(name)!r}, the desktop {text!r}")


def check_places(ctx, b, screen):
    """The screen's client area is 725 x 533 CSS pixels, every control at the desktop's place."""
    size = b.js("var c = document.querySelector('#' + arguments[0] + ' .client');"
                "return [c.clientWidth, c.clientHeight];", screen)
    check(size == [725, 533], f"{screen}: the client area is {size}")
    for name, place in ctx.fixture["places"][screen].items():
        actual = b.js("var el = arguments[0];"
                      "return [el.offsetLeft, el.offsetTop, el.offsetWidth, el.offsetHeight];",
                      b.element(screen, name))
        check(actual == place, f"{screen} {name} is at {actual}, on the desktop at {place}")


def check_title_bar(b, screen, caption):
    """The tab is titled with the screen's caption, as a window is; the caption is the page's one
    heading; the close box is named by what it shows and by its word."""
    heading, title, close = b.js("""
        var s = document.getElementById(arguments[0]);
        var shown = Array.prototype.filter.call(document.querySelectorAll('h1'),
            function (h) { return h.getClientRects().length > 0; });
        var close = s.querySelector('.titlebar .close');
        return [shown.map(function (h) { return h.textContent; }), document.title,
                [close.textContent, close.getAttribute('aria-label'), close.title]];""",
                                 screen)
    check(heading == [caption], f"{screen}: the page's headings are {heading}")
    check(title == caption, f"{screen}: the tab is titled {title!r}")
    check(close == ["\u00d7 Cerrar", None, ""], f"{screen}: the close box says {close}")


def test_navigation(ctx):
    """Every screen and back, each in its place, the addressable elements, the title bar, the end
    of the program and a restart."""
    b = ctx.browser()
    b.open(ctx.serve())
    check_places(ctx, b, "Form1")
    check_title_bar(b, "Form1", "Movarel.")
    check(b.js("return document.getElementById('Form1').getAttribute('aria-label')") ==
          "Movarel.", "Form1 is labelled with its caption")
    check("gpl-3.0" in b.js("return document.querySelector('link[rel=license]').href"),
          "the page names its licence, the GNU GPL 3.0")
    b.click("Form1", "Command2")
    b.wait_screen("Form7")
    check_places(ctx, b, "Form7")
    for screen, facts in ctx.fixture["screens"].items():
        b.click("Form7", MENU_BUTTON[screen])
        b.wait_screen(screen)
        check_places(ctx, b, screen)
        check(b.js("return document.getElementById(arguments[0]).getAttribute('aria-label')",
                   screen) == facts["caption"], f"{screen} is labelled with its caption")
        check_title_bar(b, screen, facts["caption"])
        for name, bar in facts["bars"].items():
            attributes = b.js("""
                var el = arguments[0];
                return ['role', 'aria-valuemin', 'aria-valuemax', 'aria-valuenow',
                        'aria-label'].map(function (a) { return el.getAttribute(a); });""",
                              b.element(screen, name))
            check(attributes == ["scrollbar", str(bar["min"]), str(bar["max"]),
                                 str(bar["value"]), bar["name"]],
                  f"{screen} {name} carries {attributes}")
        live = b.js("return arguments[0].querySelector('[aria-live]').getAttribute('aria-live')",
                    b.element(screen, "Picture1"))
        check(live == "polite", f"{screen}'s picture description is a polite live region")
        b.click(screen, "Command2")
        b.wait_screen("Form7")
    b.click("Form7", "Command4")
    b.wait_screen("Form1")
    b.click("Form1", "Command1")
    b.wait("return !document.getElementById('ended').hidden && "
           "!document.querySelector('section.screen:not([hidden])')", what="the end notice")
    notice = b.js("return document.getElementById('ended').textContent")
    check("El programa ha terminado." in notice, "the page says the program has ended")
    check(b.driver.title == "Movarel", f"the tab after the end: {b.driver.title!r}")
    b.driver.find_element(By.ID, "restart").click()
    b.wait_screen("Form1")
    # Closing a simulation's window ends the program too.
    b.open_screen("Form6")
    b.driver.find_element(By.CSS_SELECTOR, "#Form6 .titlebar .close").click()
    b.wait("return !document.getElementById('ended').hidden", what="the end after closing")


def run_cases(ctx, b, url, locale, cases):
    for case in cases:
        b.open(url)
        b.open_screen(case["screen"])
        b.press(case["screen"], case["keys"])
        same_texts(b.texts(case["screen"]), case["texts"][locale],
                   f"{case['screen']} after {len(case['keys'])} keys ({locale})")


def test_texts(ctx):
    """Each screen's texts after bar changes equal the desktop's, the desktop's point locale."""
    b = ctx.browser(language="en-US")
    run_cases(ctx, b, ctx.serve(), "C", [c for c in ctx.fixture["cases"] if not c["run"]])


def test_comma_locale(ctx):
    """A reader in Spanish (Spain) gets comma decimals, as the desktop in that locale."""
    b = ctx.browser(language="es-ES")
    url = ctx.serve()
    b.open(url)
    check(b.js("return navigator.language") == "es-ES", "the browser reads Spanish (Spain)")
    run_cases(ctx, b, url, "es", [c for c in ctx.fixture["cases"] if not c["run"]][:4])


def open_run_case(ctx):
    """A new browser on the fixture's case with a run, its bars set: the browser and the case."""
    case = next(c for c in ctx.fixture["cases"] if c["run"])
    b = ctx.browser()
    b.open(ctx.serve())
    b.open_screen(case["screen"])
    b.press(case["screen"], case["keys"])
    return b, case


# Makes every tick take `arguments[0]` ms of the page's time more, busy, as on a slow machine.
SLOW_TICK = """
    // The export replaces itself at its first call; call it once on no control, then wrap it.
    Module._movarel_tick(-1);
    var tick = Module._movarel_tick, slow = arguments[0];
    Module._movarel_tick = function (id) {
        var until = performance.now() + slow;
        while (performance.now() < until) {}
        return tick(id);
    };"""


def timed_run(ctx, slow_ms=0):
    """A run to its end, each tick `slow_ms` longer: its ticks come every 100 ms from the run's
    start, and its time and distance are the desktop's. The browser and the case."""
    b, case = open_run_case(ctx)
    screen = case["screen"]
    if slow_ms:
        b.js(SLOW_TICK, slow_ms)
    b.js("""
        var s = document.getElementById(arguments[0]);
        var start = s.querySelector('[data-name="Command1"]');
        var stop = s.querySelector('[data-name="Command3"]');
        window.runTimes = {};
        start.addEventListener('click', function () { runTimes.click = performance.now(); }, true);
        // The pixels each repaint of a tick sends; a tick runs outside any input event.
        window.painted = [];
        var put = CanvasRenderingContext2D.prototype.putImageData;
        CanvasRenderingContext2D.prototype.putImageData = function (data) {
            if (!window.event) painted.push(data.width * data.height);
            return put.apply(this, arguments);
        };
        new MutationObserver(function () {
            if (stop.disabled && runTimes.click && !runTimes.end) runTimes.end = performance.now();
        }).observe(stop, { attributes: true });""", screen)
    b.click(screen, "Command1")
    expected_s = case["ticks"] * TICK_S
    times = b.wait("return window.runTimes.end ? window.runTimes : null", timeout=expected_s + 5,
                   what="the end of the run")
    elapsed = (times["end"] - times["click"]) / 1000
    ratio = elapsed / expected_s
    print(f"run: {case['ticks']} ticks of {slow_ms} ms more, {elapsed:.3f} s from the click to "
          f"the end, ratio {ratio:.4f}")
    check(abs(ratio - 1) <= 0.02, f"the run took {elapsed:.3f} s, not {expected_s} s within 2 %")
    same_texts(b.texts(screen), case["texts"]["C"], f"{screen} after its run")
    return b, case


def test_run(ctx):
    """A run to its end: its ticks come every 100 ms and its time and distance are the desktop's;
    each tick repaints only what it drew."""
    b, case = timed_run(ctx)
    screen = case["screen"]
    # Each tick repaints the rectangles it drew in, never the whole picture.
    painted = b.js("return window.painted")
    whole = b.js("var c = document.querySelector('#' + arguments[0] + ' canvas');"
                 "return c.width * c.height;", screen)
    check(len(painted) >= case["ticks"], f"{len(painted)} repaints in {case['ticks']} ticks")
    check(max(painted) < whole / 2,
          f"a repaint of {max(painted)} pixels, the picture has {whole}")
    print(f"run: {len(painted)} repaints, {sum(painted) / len(painted):.0f} pixels each on "
          f"average, {100 * sum(painted) / len(painted) / whole:.1f} % of the picture")


def test_slow_tick(ctx):
    """The same run with every tick 20 ms long: the schedule keeps to the run's start, so the run
    still takes its ticks times 100 ms within 2 % (from each tick's end, it would take 20 % more)."""
    timed_run(ctx, slow_ms=20)


TICK_PROBE = """
    // The export replaces itself at its first call; call it once on no control, then wrap it.
    Module._movarel_tick(-1);
    window.ticks = [];
    var tick = Module._movarel_tick;
    Module._movarel_tick = function (id) { ticks.push(performance.now()); return tick(id); };"""


def test_hidden_tab(ctx):
    """A page frozen in the middle of a run, as a hidden tab is: one late tick when it comes
    back and then the 100 ms spacing again, no burst of catch-up ticks; the run still ends with
    the desktop's time and distance."""
    ctx.needs("freeze")
    b, case = open_run_case(ctx)
    screen = case["screen"]
    b.js(TICK_PROBE)
    b.click(screen, "Command1")
    time.sleep(1)
    b.freeze(True)
    time.sleep(2)
    b.freeze(False)
    b.wait("return arguments[0].disabled", b.element(screen, "Command3"), timeout=15,
           what="the end of the run")
    ticks = b.js("return window.ticks")
    gaps = [later - earlier for earlier, later in zip(ticks, ticks[1:])]
    frozen = max(range(len(gaps)), key=lambda i: gaps[i])
    check(gaps[frozen] > 1500, f"the page was frozen: longest gap {gaps[frozen]:.0f} ms")
    after = gaps[frozen + 1:]
    # No burst of catch-up ticks. Ticks keep to the run's schedule, so one that comes late by a
    # few milliseconds on a busy machine is followed by one as much sooner; a burst would come
    # within a few milliseconds.
    check(after and min(after) >= 50,
          f"ticks after the page came back: {[round(g) for g in after[:5]]} ms apart")
    check(len(ticks) == case["ticks"], f"{len(ticks)} ticks, the desktop {case['ticks']}")
    same_texts(b.texts(screen), case["texts"]["C"], f"{screen} after a frozen run")


def history(b, screen, bars):
    """Changes, runs to the end, runs stopped half-way and more changes on one screen."""
    names = list(bars)
    b.press(screen, [[names[0], "PageDown"]] * 4 + [[names[-1], "ArrowRight"]] * 3)
    b.click(screen, "Command1")
    time.sleep(0.8)
    if b.element(screen, "Command3").is_enabled():
        b.click(screen, "Command3")
    b.press(screen, [[names[0], "PageUp"], [names[-1], "PageDown"]])
    b.click(screen, "Command1")
    b.wait("return arguments[0].disabled", b.element(screen, "Command3"), timeout=30,
           what="the end of a run")
    b.press(screen, [[names[0], "End"], [names[-1], "ArrowLeft"]])
    b.click(screen, "Command1")
    time.sleep(0.5)
    if b.element(screen, "Command3").is_enabled():
        b.click(screen, "Command3")


def final_keys(facts):
    """The keys that bring every bar to a setting away from where it starts."""
    keys = []
    for name, bar in facts["bars"].items():
        keys += [[name, "Home"]] + [[name, "PageDown"]] * 3 + [[name, "ArrowRight"]]
    return keys


def differing(width, a, b):
    """How many pixels two RGBA images of one width differ in, and from where to where."""
    differ = [i // 4 for i in range(0, min(len(a), len(b)), 4) if a[i:i + 4] != b[i:i + 4]]
    xs, ys = [i % width for i in differ], [i // width for i in differ]
    return len(differ), (f"from ({min(xs, default=0)}, {min(ys, default=0)}) to "
                         f"({max(xs, default=0)}, {max(ys, default=0)})")


def check_same_picture(picture, fresh, what):
    """Two pictures of the same size have the same pixels; else how many differ, and where."""
    if picture[2] == fresh[2]:
        return
    count, where = differing(picture[0], base64.b64decode(picture[2]),
                             base64.b64decode(fresh[2]))
    raise Failure(f"{what} differs from a fresh page's in {count} pixels, {where}")


def picture_after_history(ctx, ratio, screens):
    url = ctx.serve()
    for screen in screens:
        facts = ctx.fixture["screens"][screen]
        b = ctx.browser(ratio=ratio)
        b.open(url)
        b.open_screen(screen)
        history(b, screen, facts["bars"])
        b.press(screen, final_keys(facts))
        after = b.picture(screen)
        fresh = ctx.browser(ratio=ratio)
        fresh.open(url)
        fresh.open_screen(screen)
        fresh.press(screen, final_keys(facts))
        clean = fresh.picture(screen)
        css = b.js("var c = document.querySelector('#' + arguments[0] + ' canvas');"
                   "return [c.clientWidth, c.clientHeight];", screen)
        check(after[:2] == [math.ceil(css[0] * ratio), math.ceil(css[1] * ratio)],
              f"{screen}: the canvas has {after[:2]} device pixels for {css} CSS pixels")
        check_same_picture(after, clean, f"{screen} at ratio {ratio}: the picture after a "
                                         "history of changes, runs and stops")
        non_background = base64.b64decode(clean[2])
        check(any(non_background[i:i + 3] != b"\x00\xff\xff"
                  for i in range(0, len(non_background), 4)), f"{screen}: the picture is drawn")
        ctx.done(b)
        ctx.done(fresh)


def test_picture_ratio1(ctx):
    """The picture after changes, runs and stops equals a fresh one, at a pixel ratio of 1."""
    picture_after_history(ctx, 1, list(ctx.fixture["screens"]))


def test_picture_ratio2(ctx):
    """The same at a pixel ratio of 2, the backing store twice the CSS size. Only Chromium goes
    through every screen's history: the other engines take the inclined plane's, to keep the
    time of three engines within bounds (their ratio-1 run has every screen)."""
    screens = list(ctx.fixture["screens"])
    picture_after_history(ctx, 2, screens if ctx.engine == "chromium" else screens[:1])


# What Tab has focused: its name and, in a box, whether its whole text is selected.
FOCUSED = """
    var el = document.activeElement;
    var whole = el.tagName !== 'INPUT' ||
                (el.selectionStart === 0 && el.selectionEnd === el.value.length);
    return [el.getAttribute('data-name'), whole];"""


def view_as(b, width, height, ratio, shown=True):
    """The page's viewport in CSS pixels and its device pixel ratio, as a zoom (both change) or
    a move to a monitor of another density (the ratio alone) gives them; once the page shown has
    taken the new ratio for its pictures."""
    b.cdp("Emulation.setDeviceMetricsOverride",
          {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": False})
    if not shown:
        return
    # The screen, 725 x 559 CSS pixels with its title bar, fits with a device pixel to spare on
    # each side.
    b.wait("var room = document.documentElement, spare = 2 / arguments[0];"
           "return Math.abs(devicePixelRatio - arguments[0]) < 1e-9 && "
           "Math.abs(Module.page.pixelRatio() - arguments[0] * Math.min(1, "
           "(room.clientWidth - spare) / 725, (room.clientHeight - spare) / 559)) < 1e-9", ratio,
           what=f"the page at {width} x {height}, ratio {ratio}")


# Zooms a teacher may make after a screen has been shown, of a 1000 x 800 window: to 150 % and
# 200 %, the screen scaled to fit the smaller viewport. Each is the viewport in CSS pixels and
# the device pixel ratio. (Headless Chromium's emulation of a monitor of another density, the
# ratio alone changing, tells the page's media queries nothing.)
VIEWS = [(667, 533, 1.5), (500, 400, 2)]


def test_picture_zoomed(ctx):
    """After a history of changes, runs and stops, each zoom or move to another monitor draws the
    picture again at the new resolution: its backing store and every pixel equal a fresh page's
    at that view after the same changes."""
    if ctx.engine != "chromium":
        # Only Chromium's device emulation moves a page to a monitor of another density; the
        # zoom test covers every engine's own zoom.
        raise Skip("no driver call sets the device pixel ratio alone")
    url = ctx.serve()
    for screen, facts in ctx.fixture["screens"].items():
        b = ctx.browser()
        b.open(url)
        b.open_screen(screen)
        history(b, screen, facts["bars"])
        b.press(screen, final_keys(facts))
        for width, height, ratio in VIEWS:
            view_as(b, width, height, ratio)
            after = b.picture(screen)
            fresh = ctx.browser()
            view_as(fresh, width, height, ratio, shown=False)
            fresh.open(url)
            fresh.open_screen(screen)
            fresh.press(screen, final_keys(facts))
            clean = fresh.picture(screen)
            shown = b.js("return Module.page.pixelRatio()")
            interior = [side - 4 for side in ctx.fixture["places"][screen]["Picture1"][2:]]
            check(after[:2] == clean[:2] == [math.ceil(side * shown) for side in interior],
                  f"{screen} at {width} x {height}, ratio {ratio}: a canvas of {after[:2]}, a "
                  f"fresh page's {clean[:2]}, for {shown:.4f} device pixels a CSS pixel")
            check(after[2] == clean[2], f"{screen} at {width} x {height}, ratio {ratio}: the "
                                        "picture differs from a fresh page's")


# The windows the screen test takes, CSS pixels: the most common ones, each with an odd number
# of pixels beside and below the 725 x 559 screen, which then lies on a half pixel, and one that
# scales the screen down; and the device pixel ratios, monitors' and zooms'.
SHOWN_WINDOWS = [(1280, 720), (1366, 768), (1920, 1080), (700, 540)]
SHOWN_RATIOS = [1, 1.25, 1.5, 2]

# Where a canvas lies, in CSS pixels of the viewport: the canvas, and what shows of it: a
# picture's ring within the ring's 1 CSS pixel border (an engine may draw a border narrower, a
# whole number of device pixels), or else the canvas within the viewport; the device pixel
# ratio; the canvas's width, height and pixels, base64.
SHOWN_CANVAS = """
    var canvas = document.querySelector(arguments[0]), c = canvas.getBoundingClientRect();
    var shows = [Math.max(c.left, 0), Math.max(c.top, 0), Math.min(c.right, innerWidth),
                 Math.min(c.bottom, innerHeight)];
    if (canvas.parentNode.classList.contains('ring')) {
        var r = canvas.parentNode.getBoundingClientRect();
        var border = r.width / canvas.parentNode.offsetWidth;
        shows = [r.left + border, r.top + border, r.right - border, r.bottom - border];
    }
    var data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    var text = '';
    for (var i = 0; i < data.length; i += 32768)
        text += String.fromCharCode.apply(null, data.subarray(i, i + 32768));
    return [[c.left, c.top, c.right, c.bottom], shows, devicePixelRatio,
            [canvas.width, canvas.height, btoa(text)]];"""


def check_shown_canvas(b, selector, where):
    """The canvas as the window shows it, in a screenshot, is its backing store pixel for pixel:
    every device pixel of it that is seen whole."""
    b.rendered()
    shot = b.driver.get_screenshot_as_png()
    canvas, shows, ratio, (columns, rows, store) = b.js(SHOWN_CANVAS, selector)
    width, height, pixels = png_pixels(shot)
    viewport = b.js("return [visualViewport.width, visualViewport.height]")
    # Firefox's takes the viewport's size rounded to CSS pixels first.
    check(abs(width - viewport[0] * ratio) <= ratio and abs(height - viewport[1] * ratio) <= ratio,
          f"{where}: a screenshot of {width} x {height} pixels of a {viewport[0]} x "
          f"{viewport[1]} viewport at ratio {ratio}")
    store = base64.b64decode(store)
    # The canvas's corner in device pixels, as an engine rounds a box's edge (a half up); the
    # pixels compared are those that show wholly, which the canvas covers.
    left, top = (math.floor(v * ratio + 0.5) for v in canvas[:2])
    inside = [math.ceil(shows[0] * ratio - 1e-3), math.ceil(shows[1] * ratio - 1e-3),
              min(width, math.floor(shows[2] * ratio + 1e-3)),
              min(height, math.floor(shows[3] * ratio + 1e-3))]
    x0, y0, x1, y1 = inside
    check(left <= x0 and top <= y0 and left + columns >= x1 and top + rows >= y1,
          f"{where}: the canvas of {columns} x {rows} device pixels at ({left}, {top}) leaves "
          f"some of what shows of it, from {inside[:2]} to {inside[2:]}, uncovered (the canvas "
          f"at {[round(v * ratio, 3) for v in canvas]})")
    count, first = 0, None
    for y in range(y0, y1):
        seen = pixels[(y * width + x0) * 4:(y * width + x1) * 4]
        drawn = store[((y - top) * columns + x0 - left) * 4:((y - top) * columns + x1 - left) * 4]
        if seen != drawn:
            wrong = [x for x in range(x1 - x0) if seen[x * 4:x * 4 + 3] != drawn[x * 4:x * 4 + 3]]
            count += len(wrong)
            if wrong and not first:
                x = wrong[0]
                first = (f"({x0 + x - left}, {y - top}) of the canvas, shown "
                         f"#{seen[x * 4:x * 4 + 3].hex()} for #{drawn[x * 4:x * 4 + 3].hex()}")
    check(count == 0, f"{where}: {count} of the {(x1 - x0) * (y1 - y0)} pixels shown differ "
                      f"from the canvas's, the first at {first} (the canvas at device pixel "
                      f"({left}, {top}) of the window, ratio {ratio})")
    check(any(store[i:i + 3] != b"\x00\xff\xff" for i in range(0, len(store), 4 * 97)),
          f"{where}: the canvas holds no picture")


# The lesson's graph panel and its canvas.
GRAPH_CANVAS_PANEL = "document.querySelector('#frame [role=\"dialog\"]')"
GRAPH_CANVAS = '#frame [role="dialog"] canvas'


def check_shown_picture(b, screen, where):
    """The screen's picture as the window shows it is its canvas's backing store."""
    check_shown_canvas(b, f'#{screen} [data-name="Picture1"] canvas', where)


def reopen(b, shown, screen):
    """Regresar from the screen shown, and `screen` opened from the menu."""
    b.click(shown, "Command2")
    b.wait_screen("Form7")
    b.click("Form7", MENU_BUTTON[screen])
    b.wait_screen(screen)


def run_a_while(b, screen):
    """Starts a run, and stops it once a tick has moved it."""
    b.press(screen, MOVABLE[screen])
    stop = b.element(screen, "Command3")
    b.click(screen, "Command1")
    b.wait("return !arguments[0].disabled", stop, what=f"{screen}'s run to go")
    going = b.texts(screen)
    deadline = time.monotonic() + 10
    while b.texts(screen) == going:
        check(time.monotonic() < deadline, f"{screen}: no tick moved the run")
        b.rendered()
    stop.click()
    b.wait("return arguments[0].disabled && !arguments[1].disabled", stop,
           b.element(screen, "Command1"), what=f"{screen}'s run to stop")


def test_screen_picture(ctx):
    """Each simulation screen's picture as the window shows it (a screenshot) is its canvas's
    own backing store pixel for pixel, in the common windows and at each device pixel ratio:
    on its first showing, opened again after Regresar, after a run (and the run's graph, in the
    lesson's panel) and opened again after it; then, in each other window, the browser resized
    with a screen shown and every screen opened again. One browser for each ratio, which the
    engines take only at their start."""
    url = ctx.serve()
    screens = list(MENU_BUTTON)
    for ratio in SHOWN_RATIOS:
        if ratio != int(ratio) and ctx.lacks("fractional_ratio"):
            continue
        b = ctx.browser(ratio=ratio)
        b.fit_window(*SHOWN_WINDOWS[0])
        b.open(url)
        shown = None
        for n, (width, height) in enumerate(SHOWN_WINDOWS):
            if n:
                b.fit_window(width, height)
            where = "in a {} x {} viewport, ratio {}".format(*b.viewport(), ratio)
            if n:
                check_shown_picture(b, shown, f"{shown} with the window resized {where}")
                for screen in screens:
                    reopen(b, shown, screen)
                    shown = screen
                    check_shown_picture(b, screen, f"{screen} opened again {where}")
                continue
            for screen in screens:
                if shown:
                    reopen(b, shown, screen)
                else:
                    b.open_screen(screen)
                shown = screen
                check_shown_picture(b, screen, f"{screen} on its first showing {where}")
                reopen(b, screen, screen)
                check_shown_picture(b, screen, f"{screen} opened again {where}")
                run_a_while(b, screen)
                check_shown_picture(b, screen, f"{screen} after a run {where}")
                if screen == screens[0]:
                    choose(b, screen, 5)
                    check_shown_canvas(b, GRAPH_CANVAS, f"the run's graph {where}")
                    b.js(f"{GRAPH_CANVAS_PANEL}.querySelector('.close').click()")
                reopen(b, screen, screen)
                check_shown_picture(b, screen, f"{screen} opened again after a run {where}")
        ctx.done(b)


def test_keyboard(ctx):
    """Tab order (a box reached by Tab has its text selected, as on the desktop), the bars' keys,
    Space on buttons, Enter ignored."""
    url = ctx.serve()
    b = ctx.browser()
    b.open(url)
    for screen, facts in ctx.fixture["screens"].items():
        b.open_screen(screen)
        check(b.js("return document.activeElement.id") == screen,
              f"{screen} holds the focus itself when it opens")
        order = facts["tabOrder"]
        seen = []
        for _ in range(len(order) + 1):
            ActionChains(b.driver).send_keys(Keys.TAB).perform()
            name, whole = b.js(FOCUSED)
            check(whole, f"{screen}: Tab into {name} leaves part of its text unselected")
            seen.append(name)
        check(seen == order + order[:1], f"{screen}: Tab goes {seen}, the desktop {order}")
        ActionChains(b.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(
            Keys.SHIFT).perform()
        check(b.js("return document.activeElement.getAttribute('data-name')") == order[-1],
              f"{screen}: Shift+Tab goes back round")

        name, bar = next(iter(facts["bars"].items()))
        el = b.element(screen, name)
        value = lambda: int(el.get_attribute("aria-valuenow"))
        start = bar["value"]
        for key, expected in [("Home", bar["min"]), ("ArrowRight", bar["min"] + bar["small"]),
                              ("PageDown", bar["min"] + bar["small"] + bar["large"]),
                              ("ArrowLeft", bar["min"] + bar["large"]), ("PageUp", bar["min"]),
                              ("End", bar["max"]), ("ArrowRight", bar["max"]),
                              ("ArrowUp", bar["max"])]:
            b.js("arguments[0].focus()", el)
            ActionChains(b.driver).send_keys(Keys.ARROW_UP if key == "ArrowUp" else KEYS[key]
                                             ).perform()
            check(value() == expected, f"{screen} {name}: {key} gives {value()}, not {expected}")
        b.press(screen, [[name, "Home"]] + [[name, "ArrowRight"]] * (start - bar["min"]))

        # Enter does not press a button; Space does, and starts a run that Space stops.
        start_button = b.element(screen, "Command1")
        b.js("arguments[0].focus()", start_button)
        ActionChains(b.driver).send_keys(Keys.ENTER).perform()
        check(not b.element(screen, "Command3").is_enabled(), f"{screen}: Enter pressed a button")
        if MOVABLE[screen]:
            b.press(screen, MOVABLE[screen])
            b.js("arguments[0].focus()", start_button)
        ActionChains(b.driver).send_keys(Keys.SPACE).perform()
        b.wait("return !arguments[0].disabled", b.element(screen, "Command3"),
               what=f"{screen}: Space to start the run")
        stop = b.element(screen, "Command3")
        b.js("arguments[0].focus()", stop)
        ActionChains(b.driver).send_keys(Keys.SPACE).perform()
        check(not stop.is_enabled() and start_button.is_enabled(), f"{screen}: Space stops")
        # The stop button, disabled by its own press, hands the focus on in reading order.
        check(b.js("return document.activeElement.getAttribute('data-name')") == "Command2",
              f"{screen}: the focus passes on from the disabled button")
        b.click(screen, "Command2")
        b.wait_screen("Form7")
        b.click("Form7", "Command4")
        b.wait_screen("Form1")


def test_mouse(ctx):
    """Arrows step small, the track steps large, a drag changes the value once, on release; the
    wheel steps small."""
    b = ctx.browser()
    b.open(ctx.serve())
    b.open_screen("Form2")
    bar = b.element("Form2", "HScroll2")
    text = b.element("Form2", "Text2")
    value = lambda: int(bar.get_attribute("aria-valuenow"))
    right = bar.find_element(By.CSS_SELECTOR, ".right")
    ActionChains(b.driver).click(right).perform()
    check(value() == 10, f"the right arrow steps by the small change: {value()}")
    track = bar.find_element(By.CSS_SELECTOR, ".track")
    width = track.size["width"]
    ActionChains(b.driver).move_to_element_with_offset(track, width // 2 - 2, 0).click().perform()
    check(value() == 60, f"the track steps by the large change: {value()}")
    thumb = bar.find_element(By.CSS_SELECTOR, ".thumb")
    ActionChains(b.driver).click_and_hold(thumb).move_by_offset(15, 0).perform()
    check(value() == 60 and text.get_attribute("value") == "0.06",
          "nothing changes while the thumb is dragged")
    ActionChains(b.driver).release().perform()
    dropped = value()
    check(dropped > 60, f"the value changes on release: {dropped}")
    check(text.get_attribute("value") == b.js(
        "return String(arguments[0] / 1000)", dropped), "the text follows the dropped value")
    ActionChains(b.driver).scroll_from_origin(ScrollOrigin.from_element(bar), 0, 100).perform()
    b.wait("return Number(arguments[0].getAttribute('aria-valuenow')) === arguments[1]",
           bar, dropped + 10, what="one wheel notch down to step right by the small change")

def bar_at(b, screen, name, value, large):
    """Brings a bar from its minimum to `value` by keys: Home, Page Down, then the right arrow."""
    b.press(screen, [[name, "Home"]] + [[name, "PageDown"]] * (value // large) +
            [[name, "ArrowRight"]] * (value % large))


def value_of(bar):
    return int(bar.get_attribute("aria-valuenow"))


def thumb_of(b, bar):
    """The thumb's left edge and length as the page shows them, CSS pixels from the bar's left."""
    return b.js("var t = arguments[0].querySelector('.thumb');"
                "return [t.offsetLeft, t.offsetWidth];", bar)


# Drags of the angle bar's thumb (0 to 90, large change 5, 81 x 25 pixels: a 26 pixel thumb
# travelling 27 pixels): the value it starts at, the drag in CSS pixels, the value it gives. The
# same cases as the core's own (canvas/tests/scroll_bar_test.cpp).
THUMB_DRAGS = [(0, 1, 3), (0, 2, 7), (0, 3, 10), (0, 4, 13), (0, 5, 17), (0, 6, 20), (0, 20, 67),
               (45, -1, 42), (45, -2, 38), (45, -5, 28)]


def test_thumb_drags(ctx):
    """A thumb dragged a few pixels stands where the pointer has it while dragged and gives the
    nearest value when let go, as the core's rules have it."""
    b = ctx.browser()
    b.open(ctx.serve())
    b.open_screen("Form2")
    bar = b.element("Form2", "HScroll1")
    thumb = bar.find_element(By.CSS_SELECTOR, ".thumb")
    for start, distance, expected in THUMB_DRAGS:
        bar_at(b, "Form2", "HScroll1", start, 5)
        left, _ = thumb_of(b, bar)
        ActionChains(b.driver).click_and_hold(thumb).move_by_offset(distance, 0).perform()
        dragged, _ = thumb_of(b, bar)
        check(dragged == left + distance and value_of(bar) == start,
              f"dragging {distance} pixels from {start}: the thumb at {dragged}, not "
              f"{left + distance}, the value {value_of(bar)}")
        ActionChains(b.driver).release().perform()
        check(value_of(bar) == expected,
              f"a drag of {distance} pixels from {start} gives {value_of(bar)}, not {expected}")


# What a held bar does, in the page's time: each move of the pointer while held (off the bar or
# on it), each new value, and the release.
HELD_PROBE = """
    var bar = arguments[0];
    window.barLog = [];
    var box = function (e) {
        var r = bar.getBoundingClientRect();
        return e.clientY >= r.top && e.clientY < r.bottom ? 'on' : 'off';
    };
    bar.addEventListener('pointermove', function (e) { barLog.push([box(e), 0]); });
    bar.addEventListener('pointerup', function () { barLog.push(['up', 0]); });
    var last = bar.getAttribute('aria-valuenow');
    new MutationObserver(function () {
        var now = bar.getAttribute('aria-valuenow');
        if (now !== last) barLog.push(['value', Number(now)]);
        last = now;
    }).observe(bar, { attributes: true, attributeFilter: ['aria-valuenow'] });"""


def test_held_bar(ctx):
    """A held arrow or track repeats only while the pointer is over it: it stops when the pointer
    leaves, and resumes when it comes back; a held track stops once the thumb is under the
    pointer, and a released one stops at once."""
    b = ctx.browser()
    b.open(ctx.serve())
    b.open_screen("Form2")
    bar = b.element("Form2", "HScroll1")
    width = bar.size["width"]
    # Held 0.8 s, 0.8 s with the pointer 40 pixels below the bar, 1.2 s back on it, then let go.
    for part, offset in (("the right arrow", width - 4), ("the track", width - 20)):
        bar_at(b, "Form2", "HScroll1", 0, 5)
        b.js(HELD_PROBE, bar)
        chain = ActionChains(b.driver).move_to_element_with_offset(bar, offset - width // 2, 0)
        chain.click_and_hold().pause(0.8).move_by_offset(0, 40).pause(0.8)
        chain.move_by_offset(0, -40).pause(1.2).release().pause(0.5).perform()
        log = b.js("return barLog")
        moves = [i for i, (what, _) in enumerate(log) if what in ("on", "off")]
        away = next(i for i in moves if log[i][0] == "off")
        back = next(i for i in moves if i > away and log[i][0] == "on")
        up = next(i for i, (what, _) in enumerate(log) if what == "up")
        steps = lambda first, last: [v for what, v in log[first:last] if what == "value"]
        check(len(steps(0, away)) > 2, f"{part} held: {steps(0, away)}")
        check(not steps(away, back), f"{part} steps with the pointer off it: {steps(away, back)}")
        check(steps(back, up), f"{part} does not resume with the pointer back")
        check(not steps(up, len(log)), f"{part} steps after its release: {steps(up, len(log))}")
        if part == "the track":
            # Stopped under the pointer, before the end.
            left, length = thumb_of(b, bar)
            check(value_of(bar) < 90 and left <= offset < left + length,
                  f"the held track stopped at {value_of(bar)}, the thumb at {left} to "
                  f"{left + length}, the pointer at {offset}")


# Wheel events as engines send them, (deltaY, deltaMode, deltaX) with deltaMode pixels 0, lines
# 1, pages 2, and the small steps each series makes in all: a real wheel's notch, one event of any
# size (WebKitGTK's 86 pixels, Firefox's three lines), is one step; a touchpad's finer pixels add
# up to a hundred, what is left waiting for the next; a sideways turn counts when there is no other.
WHEEL_TURNS = [
    ([(86, 0, 0)], 1), ([(-86, 0, 0)], -1), ([(100, 0, 0)], 1), ([(53.333333333333336, 0, 0)], 1),
    ([(120, 0, 0)], 1), ([(250, 0, 0)], 1), ([(86, 0, 0)] * 3, 3), ([(32, 0, 0)], 1),
    ([(3, 1, 0)], 1), ([(-3, 1, 0)], -1), ([(1, 1, 0)], 1), ([(1, 1, 0), (2, 1, 0)], 2),
    ([(6, 1, 0)], 1), ([(0.75, 1, 0)] * 4, 1), ([(1, 2, 0)], 1), ([(-1, 2, 0)], -1),
    ([(10, 0, 0)] * 10, 1), ([(-4, 0, 0)] * 25, -1), ([(10, 0, 0)] * 9, 0), ([(86, 0, 0)], 1),
    ([(0, 0, 86)], 1), ([(0, 1, -3)], -1)]


def test_wheel(ctx):
    """One notch of the wheel is one small step in each of the units of a wheel event, whatever
    its size; finer turns add up to notches; and a notch through the engine's own input, in its
    own units and size, is one small step."""
    b = ctx.browser()
    b.open(ctx.serve())
    b.open_screen("Form2")
    bar = b.element("Form2", "HScroll1")
    for turns, steps in WHEEL_TURNS:
        bar_at(b, "Form2", "HScroll1", 45, 5)
        b.js("""
            var bar = arguments[0];
            arguments[1].forEach(function (turn) {
                bar.dispatchEvent(new WheelEvent('wheel', {
                    deltaY: turn[0], deltaMode: turn[1], deltaX: turn[2], bubbles: true,
                    cancelable: true }));
            });""", bar, turns)
        check(value_of(bar) == 45 + steps, f"the wheel turns {turns} step to {value_of(bar)}, "
                                           f"not {45 + steps}")
    bar_at(b, "Form2", "HScroll1", 45, 5)
    b.js("window.movarelWheels = []; arguments[0].addEventListener('wheel', function (e) {"
         "  window.movarelWheels.push([e.deltaMode, e.deltaY]); });", bar)
    b.wheel_notch(bar)
    b.wait("return window.movarelWheels.length > 0", what="the wheel's notch to reach the bar")
    b.wait("return Number(arguments[0].getAttribute('aria-valuenow')) === 46", bar,
           what=f"one notch of the engine's own wheel, "
                f"{b.js('return window.movarelWheels')} as [deltaMode, deltaY], to step once")
    if b.engine == "firefox":
        # Firefox gives a page that reads a delta before deltaMode its lines as pixels; the
        # listener after the page's sees what the page read.
        check(b.js("return window.movarelWheels[0][0]") == 1,
              f"Firefox's notch reached the page as {b.js('return window.movarelWheels')}, not "
              f"in lines")
    # A key pressed after the notch steps from 46: the notch made no second step on its way.
    b.press("Form2", [["HScroll1", "ArrowRight"]])
    b.wait("return Number(arguments[0].getAttribute('aria-valuenow')) === 47", bar,
           what="the key after the notch to step from where the notch left the bar")
    # Over a hundred steps in a few seconds: an engine that refuses so many address changes
    # (WebKit) takes the last one a little later.
    b.wait("return location.hash.indexOf('#plano-inclinado?angulo=47&') === 0", timeout=30,
           what="the address to name the bar's last value")


IDLE_PROBE = """
    // Counts the page's own calls: those with a frame of a script the page loaded. A driver's
    // script runs without one (WebKit's sets a timeout of its own around each of them).
    window.wakeUps = 0;
    ['setTimeout', 'setInterval', 'requestAnimationFrame'].forEach(function (name) {
        var original = window[name];
        window[name] = function movarelProbe() {
            var frames = String(new Error().stack).split('\\n').filter(function (line) {
                return line.indexOf('movarelProbe') < 0 && /(https?|file|blob):/.test(line);
            });
            if (frames.length) window.wakeUps += 1;
            return original.apply(window, arguments);
        };
    });"""


def test_idle(ctx):
    """No timer and no animation frame while no run goes, on any screen: at rest, after a bar's
    arrow is clicked, after a run is stopped and after a run has ended."""
    b = ctx.browser(before_scripts=IDLE_PROBE)
    b.open(ctx.serve())

    def quiet(where):
        time.sleep(0.3)
        before = b.js("return window.wakeUps")
        time.sleep(1.5)
        after = b.js("return window.wakeUps")
        check(after == before, f"{where}: {after - before} timers or frames while idle")

    for screen in ["Form1", "Form7", "Form2", "Form3", "Form6"]:
        if screen == "Form7":
            b.click("Form1", "Command2")
        elif screen != "Form1":
            b.click("Form7", MENU_BUTTON[screen])
        b.wait_screen(screen)
        quiet(screen)
        if screen not in MENU_BUTTON:
            continue
        bar = next(iter(ctx.fixture["screens"][screen]["bars"]))
        ActionChains(b.driver).click(
            b.element(screen, bar).find_element(By.CSS_SELECTOR, ".right")).perform()
        quiet(f"{screen} after an arrow")
        b.press(screen, MOVABLE[screen])
        b.click(screen, "Command1")
        time.sleep(0.3)
        b.click(screen, "Command3")
        quiet(f"{screen} after a stop")
        b.click(screen, "Command2")
        b.wait_screen("Form7")
    b.click("Form7", "Command1")
    b.wait_screen("Form2")
    b.press("Form2", [["HScroll1", "End"]])
    b.click("Form2", "Command1")
    b.wait("return arguments[0].disabled", b.element("Form2", "Command3"), timeout=15,
           what="the end of a run")
    quiet("Form2 after a run to its end")


def test_offline(ctx):
    """After one visit the page opens with the server stopped, from the service worker."""
    b = ctx.browser()
    url = ctx.serve()
    b.open(url)
    b.wait("return navigator.serviceWorker.controller !== null", timeout=15,
           what="the service worker to take control of the page")
    try:
        errors = b.installability_errors()
        check(not errors, f"Chromium would not install the page: {errors}")
    except Skip as reason:
        ctx.note(f"the installability check does not apply: {reason}")
    b.driver.set_script_timeout(15)
    manifest = b.driver.execute_async_script("""
        var done = arguments[0];
        fetch(document.querySelector('link[rel=manifest]').href)
            .then(function (r) { return r.json(); }).then(done);""")
    check(manifest["name"] == "Movarel" and manifest["display"] == "standalone" and
          manifest["lang"] == "es" and
          {i["sizes"] for i in manifest["icons"]} >= {"192x192", "512x512"},
          f"the manifest: {manifest}")
    ctx.server.stop()
    b.open(url)
    b.open_screen("Form3")
    pixels = base64.b64decode(b.picture("Form3")[2])
    check(pixels[:3] == b"\x00\xff\xff", "the picture is drawn offline")


SETTLE_WORKER = """
    // Asks for an update of the page's worker unless told not to, and waits until no worker is
    // installing or waiting and one is active: the caches of the site's origin, then.
    var update = arguments[0], done = arguments[arguments.length - 1];
    navigator.serviceWorker.getRegistration().then(function (registration) {
        if (!registration) return done(null);
        var asked = update ? registration.update().catch(function () {}) : Promise.resolve();
        return asked.then(function () {
            var calm = 0;
            (function look() {
                var active = registration.active;
                var settled = !registration.installing && !registration.waiting && active &&
                              active.state === 'activated';
                calm = settled ? calm + 1 : 0;
                if (calm < 3) return setTimeout(look, 100);
                caches.keys().then(function (keys) { done(keys.sort()); });
            })();
        });
    });"""


def settle_worker(b, update=True):
    """The cache names once the page's worker has taken any new build there is."""
    return b.js_async(SETTLE_WORKER, update, timeout=30)


def wait_worker(b, update=True):
    b.wait("return navigator.serviceWorker.controller !== null", timeout=15,
           what="the service worker to take control of the page")
    return settle_worker(b, update)


def cache_of(folder, url):
    """The cache name of the build in folder, served at url."""
    version = (folder / "sw.js").read_text(encoding="utf-8").split("const VERSION = '")[1][:16]
    return f"movarel {url} {version}"


def new_version(folder, mark):
    """Makes the site in folder a new build, as the next upload would be: the page marked,
    one more (custom) section in the module, and the worker listing them. The module's bytes."""
    page = (folder / "index.html").read_text(encoding="utf-8")
    (folder / "index.html").write_text(
        page.replace('<html lang="es">', f'<html lang="es" data-build="{mark}">'),
        encoding="utf-8")
    name, payload = b"movarel-test", mark.encode("utf-8")
    section = bytes([len(name)]) + name + payload
    check(len(section) < 128, "the test section's size fits one byte")
    module = (folder / "movarel.wasm").read_bytes() + bytes([0, len(section)]) + section
    (folder / "movarel.wasm").write_bytes(module)
    make_site.write_worker(folder, (WEB_SOURCE / "sw.js").read_text(encoding="utf-8"))
    return module


def build_of(b):
    """The mark of the build the page shows (new_version), or "" for the first build. The tab's
    title is the shown screen's caption, so the mark is on the page's root element."""
    return b.js("return document.documentElement.getAttribute('data-build') || ''")


def test_new_build(ctx):
    """A new build replaces the old one: its service worker installs under a new cache name,
    removes the old cache, and the next visit shows the new page."""
    copy, _ = ctx.site_copy()
    b = ctx.browser()
    url = ctx.serve(copy)
    b.open(url)
    old_cache = wait_worker(b)
    check(old_cache == [cache_of(copy, url)], f"the caches after the first visit: {old_cache}")
    new_version(copy, "nueva")
    b.open(url)
    keys = settle_worker(b)
    check(keys == [cache_of(copy, url)] and keys != old_cache,
          f"the caches after a new build: {keys}, before {old_cache}")
    b.open(url)
    check(build_of(b) == "nueva", f"the page after a new build: {build_of(b)!r}")


def test_cold_load(ctx):
    """A first visit asks the server for each file once, the worker's install included, and the
    worker keeps each file once, the page under index.html alone."""
    b = ctx.browser()
    url = ctx.serve()
    b.open(url)
    keys = wait_worker(b, update=False)
    time.sleep(0.5)
    asked = ["index.html" if path == "/" else path.lstrip("/") for path in ctx.server.requests]
    files = sorted(str(p.relative_to(ctx.site)) for p in ctx.site.rglob("*") if p.is_file())
    # The tab's icon is the browser's own request, made on its own terms: Firefox ESR 140 asks
    # for it twice as the page loads. Every file the page and its worker ask for goes once.
    tab_icon = re.findall(r'<link rel="icon"[^>]* href="([^"]+)"',
                          (ctx.site / "index.html").read_text(encoding="utf-8"))
    twice = sorted({path for path in asked
                    if asked.count(path) > (2 if path in tab_icon else 1)})
    check(not twice or ctx.lacks("http_cache"), f"asked for more than once: {twice} in {asked}")
    check(set(asked) <= set(files), f"asked for what the site does not have: {asked}")
    kept = b.js_async("""
        var done = arguments[arguments.length - 1];
        caches.open(arguments[0]).then(function (cache) { return cache.keys(); })
            .then(function (requests) { done(requests.map(function (r) { return r.url; })); });""",
                      keys[0])
    check(sorted(kept) == [url + name for name in files if name != "sw.js"],
          f"the worker keeps {sorted(kept)}")


def upload_half(ctx):
    """A visit during the upload of a new build: the module on the server half copied. The site's
    folder, its address, the old build's cache and the new module's bytes."""
    copy, _ = ctx.site_copy()
    b = ctx.browser()
    url = ctx.serve(copy)
    b.open(url)
    old = wait_worker(b)
    module = new_version(copy, "nueva")
    (copy / "movarel.wasm").write_bytes(module[:len(module) // 2])
    b.open(url)
    keys = settle_worker(b)
    check(keys == old, f"the caches after a visit during an upload: {keys}, before {old}")
    b.open(url)
    check(build_of(b) == "", f"the page during an upload: {build_of(b)!r}")
    b.open_screen("Form2")
    return b, copy, url, module


def test_partial_upload(ctx):
    """A visit while a new build is half uploaded keeps the old build, which goes on working."""
    upload_half(ctx)


def test_upload_after_partial(ctx):
    """Once the upload is complete, the next visits take the new build."""
    b, copy, url, module = upload_half(ctx)
    (copy / "movarel.wasm").write_bytes(module)
    b.open(url)
    keys = settle_worker(b)
    check(keys == [cache_of(copy, url)], f"the caches after the upload: {keys}")
    b.open(url)
    check(build_of(b) == "nueva", f"the page after the upload: {build_of(b)!r}")
    b.open_screen("Form6")


def test_two_copies(ctx):
    """Two copies of the page in two folders of one site keep their own offline copies, also when
    one of them gets a new build."""
    first, root = ctx.site_copy("a")
    shutil.copytree(first, root / "b")
    second = root / "b"
    url = ctx.serve(root)
    b = ctx.browser()
    b.open(url + "a/")
    wait_worker(b)
    b.open(url + "b/")
    wait_worker(b)
    new_version(second, "nueva")
    b.open(url + "b/")
    keys = settle_worker(b)
    expected = sorted([cache_of(first, url + "a/"), cache_of(second, url + "b/")])
    check(keys == expected, f"the caches of two copies: {keys}, not {expected}")
    ctx.server.stop()
    b.open(url + "a/")
    check(build_of(b) == "", f"the first copy offline: {build_of(b)!r}")
    b.open(url + "b/")
    check(build_of(b) == "nueva", f"the second copy offline: {build_of(b)!r}")


def redirected_site(ctx, rule, first, headers=None):
    """The page on a server whose rule redirects one of the index's two addresses to the other:
    it opens at both, a second time and offline."""
    b = ctx.browser()
    url = ctx.serve(rule=rule, headers=headers)
    b.open(url + first)
    wait_worker(b)
    for address in ("", "index.html", ""):
        b.open(url + address)
    ctx.server.stop()
    for address in ("", "index.html"):
        b.open(url + address)


def test_redirect_to_folder(ctx):
    """A server that sends index.html to the folder's address; nothing kept in the browser's HTTP
    cache, so that the worker takes the page through the redirect."""
    redirected_site(ctx, lambda path: (301, {"Location": "./"}, b"")
                    if path == "/index.html" else None, "index.html",
                    headers={"Cache-Control": "no-store"})


def test_redirect_to_index(ctx):
    """A server that sends the folder's address to index.html."""
    redirected_site(ctx, lambda path: (302, {"Location": "/index.html"}, b"")
                    if path == "/" else None, "")


def test_removed_site(ctx):
    """A site removed from its server keeps opening from the worker's copy for its visitors."""
    gone = {"removed": False}
    b = ctx.browser()
    url = ctx.serve(rule=lambda path: (404, {}, b"") if gone["removed"] else None)
    b.open(url)
    wait_worker(b)
    gone["removed"] = True
    b.open(url)
    b.open_screen("Form3")
    settle_worker(b)
    b.open(url)


def test_no_worker(ctx):
    """Without its worker (sw.js missing, or sent as a web page) the page works on and says once in
    the console that it is not kept for offline use."""
    # How sw.js is answered, and the browser's own word on it.
    for answer, reported in [
            ((404, {}, b""), "A bad HTTP response code (404) was received when fetching"),
            ((200, {"Content-Type": "text/html"}, b"<p>sw.js</p>"), "unsupported MIME type")]:
        b = ctx.browser()
        url = ctx.serve(rule=lambda path, answer=answer: answer if path == "/sw.js" else None)
        b.open(url)
        b.open_screen("Form2")

        def said():
            b.collect()
            return [e for e in b.console if "Movarel no se guarda" in e["message"]]
        waited = 0
        while not said() and waited < 100:
            time.sleep(0.1)
            waited += 1
        time.sleep(0.5)
        check(len(said()) == 1 and said()[0]["level"] == "WARNING",
              f"sw.js answered {answer[0]}: the console said {said()}")
        errors = b.collect()
        b.errors = [e for e in errors if "sw.js" not in e and reported not in e]
        ctx.server.stop()


# The desktop's longest text in a box, which the page takes too (canvas/controls.h).
MAX_TEXT = 32767


# What a student might leave on a box: typed, pasted or dropped.
LONG_TEXT = 2_000_000


BY_INPUT_EVENTS = """
    // Puts text into the box as the editing a script does would, past the length the browser
    // keeps to, with an input event each time: the chunks of a long typing, or all at once.
    var el = arguments[0], total = arguments[1], chunk = arguments[2], kind = arguments[3];
    var piece = 'ñ'.repeat(chunk);
    for (var given = 0; given < total; given += chunk) {
        el.value += piece;
        el.dispatchEvent(new InputEvent('input', { inputType: kind, data: piece }));
    }
    return el.value.length;"""


def empty_box(b, box):
    b.js("arguments[0].select(); document.execCommand('delete');", box)
    check(b.js("return arguments[0].value", box) == "", "the box is emptied by the user")


def fill_box(ctx, b, box, where):
    """2 million characters typed, pasted and dropped into the box; after each it holds the
    desktop's longest text."""
    def holds(how):
        length = b.js("return arguments[0].value.length", box)
        check(length == MAX_TEXT, f"{where} after {how}: {length} characters")

    box.click()
    box.send_keys("x" * 200)
    check(b.js("return arguments[0].value.length", box) >= 200, f"{where}: typing shows")
    b.js(BY_INPUT_EVENTS, box, LONG_TEXT, 2000, "insertText")
    holds("typing")
    empty_box(b, box)
    b.js("arguments[0].focus();"
         "document.execCommand('insertText', false, 'p'.repeat(arguments[1]));", box, LONG_TEXT)
    holds("pasting")
    empty_box(b, box)
    b.js(BY_INPUT_EVENTS, box, LONG_TEXT, LONG_TEXT, "insertFromPaste")
    holds("pasting past the browser's limit")
    empty_box(b, box)
    x, y = b.js("var r = arguments[0].getBoundingClientRect();"
                "return [r.left + r.width / 2, r.top + r.height / 2];", box)
    try:
        b.drop_text(x, y, "d" * LONG_TEXT)
        holds("dropping")
    except Skip as reason:
        # The drop's input events below still reach the page as a drop's.
        ctx.note(f"no text dropped from another program: {reason}")
    b.js(BY_INPUT_EVENTS, box, LONG_TEXT, LONG_TEXT, "insertFromDrop")
    holds("dropping past the browser's limit")


def test_long_text(ctx):
    """2 million characters typed, pasted and dropped into every text box of every screen leave
    the program working: the boxes hold the desktop's longest text, a run then ends with the
    desktop's texts, and the module has the memory it had."""
    b = ctx.browser()
    b.open(ctx.serve())
    memory = b.js("return Module.HEAPU8.length")
    for screen in ctx.fixture["screens"]:
        b.open_screen(screen)
        boxes = b.driver.find_elements(By.CSS_SELECTOR, f"#{screen} input")
        check(boxes, f"{screen} has text boxes")
        for box in boxes:
            fill_box(ctx, b, box, f"{screen} {box.get_attribute('data-name')}")
        b.click(screen, "Command2")
        b.wait_screen("Form7")
        b.click("Form7", "Command4")
        b.wait_screen("Form1")
    case = next(c for c in ctx.fixture["cases"] if c["run"])
    screen = case["screen"]
    b.open_screen(screen)
    # Every bar changes once and back, which writes its box afresh; the run writes the others.
    wiggle = [[name, key] for name in ctx.fixture["screens"][screen]["bars"]
              for key in ("ArrowRight", "ArrowLeft")]
    b.press(screen, wiggle + case["keys"])
    b.click(screen, "Command1")
    b.wait("return arguments[0].disabled", b.element(screen, "Command3"),
           timeout=case["ticks"] * TICK_S + 10, what="the end of the run")
    same_texts(b.texts(screen), case["texts"]["C"], f"{screen} after long texts and a run")
    # Each box the program wrote after it was typed into shows its text from the start again.
    scrolled = b.js("""
        return Array.prototype.filter.call(
            document.querySelectorAll('#' + arguments[0] + ' input'),
            function (box) { return box.scrollLeft !== 0; }).map(
            function (box) { return box.getAttribute('data-name'); });""", screen)
    check(not scrolled, f"{screen}: {scrolled} still scrolled from the start of their text")
    check(b.js("return Module.HEAPU8.length") == memory,
          f"the module's memory grew from {memory} to {b.js('return Module.HEAPU8.length')}")


def test_over_limit(ctx):
    """Texts over the limit handed straight to the module's edit (one unit too long, two million
    characters, a length past its memory) are refused without harm, on every control."""
    b, case = open_run_case(ctx)
    refused = b.js("""
        function edit(bytes, length) {
            var at = Module._malloc(bytes.length + 1);
            Module.HEAPU8.set(bytes, at);
            Module.HEAPU8[at + bytes.length] = 0;
            for (var id = -1; id < 200; id++) Module._movarel_edit(id, at, length);
            Module._free(at);
        }
        var encoder = new TextEncoder();
        var over = encoder.encode('x'.repeat(arguments[0] + 1));
        edit(over, over.length);
        var long = encoder.encode('é'.repeat(arguments[1]));
        edit(long, long.length);
        edit(encoder.encode('x'), 0x7fffffff);
        return true;""", MAX_TEXT, LONG_TEXT)
    check(refused, "the edits returned")
    screen = case["screen"]
    b.click(screen, "Command1")
    b.wait("return arguments[0].disabled", b.element(screen, "Command3"),
           timeout=case["ticks"] * TICK_S + 10, what="the end of the run")
    same_texts(b.texts(screen), case["texts"]["C"], f"{screen} after edits over the limit")


def failure_shown(b, where):
    b.wait("return !document.getElementById('ended').hidden", timeout=15,
           what=f"the failure notice {where}")
    shown = b.js("""
        var visible = function (id) { return !document.getElementById(id).hidden; };
        return [visible('failed'), visible('finished'),
                document.querySelectorAll('section.screen:not([hidden])').length,
                document.activeElement.id, document.getElementById('ended').textContent];""")
    check(shown[:4] == [True, False, 0, "restart"], f"{where}: the page shows {shown}")
    check("Algo ha fallado" in shown[4] and "Empezar de nuevo" in shown[4],
          f"{where}: the notice says {shown[4]!r}")


def test_trap(ctx):
    """A module that traps (a build whose buttons trap) stops, and the page says so and offers to
    start again, which loads the page afresh."""
    b = ctx.browser()
    b.open(ctx.serve(ctx.trapping_site))
    b.click("Form1", "Command2")
    failure_shown(b, "after a trap")
    # The notice's console message is gone with the page that "Empezar de nuevo" replaces.
    errors = b.collect()
    b.js("window.movarelBeforeRestart = true;")
    b.driver.find_element(By.ID, "restart").click()
    b.wait_screen("Form1")
    check(b.js("return window.movarelBeforeRestart === undefined"),
          "Empezar de nuevo started the trapped module again instead of loading the page afresh")
    errors = b.collect()
    trapped = [e for e in errors if "Movarel se ha detenido" in e]
    # The engines name the trap "unreachable" (Chromium, Firefox) or "Unreachable code" (WebKit).
    check(len(trapped) == 1 and "unreachable" in trapped[0].lower(),
          f"the console said {errors}")
    b.errors = [e for e in errors if e not in trapped]


# Holds the program's start for the test: the runtime's call that would start the page is kept
# as window.movarelStart.
HELD_START = """
    var Module = {};
    Object.defineProperty(Module, 'onRuntimeInitialized', {
        set: function (start) { window.movarelStart = start; },
        get: function () { return function () {}; }
    });"""
EARLY_TITLE = "document.querySelector('#frame > .prerendered')"


def differing_screenshots(first, second):
    """How many pixels two screenshots (PNG) differ in, and from where to where."""
    if first == second:
        return 0, ""
    w1, h1, a = png_pixels(first)
    w2, h2, b = png_pixels(second)
    check((w1, h1) == (w2, h2), f"screenshots of {w1} x {h1} and {w2} x {h2} pixels")
    return differing(w1, a, b)


def test_early_title(ctx):
    """The title screen comes with the page: before the module is in, it is painted as the
    program's own will be, out of the reach of the pointer, the keyboard and screen readers;
    the program's own takes its place at its start, pixel for pixel."""
    b = ctx.browser(before_scripts=HELD_START)
    b.driver.get(ctx.serve())
    b.wait("return typeof window.movarelStart === 'function' && document.fonts.status === "
           "'loaded'", what="the runtime, held before the program's start")
    check(b.js(f"return {EARLY_TITLE}.inert") is True, "the early title is not inert")
    b.rendered()
    early = b.driver.get_screenshot_as_png()
    place = b.js(f"return {EARLY_TITLE}.querySelector('section').getBoundingClientRect().toJSON()")
    b.js("window.movarelStart()")
    b.wait_screen("Form1")
    check(b.js(f"return {EARLY_TITLE}") is None, "the early title stays beside the program's")
    own = b.js("return document.getElementById('Form1').getBoundingClientRect().toJSON()")
    check(place == own, f"the early title at {place}, the program's at {own}")
    b.rendered()
    if ctx.lacks("same_repaint"):
        return
    count, where = differing_screenshots(early, b.driver.get_screenshot_as_png())
    check(count == 0, f"the early title and the program's differ in {count} pixels, {where}")


def test_blocked_module(ctx):
    """A server's content policy that does not let the module compile: the page says that
    something went wrong rather than staying blank."""
    b = ctx.browser()
    url = ctx.serve()
    # The policy lets the test's probe run, and nothing more than the site's own scripts.
    ctx.server.headers["Content-Security-Policy"] = f"script-src 'self' {ctx.server.probe_source()}"
    b.driver.get(url)
    failure_shown(b, "with the module blocked")
    errors = b.collect()
    if ctx.lacks("wasm_violation_report"):
        blocked = any(e.startswith("console:") and "Content Security Policy" in e for e in errors)
    else:
        blocked = any("content policy violated: wasm-eval" in e or
                      "content policy violated: script-src" in e for e in errors)
    check(blocked, f"the policy blocked the module: {errors}")
    # What the console says of the module's abort: its messages, and in Firefox and WebKit
    # the probe's record of the runtime's rejected promise, which Chromium's console shows.
    said = ("console:", "unhandled rejection:", "uncaught ")
    b.errors = [e for e in errors if not e.startswith(said) and "content policy violated" not in e]


# Where a finger goes on the screen shown (a third into its title bar, picture, first label and
# client area), and what must not change: the screen's place, the history, the address, the
# page's scroll.
TOUCH_PLACES = """
    var s = document.querySelector('section.screen:not([hidden])'), out = [];
    var r = s.getBoundingClientRect();
    [s.querySelector('.titlebar'), s.querySelector('[data-name="Picture1"]'),
     s.querySelector('.label'), s.querySelector('.client')].forEach(function (el) {
        if (!el) return;
        var e = el.getBoundingClientRect();
        var left = Math.max(e.left, 0), top = Math.max(e.top, 0);
        var right = Math.min(e.right, innerWidth), bottom = Math.min(e.bottom, innerHeight);
        out.push([left + (right - left) / 3, top + (bottom - top) / 3]);
    });
    return [out, [r.left, r.top], history.length, location.href, scrollX, scrollY];"""


def test_touch(ctx):
    """Swipes with one finger on every screen: sideways beside it, where the browser would go
    back or forward, and in every direction on it in a window smaller than the page, where the
    page would pan; the page neither leaves nor moves."""
    ctx.needs("touch")
    b = ctx.browser(touch=True)
    url = ctx.serve()
    # A page before and one after in the history, for a swipe to go back or forward to.
    b.driver.get("about:blank")
    b.open(url)
    b.driver.get("about:blank#after")
    b.driver.back()
    b.wait_screen("Form1", focused=False)

    def settled():
        """The places once the page has fitted its screen to the new window: an engine may
        raise its resize event frames after the driver has the new size."""
        places = b.js(TOUCH_PLACES)
        for _ in range(20):
            time.sleep(0.25)
            again = b.js(TOUCH_PLACES)
            if again == places:
                return places
            places = again
        raise Failure(f"the page still moves a while after the window's new size: {places[1]}")

    def unmoved(screen, before, how):
        # The address's fragment names the set-up shown (the lesson's link); the page is the same.
        check(b.driver.current_url.split("#")[0] == url,
              f"{screen}: {how} went to {b.driver.current_url}")
        after = b.js(TOUCH_PLACES)
        check(after[1:] == before[1:], f"{screen}: {how} moved the page from {before[1:]} to "
                                       f"{after[1:]}")

    for screen in ["Form1", "Form7"] + list(MENU_BUTTON):
        # The title came back from the history with whatever focus the browser gave it.
        focused = screen != "Form1"
        if screen in MENU_BUTTON:
            b.click("Form7", MENU_BUTTON[screen])
        elif screen == "Form7":
            b.click("Form1", "Command2")
        b.wait_screen(screen, focused)
        b.fit_window(1000, 800)
        before = settled()
        width, middle = b.js(
            "var r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return [innerWidth, (innerWidth - r.width) / 2];", screen)
        check(abs(before[1][0] - middle) <= 1, f"{screen} is centred: its left at {before[1][0]}")
        for x, dx in ((20, 600), (width - 20, -600)):
            b.swipe(x, 400, dx, 0)
            time.sleep(1)
            unmoved(screen, before, f"a swipe by {dx} beside it")
        b.fit_window(600, 500)
        before = settled()
        check(min(before[1]) >= 0, f"{screen}: its top left is in a small window: {before[1]}")
        for x, y in before[0]:
            for dx, dy in ((-250, 0), (250, 0), (0, -200), (0, 200)):
                b.swipe(x, y, dx, dy)
                time.sleep(0.15)
                unmoved(screen, before, f"a swipe by {dx, dy} at {x:.0f}, {y:.0f}")
        b.wait_screen(screen, focused)
        if screen in MENU_BUTTON:
            b.click(screen, "Command2")
            b.wait_screen("Form7")


def test_single_file(ctx):
    """movarel.html opens from file:// with no server and shows the desktop's texts."""
    b = ctx.browser()
    b.open(ctx.file_url(b, ctx.single))
    case = next(c for c in ctx.fixture["cases"] if not c["run"])
    b.open_screen(case["screen"])
    b.press(case["screen"], case["keys"])
    same_texts(b.texts(case["screen"]), case["texts"]["C"], "the single file")
    check(b.js("return document.fonts.check('bold 13px \"DejaVu Sans\"')"),
          "the bundled fonts load from data URLs")


def test_damaged_single_file(ctx):
    """A copy of movarel.html whose module has been damaged says that something went wrong
    rather than staying on its title screen."""
    page = ctx.single.read_text(encoding="utf-8")
    block = '<script type="application/octet-stream" id="movarel-module">'
    check(block in page, "movarel.html carries no module block")
    at = page.index(block) + len(block)
    # The module's first bytes, its magic number among them, no longer those of a module.
    damaged = page[:at] + "A" * 40 + page[at + 40:]
    folder, _ = ctx.site_copy()
    (folder / "movarel.html").write_text(damaged, encoding="utf-8")
    b = ctx.browser()
    b.driver.get(ctx.file_url(b, folder / "movarel.html"))
    failure_shown(b, "with the module damaged")
    errors = b.collect()
    check(any("CompileError" in e or "WebAssembly" in e for e in errors),
          f"the page reported no failed compilation: {errors}")
    said = ("console:", "unhandled rejection:", "uncaught ")
    b.errors = [e for e in errors if not e.startswith(said)]


# Through the menu to every screen and back, by the buttons a teacher presses: (screen, button,
# the screen it shows).
MENU_ROUTE = [("Form1", "Command2", "Form7"), ("Form7", "Command1", "Form2"),
              ("Form2", "Command2", "Form7"), ("Form7", "Command2", "Form3"),
              ("Form3", "Command2", "Form7"), ("Form7", "Command3", "Form6"),
              ("Form6", "Command2", "Form7"), ("Form7", "Command4", "Form1")]


def check_inside_viewport(b, screen):
    """The screen, title bar included, lies wholly inside the viewport, unscrolled."""
    left, top, right, bottom, width, height = b.js("""
        window.scrollTo(0, 0);
        var r = document.getElementById(arguments[0]).getBoundingClientRect();
        var v = window.visualViewport || { width: innerWidth, height: innerHeight };
        return [r.left, r.top, r.right, r.bottom, v.width, v.height];""", screen)
    slack = 0.01
    check(left >= -slack and top >= -slack and right <= width + slack and
          bottom <= height + slack,
          f"{screen} spans ({left:.1f}, {top:.1f}) to ({right:.1f}, {bottom:.1f}), outside the "
          f"{width:.0f} x {height:.0f} viewport")


def small_window(ctx, width, height, touch):
    b = ctx.browser(viewport=(width, height), touch=touch, ratio=2 if touch else None)
    if touch and "touch" in b.lacks:
        ctx.note(b.lacks["touch"])
    b.open(ctx.serve())
    check_inside_viewport(b, "Form1")
    for screen, button, then in MENU_ROUTE:
        b.tap(screen, button)
        b.wait_screen(then)
        check_inside_viewport(b, then)


def test_phone(ctx):
    """A phone, 412 x 915 CSS pixels at a pixel ratio of 2 with touch: every screen shows whole
    and unscrolled, and a tap on every menu button opens its screen."""
    small_window(ctx, 412, 915, touch=True)


def test_small_window(ctx):
    """The same in a 600 x 800 window, with the mouse."""
    small_window(ctx, 600, 800, touch=False)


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


# The zoom a teacher sets before a projector, as a factor.
ZOOM = 1.5


def test_zoom(ctx):
    """After a zoom, each picture equals a fresh page's at that zoom: size and every pixel."""
    url = ctx.serve()
    for screen, facts in ctx.fixture["screens"].items():
        keys = final_keys(facts)
        b = ctx.browser()
        b.open(url)
        b.open_screen(screen)
        b.press(screen, keys)
        level = b.zoom(ZOOM)
        # A redraw may follow the zoom's resize events by a frame or two.
        time.sleep(0.5)
        after = b.picture(screen)
        ctx.done(b)
        fresh = ctx.browser()
        fresh.open(url)
        fresh.zoom(ZOOM)
        fresh.open(url)
        fresh.open_screen(screen)
        fresh.press(screen, keys)
        clean = fresh.picture(screen)
        ratio = fresh.js("return devicePixelRatio")
        check(after[:2] == clean[:2], f"{screen} zoomed to {level:.3g} (device pixel ratio "
                                      f"{ratio:g}): a canvas of {after[:2]} device pixels, a "
                                      f"fresh page's {clean[:2]}")
        check_same_picture(after, clean, f"{screen} zoomed to {level:.3g}: the picture")
        ctx.done(fresh)


# The rules axe-core runs: its default set (WCAG 2 A and AA, and best practices), and one of its
# experimental rules: a control's accessible name holds the text it shows.
AXE_RUN = """
    var done = arguments[arguments.length - 1];
    axe.run(document, { rules: { 'label-content-name-mismatch': { enabled: true } } })
        .then(function (results) {
            done(results.violations.map(function (v) {
                return [v.id, v.help, v.nodes.map(function (n) { return n.target.join(' '); })];
            }));
        }, function (error) { done(String(error)); });"""


def test_axe(ctx):
    """axe-core, injected into the page, finds nothing on any screen nor on the end notice."""
    check(ctx.axe.is_file(), f"no axe-core at {ctx.axe}: scripts/test-web installs it with npm ci "
                             "from web/tests/package-lock.json")
    b = ctx.browser()
    b.open(ctx.serve())
    # A driver's script is not the page's: the content policy does not stop it.
    b.js(ctx.axe.read_text(encoding="utf-8") + "\n;window.axe = axe;")
    found = {}

    def run(where):
        violations = b.js_async(AXE_RUN, timeout=60)
        check(isinstance(violations, list), f"axe-core on {where}: {violations}")
        for rule, help_text, nodes in violations:
            found.setdefault(rule, []).append(f"{where}: {help_text}: {', '.join(nodes)}")

    seen = ["Form1"]
    run("Form1")
    for screen, button, then in MENU_ROUTE:
        b.click(screen, button)
        b.wait_screen(then)
        if then not in seen:
            seen.append(then)
            run(then)
    b.click("Form1", "Command1")
    b.wait("return !document.getElementById('ended').hidden", what="the end notice")
    run("the end notice")
    listed = "\n  ".join(f"{rule}: {place}" for rule, places in sorted(found.items())
                         for place in places)
    unknown = set(found) - set(AXE_KNOWN)
    if unknown:
        raise Unexpected(f"axe-core finds {sorted(unknown)}:\n  {listed}")
    check(not found, f"axe-core finds:\n  {listed}")


def test_value_texts(ctx):
    """After each bar's change every bar carries what the desktop tells screen readers for its
    value (aria-valuetext): the words of the box beside it with their unit, in the locale's
    numbers."""
    b = ctx.browser(language="es-ES")
    url = ctx.serve()
    for case in [c for c in ctx.fixture["cases"] if not c["run"]]:
        screen = case["screen"]
        b.open(url)
        b.open_screen(screen)
        b.press(screen, case["keys"])
        shown = {name: b.element(screen, name).get_attribute("aria-valuetext")
                 for name in case["valueTexts"]["es"]}
        check(shown == case["valueTexts"]["es"],
              f"{screen} after {len(case['keys'])} keys: the bars say {shown}, the desktop "
              f"{case['valueTexts']['es']}")


def test_control_states(ctx):
    """What the program does to a control reaches the student as on the desktop: a bar that the
    run's start disables while it has the focus (the start pressed without taking the focus, as
    a touch or a screen reader may press it) hands the focus on to the next control in the
    desktop's Tab order; a box full to its length takes no more typing wherever the caret is,
    and keeps its last character."""
    b = ctx.browser()
    b.open(ctx.serve())
    for screen, facts in ctx.fixture["screens"].items():
        b.open_screen(screen)
        if MOVABLE[screen]:
            b.press(screen, MOVABLE[screen])
        order = facts["tabOrder"]
        for bar in [name for name in order if name.startswith("HScroll")][:2]:
            after = next(n for n in order[order.index(bar) + 1:] if n.startswith("Text"))
            b.js("arguments[0].focus()", b.element(screen, bar))
            b.js("arguments[0].click()", b.element(screen, "Command1"))
            b.wait("return arguments[0].getAttribute('aria-disabled') === 'true'",
                   b.element(screen, bar), what=f"{screen}: the run to hold {bar}")
            focused = b.js("return document.activeElement.getAttribute('data-name')")
            check(focused == after, f"{screen}: the run's start disabled {bar}, which had the "
                                    f"focus, and the focus went to {focused}, not {after}")
            b.click(screen, "Command3")
            b.wait("return arguments[0].getAttribute('aria-disabled') === 'false'",
                   b.element(screen, bar), what=f"{screen}: the run's stop")

        box = b.element(screen, after)
        full = ("0123456789" * (MAX_TEXT // 10 + 1))[:MAX_TEXT - 1] + "#"
        b.js("var box = arguments[0]; box.focus(); box.select();"
             "document.execCommand('insertText', false, arguments[1]);"
             "box.setSelectionRange(10, 10);", box, full)
        check(b.js("return arguments[0].value", box) == full, f"{screen}: the box is not full")
        released = b.js("return " + KEYS_RELEASED)
        ActionChains(b.driver).send_keys("Z").perform()
        b.wait(f"return {KEYS_RELEASED} > arguments[0]", released, what="the key's release")
        typed = b.js("return arguments[0].value", box)
        check(typed == full, f"{screen}: a key typed into the middle of a full box leaves "
                             f"{len(typed)} characters, {typed[:12]!r}...{typed[-3:]!r}")
        b.click(screen, "Command2")
        b.wait_screen("Form7")
        b.click("Form7", "Command4")
        b.wait_screen("Form1")


def test_size(ctx):
    """Everything the page loads, gzip'd, stays under 300 KB; nothing comes from elsewhere."""
    total = 0
    for path in sorted(ctx.site.rglob("*")):
        if path.is_file():
            size = len(gzip.compress(path.read_bytes(), 9))
            total += size
            print(f"{path.relative_to(ctx.site)}: {path.stat().st_size} bytes, {size} gzip'd")
    print(f"total gzip'd: {total} bytes")
    check(total < SIZE_LIMIT, f"the page is {total} bytes gzip'd, over {SIZE_LIMIT}")
    page = (ctx.site / "index.html").read_text(encoding="utf-8")
    for attribute in ("src=\"http", "href=\"http", "url(http"):
        for at in [i for i in range(len(page)) if page.startswith(attribute, i)]:
            check(page[at - 20:at].rstrip().endswith('rel="license"'),
                  f"index.html loads from another origin: {page[at - 20:at + 60]}")


# ---- The lesson's tools: the address, the picture's menu, the run's data, the picture, the graph.

# The picture menu's entries as the program gives them, and which need a run.
MENU_ENTRIES = ["Copiar enlace", "Copiar datos", "Guardar datos\u2026", "Copiar imagen",
                "Guardar imagen\u2026", "Ver gr\u00e1fica"]
NEEDS_RUN = [False, True, True, False, False, False]

# What the page says (its polite live region) and whether it shows.
SAYS = """(function () {
    var box = document.querySelector('#frame .said');
    return [box.querySelector('[role="status"]').textContent, box.offsetWidth > 1];
})()"""
SAID = f"return {SAYS};"

# What the page hands the clipboard and the files it offers, caught in the page instead: the
# clipboard's texts and items, what a copy through the selection copies, each file's name and
# bytes' blob.
CATCH = """
    var caught = window.lessonCaught = { texts: [], items: [], copies: [], files: [], blobs: {} };
    if (navigator.clipboard) {
        navigator.clipboard.writeText = function (text) {
            caught.texts.push(text);
            return Promise.resolve();
        };
        navigator.clipboard.write = function (items) {
            caught.items.push(items);
            return Promise.resolve();
        };
    }
    var made = URL.createObjectURL;
    URL.createObjectURL = function (blob) {
        var url = made.call(URL, blob);
        caught.blobs[url] = blob;
        return url;
    };
    HTMLAnchorElement.prototype.click = function () {
        caught.files.push([this.download, this.href]);
    };
    document.addEventListener('copy', function (event) {
        var t = event.target;
        caught.copies.push(t.value.slice(t.selectionStart, t.selectionEnd));
    });"""

# A caught blob's bytes, base64.
BLOB_BYTES = """
    var done = arguments[arguments.length - 1];
    var blob = typeof arguments[0] === 'string' ? lessonCaught.blobs[arguments[0]] : null;
    var read = blob ? Promise.resolve(blob)
                    : lessonCaught.items[arguments[0]][0].getType('image/png');
    read.then(function (b) { return b.arrayBuffer(); }).then(function (buffer) {
        var bytes = new Uint8Array(buffer), text = '';
        for (var i = 0; i < bytes.length; i += 32768)
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
        done(btoa(text));
    }, function (error) { done('failed: ' + error); });"""

MENU_SHOWN = "return !document.querySelector('#frame [role=\"menu\"]').hidden;"
MENU_STATE = """
    var menu = document.querySelector('#frame [role="menu"]');
    var items = Array.prototype.slice.call(menu.querySelectorAll('[role="menuitem"]'));
    var box = menu.getBoundingClientRect();
    return [!menu.hidden && menu.getClientRects().length > 0,
            items.map(function (i) { return i.textContent; }),
            items.map(function (i) { return i.getAttribute('aria-disabled') === 'true'; }),
            items.indexOf(document.activeElement), [box.left, box.top]];"""


def png_pixels(data):
    """A PNG's width, height and RGBA bytes, decoded by Pillow (in C: a window's screenshot at a
    ratio of 2 has millions of pixels)."""
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "the file is no PNG")
    image = Image.open(io.BytesIO(data)).convert("RGBA")
    return image.width, image.height, image.tobytes()


def menu_state(b):
    return b.js(MENU_STATE)


def picture_canvas(b, screen):
    return b.driver.find_element(By.CSS_SELECTOR, f'#{screen} [data-name="Picture1"] canvas')


def picture_middle(b, screen):
    return b.js("var r = arguments[0].getBoundingClientRect();"
                "return [r.left + r.width / 2, r.top + r.height / 2];", picture_canvas(b, screen))


def right_click(b, screen, dx=0, dy=0):
    ActionChains(b.driver).move_to_element_with_offset(picture_canvas(b, screen), dx, dy) \
        .context_click().perform()


def choose(b, screen, entry):
    """Opens the picture's menu by a right click and clicks an entry."""
    right_click(b, screen)
    b.wait(MENU_SHOWN, what="the picture's menu")
    b.driver.find_elements(By.CSS_SELECTOR, '#frame [role="menuitem"]')[entry].click()


def run_to_end(b, case, start=True):
    """Starts the case's run (unless it goes already) and waits for the screen's texts at its
    end."""
    screen = case["screen"]
    if start:
        b.click(screen, "Command1")
    deadline = time.monotonic() + 30
    while b.texts(screen) != case["texts"][case.get("locale", "C")]:
        check(time.monotonic() < deadline, f"{screen}: the run did not end as on the desktop")
        time.sleep(0.2)


def open_link(b, url, address, by_load):
    """Opens an address on a fresh page, by loading it or by a new address on the title."""
    b.driver.get("about:blank")
    if by_load:
        b.driver.get(url + address)
    else:
        b.open(url)
        b.js("location.hash = arguments[0]", address)


def check_link(b, link, where):
    b.wait_screen(link["screen"])
    hash_ = "#" + link["shown"] if link["shown"] else ""
    b.wait("return location.hash === arguments[0]", hash_,
           what=f"{where}: the address to name the set-up shown, {hash_!r}")
    b.wait(f"return arguments[0] === {SAYS}[0]", link["ignored"],
           what=f"{where}: the page to say {link['ignored']!r}")
    line, shown = b.js(SAID)
    check(shown == bool(line), f"{where}: the line {line!r} is {'' if shown else 'not '}shown")
    same_texts(b.texts(link["screen"]), link["texts"], where)


def test_link(ctx):
    """Every address of the desktop's table opens, loaded or as a new address, the screen the
    desktop opens with the desktop's texts, says in one line what the desktop says it left out,
    and then names the set-up shown. Bars moved, the address follows with no history entry; the
    address opened in a fresh page shows the same texts and picture. The single file takes an
    address from file:// as well."""
    url = ctx.serve()
    b = ctx.browser()
    for link in ctx.fixture["links"]:
        for by_load in (True, False):
            open_link(b, url, link["address"], by_load)
            check_link(b, link, f"{link['address']} {'loaded' if by_load else 'as a new address'}")
    line = b.js(SAID)[0]
    if line:
        b.driver.find_element(By.CSS_SELECTOR, "#frame .said .close").click()
        check(b.js(SAID) == ["", False], "the page's line closes with its button")

    case = next(c for c in ctx.fixture["cases"] if c["screen"] == "Form3" and not c["run"])
    b.driver.get("about:blank")
    b.open(url)
    entries = b.js("return history.length")
    b.open_screen(case["screen"])
    b.press(case["screen"], case["keys"])
    shown = case["texts"]["C"]
    address = f"#plano-horizontal?masa1={shown['Text1']}&masa2={shown['Text2']}" \
              f"&friccion={shown['Text3']}"
    b.wait("return location.hash === arguments[0]", address,
           what=f"the address to name the boxes' set-up, {address}")
    check(b.js("return history.length") == entries, "the address added history entries")
    texts, picture = b.texts(case["screen"]), b.picture(case["screen"])
    other = ctx.browser()
    other.driver.get(url + address)
    other.wait_screen(case["screen"])
    same_texts(other.texts(case["screen"]), texts, f"{address} in a fresh page")
    check_same_picture(other.picture(case["screen"]), picture, f"{address} in a fresh page")
    check(other.js("return location.hash") == address, "the opened address stays as it was")
    ctx.done(other)

    # An address naming only the screen, typed while that screen shows another set-up, then
    # while a slow run is under way: the run stops, and the screen shows what the address shows
    # on a fresh page.
    only = next(link for link in ctx.fixture["links"] if link["address"] == "#plano-horizontal")
    open_link(b, url, only["address"], True)
    check_link(b, only, "#plano-horizontal loaded")
    fresh = b.picture("Form3")
    open_link(b, url, "#plano-horizontal?masa1=0&masa2=100", True)
    b.wait_screen("Form3")
    for address, run in (("#plano-horizontal", False),
                         ("#plano-horizontal?masa1=100&masa2=1", True)):
        if run:
            b.js("location.hash = arguments[0]", address)
            b.wait("return location.hash.indexOf(arguments[0]) === 0", address,
                   what=f"{address} to be shown")
            b.click("Form3", "Command1")
            b.wait("return arguments[0].value !== '' && arguments[1].disabled",
                   b.element("Form3", "Text4"), b.element("Form3", "Command1"),
                   what="the run to be under way")
        where = "#plano-horizontal after another set-up" + (" and a run" if run else "")
        b.js("location.hash = '#plano-horizontal'")
        check_link(b, only, where)
        check(b.js("return !arguments[0].disabled", b.element("Form3", "Command1")),
              f"{where}: the start button is free, the run stopped")
        check_same_picture(b.picture("Form3"), fresh, where)

    single = ctx.file_url(b, ctx.single)
    for link in (ctx.fixture["links"][0], ctx.fixture["links"][6]):
        b.driver.get("about:blank")
        b.driver.get(single + link["address"])
        check_link(b, link, f"{link['address']} in the single file")
    b.press("Form2", [["HScroll1", "End"]])
    b.wait("return location.hash.indexOf('#plano-inclinado?angulo=90&') === 0",
           what="the single file's address to follow the bar")


def test_quick_changes(ctx):
    """A bar moved far more often than a browser lets a page rewrite its address (WebKit refuses
    the 101st history.replaceState in 10 s, Chromium about the 201st): the program goes on, the
    address names the last set-up once the bar rests, with no history entry, and Copiar enlace
    copies the set-up shown."""
    url = ctx.serve()
    b = ctx.browser()
    b.open(url)
    entries = b.js("return history.length")
    b.open_screen("Form2")
    # The friction's bar, 0 to 1000 by tens: each press changes the set-up; it ends one step up.
    b.press("Form2", [["HScroll2", "Home"]] + [["HScroll2", "ArrowRight"],
                                                ["HScroll2", "ArrowLeft"]] * 120
            + [["HScroll2", "ArrowRight"]])
    check(b.texts("Form2")["Text2"] == "0.01", f"the friction reads {b.texts('Form2')['Text2']}")
    b.wait("return location.hash === '#plano-inclinado?angulo=0&friccion=0.01'",
           what="the address to name the last set-up")
    check(b.js("return history.length") == entries, "the address added history entries")
    b.js(CATCH)
    b.press("Form2", [["HScroll2", "ArrowRight"]])
    choose(b, "Form2", 0)
    b.wait("return lessonCaught.texts.length === 1", what="the link on the clipboard")
    copied = b.js("return lessonCaught.texts[0]")
    check(copied.endswith("#plano-inclinado?angulo=0&friccion=0.02"),
          f"Copiar enlace copies {copied!r}")
    b.click("Form2", "Command2")
    b.wait_screen("Form7")
    b.wait("return location.hash === ''", what="the menu's address, without a set-up")


def test_picture_menu(ctx):
    """The picture's menu: a right click opens it where it was made, Shift+F10 and the menu key
    from anywhere in the screen at the picture's middle, a long press of a finger on the picture;
    its entries are the program's, in order, those of the run's data disabled before a run; the
    arrows, Home and End go round it, Escape and Tab close it and give the focus back, Enter
    chooses an entry; "Copiar enlace" copies the address."""
    url = ctx.serve()
    b = ctx.browser()
    b.open(url)
    screen = "Form2"
    b.open_screen(screen)
    check(menu_state(b)[0] is False, "no menu before it is asked for")
    right_click(b, screen, 40, 30)
    shown, texts, disabled, focused, place = menu_state(b)
    check(shown and texts == MENU_ENTRIES, f"a right click opens the menu {texts}")
    check(disabled == NEEDS_RUN, f"before a run the entries' disabled states are {disabled}")
    middle = picture_middle(b, screen)
    check(focused == 0 and abs(place[0] - middle[0] - 40) <= 1 and
          abs(place[1] - middle[1] - 30) <= 1,
          f"the menu opens at the click, {place}, with its first entry focused ({focused})")
    b.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
    check(not menu_state(b)[0] and b.js("return document.activeElement.id") == screen,
          "Escape closes the menu and gives the focus back to the screen")

    bar = b.element(screen, "HScroll2")
    b.js("arguments[0].focus()", bar)
    ActionChains(b.driver).key_down(Keys.SHIFT).send_keys(Keys.F10).key_up(Keys.SHIFT).perform()
    shown, _, _, focused, place = menu_state(b)
    check(shown and focused == 0 and abs(place[0] - middle[0]) <= 1 and
          abs(place[1] - middle[1]) <= 1, f"Shift+F10 opens the menu at the picture's middle "
                                           f"({place}, {middle}), its first entry focused")
    for key, to in ((Keys.ARROW_DOWN, 1), (Keys.END, 5), (Keys.ARROW_DOWN, 0),
                    (Keys.ARROW_UP, 5), (Keys.HOME, 0)):
        b.driver.switch_to.active_element.send_keys(key)
        check(menu_state(b)[3] == to, f"{key!r} focuses entry {menu_state(b)[3]}, not {to}")
    b.driver.switch_to.active_element.send_keys(Keys.TAB)
    check(not menu_state(b)[0] and b.js("return document.activeElement") == bar,
          "Tab closes the menu and gives the focus back to the bar")
    b.js(CATCH)
    ActionChains(b.driver).key_down(Keys.SHIFT).send_keys(Keys.F10).key_up(Keys.SHIFT).perform()
    b.driver.switch_to.active_element.send_keys(Keys.ENTER)
    b.wait("return lessonCaught.texts.length === 1", what="the link on the clipboard")
    check(b.js("return lessonCaught.texts[0] === location.href && location.hash.length > 1"),
          "Copiar enlace copies the address of the set-up shown")
    check(b.js(SAID) == ["Enlace copiado.", True], f"the page says {b.js(SAID)}")
    check(b.js("return document.activeElement") == bar, "the focus is back on the bar")
    b.driver.switch_to.active_element.send_keys(Keys.ARROW_RIGHT)
    check(b.texts(screen)["Text2"] != "0", "the bar still takes its keys")

    if not ctx.lacks("menu_key"):
        b.js("arguments[0].focus()", b.element(screen, "Command1"))
        b.menu_key()
        b.wait(MENU_SHOWN, what="the menu key to open the menu")
        check(menu_state(b)[3] == 0, "the menu key focuses the first entry")
        b.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
        time.sleep(0.3)
        check(not menu_state(b)[0], "the menu stays closed after Escape")

    if ctx.lacks("touch"):
        return
    t = ctx.browser(touch=True)
    t.open(url)
    t.open_screen(screen)
    x, y = picture_middle(t, screen)
    t.long_press(x, y, 0.1)
    time.sleep(0.7)
    check(not menu_state(t)[0], "a short touch opens no menu")
    t.long_press(x, y)
    time.sleep(0.3)
    shown, texts, _, focused, place = menu_state(t)
    check(shown and texts == MENU_ENTRIES and focused == 0,
          "a long press opens the menu, and it stays open once the finger is lifted")
    check(abs(place[0] - x) <= 1 and abs(place[1] - y) <= 1, f"the menu opens at the finger "
                                                             f"({place}, {[x, y]})")


# A touch on the picture's canvas as the browser reports it: a pointer event of a finger at a
# point of the viewport; with a fourth argument, the element that gets it instead.
TOUCH = """
    var canvas = document.querySelector('#' + arguments[0] + ' [data-name="Picture1"] canvas');
    var at = arguments[4] || canvas;
    at.dispatchEvent(new PointerEvent(arguments[1], {
        pointerId: 7, pointerType: 'touch', isPrimary: true, clientX: arguments[2],
        clientY: arguments[3], bubbles: true, cancelable: true }));
    if (arguments[1] === 'pointerup' && arguments[4]) arguments[4].click();"""

# Resolves once the page's clock has passed a moment later than any long press that began
# before: a timer set after the press's, for longer, fires after it.
PAST_LONG_PRESS = """
    var done = arguments[arguments.length - 1];
    setTimeout(function () { done(true); }, 1000);"""


def test_menu_edges(ctx):
    """The picture's menu at its edges: opened near the window's corner it opens leftwards and
    upwards from the point, within the window; before a run the run's data's entries do nothing
    when chosen, and the menu stays; a finger that moves up to ten pixels still makes a long
    press, one that moves further makes none; the release of a long press, and the click it
    makes on the entry under the finger, choose nothing, while a tap after it does."""
    b = ctx.browser()
    b.open(ctx.serve())
    screen = "Form2"
    b.open_screen(screen)
    b.js(CATCH)
    canvas = b.js("return arguments[0].getBoundingClientRect().toJSON()",
                  picture_canvas(b, screen))
    room = b.js("return [document.documentElement.clientWidth,"
                "document.documentElement.clientHeight]")
    # At the picture's lower right corner, within its last pixel.
    right_click(b, screen, canvas["width"] // 2 - 1, canvas["height"] // 2 - 1)
    point = [canvas["left"] + canvas["width"] // 2 * 2 - 1,
             canvas["top"] + canvas["height"] // 2 * 2 - 1]
    shown, _, _, _, place = menu_state(b)
    size = b.js("var m = document.querySelector('#frame [role=\"menu\"]');"
                "return [m.offsetWidth, m.offsetHeight];")
    check(shown and point[0] + size[0] > room[0] and point[1] + size[1] > room[1],
          f"the menu of {size} opened at {point} would not pass the window's {room}: the test "
          f"needs a window whose corner is nearer the picture's")
    check(abs(place[0] + size[0] - point[0]) <= 1 and abs(place[1] + size[1] - point[1]) <= 1
          and place[0] >= 0 and place[1] >= 0,
          f"the menu of {size} opened at {point} lies at {place} in a window of {room}")

    for entry in (i for i, needs in enumerate(NEEDS_RUN) if needs):
        b.driver.find_elements(By.CSS_SELECTOR, '#frame [role="menuitem"]')[entry].click()
        check(menu_state(b)[0], f"choosing the disabled {MENU_ENTRIES[entry]} closed the menu")
        caught = b.js("return [lessonCaught.texts.length, lessonCaught.files.length]")
        check(caught == [0, 0] and b.js(SAID)[0] == "",
              f"the disabled {MENU_ENTRIES[entry]} acted: {caught}, {b.js(SAID)}")
    b.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
    check(not menu_state(b)[0], "Escape closes the menu")

    x, y = picture_middle(b, screen)
    for moved, opens in (((0, 10), True), ((6, 6), True), ((8, 8), False), ((0, 40), False)):
        b.js(TOUCH, screen, "pointerdown", x, y)
        b.js(TOUCH, screen, "pointermove", x + moved[0], y + moved[1])
        if opens:
            b.wait(MENU_SHOWN, what=f"a long press that moved by {moved} to open the menu")
        else:
            b.js_async(PAST_LONG_PRESS)
            check(not menu_state(b)[0], f"a finger that moved by {moved} opened the menu")
        b.js(TOUCH, screen, "pointerup", x + moved[0], y + moved[1])
        if opens:
            b.driver.switch_to.active_element.send_keys(Keys.ESCAPE)

    b.js(TOUCH, screen, "pointerdown", x, y)
    b.wait(MENU_SHOWN, what="a long press to open the menu")
    first = b.driver.find_elements(By.CSS_SELECTOR, '#frame [role="menuitem"]')[0]
    b.js(TOUCH, screen, "pointerup", x, y, first)
    check(menu_state(b)[0] and b.js("return lessonCaught.texts.length") == 0,
          "the release of the long press chose Copiar enlace")
    first.click()
    b.wait("return lessonCaught.texts.length === 1", what="a tap after the long press to choose")
    check(not menu_state(b)[0], "the menu stayed open after a tap chose its entry")


def test_run_data(ctx):
    """After a known run, "Copiar datos" hands the clipboard the desktop's table for the same
    run, in the locale's decimals; where the clipboard refuses, the page copies through the
    selection, and where that is refused too it says so. "Guardar datos…" offers the same table
    as the desktop's CSV file, under the desktop's file name."""
    case = dict(next(c for c in ctx.fixture["cases"] if c["run"]), locale="es")
    expected = case["runData"]["es"]
    b = ctx.browser(language="es-ES")
    b.open(ctx.serve())
    screen = case["screen"]
    b.open_screen(screen)
    b.press(screen, case["keys"])
    run_to_end(b, case)
    b.js(CATCH)
    choose(b, screen, 1)
    b.wait("return lessonCaught.texts.length === 1", what="the data on the clipboard")
    check(b.js("return lessonCaught.texts[0]") == expected,
          "the clipboard's table is not the desktop's")
    check(b.js(SAID) == ["Datos copiados.", True], f"the page says {b.js(SAID)}")

    b.js("navigator.clipboard.writeText = function () {"
         "  return Promise.reject(new DOMException('refused', 'NotAllowedError')); };")
    choose(b, screen, 1)
    b.wait("return lessonCaught.copies.length === 1", what="a copy through the selection")
    check(b.js("return lessonCaught.copies[0]") == expected,
          "the copy through the selection is not the desktop's table")
    b.js("document.execCommand = function () { return false; };")
    choose(b, screen, 1)
    b.wait(f"var s = {SAYS}; return s[0].indexOf('El navegador no deja copiar') === 0 && s[1];",
           what="the page to say that it cannot copy")
    check(b.js(SAID)[0] == "El navegador no deja copiar aquí: use «Guardar datos…».",
          f"the page says {b.js(SAID)[0]!r}")

    choose(b, screen, 2)
    b.wait("return lessonCaught.files.length === 1", what="the data's file")
    name, href = b.js("return lessonCaught.files[0]")
    check(name == "Plano Inclinado.csv", f"the data's file is named {name!r}")
    rows = [line.split("\t") for line in expected.split("\n") if line]
    out = io.StringIO()
    csv.writer(out, delimiter=";", lineterminator="\r\n").writerows(rows)
    saved = base64.b64decode(b.js_async(BLOB_BYTES, href))
    check(saved == b"\xef\xbb\xbf" + out.getvalue().encode("utf-8"),
          f"the CSV file is not the desktop's table: {saved[:200]!r}")


def test_picture_file(ctx):
    """"Guardar imagen…" offers the picture as a PNG of exactly the pixels shown, at pixel
    ratios 1 and 2, under the desktop's file name; "Copiar imagen" hands the clipboard the same
    PNG, or the page says that the browser cannot copy it."""
    url = ctx.serve()
    case = next(c for c in ctx.fixture["cases"] if c["screen"] == "Form6" and not c["run"])
    screen = case["screen"]
    for ratio in (1, 2):
        b = ctx.browser(ratio=ratio)
        b.open(url)
        b.open_screen(screen)
        b.press(screen, case["keys"])
        b.click(screen, "Command1")
        time.sleep(0.5)
        b.click(screen, "Command3")
        b.js(CATCH)
        shown = b.picture(screen)
        check(shown[0] == math.ceil(b.js("return arguments[0].clientWidth",
                                         picture_canvas(b, screen)) * ratio),
              f"at ratio {ratio} the canvas has {shown[0]} device pixels across")
        choose(b, screen, 4)
        b.wait("return lessonCaught.files.length === 1", what="the picture's file")
        name, href = b.js("return lessonCaught.files[0]")
        check(name == "M\u00e1quina de Atwood.png", f"the picture's file is named {name!r}")
        saved = png_pixels(base64.b64decode(b.js_async(BLOB_BYTES, href)))
        check_same_picture([saved[0], saved[1], base64.b64encode(saved[2]).decode()], shown,
                           f"the saved PNG at ratio {ratio}")
        check(saved[:2] == tuple(shown[:2]), f"the PNG is {saved[:2]}, the picture {shown[:2]}")
        choose(b, screen, 3)
        if b.js("return typeof ClipboardItem === 'undefined'"):
            ctx.note("the engine has no ClipboardItem: the page says it cannot copy a picture")
            b.wait(f"return {SAYS}[1]",
                   what="the page to say that it cannot copy the picture")
        else:
            b.wait("return lessonCaught.items.length === 1", what="the picture on the clipboard")
            copied = png_pixels(base64.b64decode(b.js_async(BLOB_BYTES, 0)))
            check(copied[2] == saved[2], f"the copied PNG at ratio {ratio} is not the picture")
        ctx.done(b)


def graph_rows(b):
    return b.js("return Array.prototype.map.call("
                "document.querySelectorAll('#frame [role=dialog] tbody tr'),"
                "function (tr) { return Array.prototype.map.call(tr.cells,"
                "function (td) { return td.textContent; }); });")


def rounded(text, places):
    return str(decimal.Decimal(text).quantize(decimal.Decimal(1).scaleb(-places),
                                              rounding=decimal.ROUND_HALF_EVEN))


# Whether the graph's panel shows, where it lies and the window's size, CSS pixels.
GRAPH_PANEL = """
    var g = document.querySelector('#frame [role="dialog"]');
    var r = g.getBoundingClientRect(), room = document.documentElement;
    return [!g.hidden, [r.left, r.top, r.right, r.bottom], [room.clientWidth, room.clientHeight]];"""


def drag_graph(b, to):
    """Drags the graph's panel by the middle of its title so that the grip goes to `to`."""
    title = b.driver.find_element(By.CSS_SELECTOR, '#frame [role="dialog"] .titlebar .caption')
    x, y = b.js("var r = arguments[0].getBoundingClientRect();"
                "return [r.left + r.width / 2, r.top + r.height / 2];", title)
    ActionChains(b.driver).click_and_hold(title).move_by_offset(
        int(to[0] - x), int(to[1] - y)).release().perform()


def test_graph_panel(ctx):
    """The graph's panel as the window, the run and the pixel ratio change: it opens within the
    window, and its title bar moves it as far as the window's edges and no further; a new run
    starts its table afresh, and it ends with the marks of the desktop's run; at a new device
    pixel ratio (the browser's zoom) the graph is drawn again, a device pixel for each of its
    own."""
    case = next(c for c in ctx.fixture["cases"] if c["run"])
    screen = case["screen"]
    b = ctx.browser()
    b.open(ctx.serve())
    b.open_screen(screen)
    # By the keyboard: a right click before a drag leaves WebKit's driver holding that button.
    b.js("arguments[0].focus()", b.element(screen, "HScroll1"))
    ActionChains(b.driver).key_down(Keys.SHIFT).send_keys(Keys.F10).key_up(Keys.SHIFT).perform()
    b.driver.switch_to.active_element.send_keys(Keys.END)
    b.driver.switch_to.active_element.send_keys(Keys.ENTER)
    shown, place, room = b.js(GRAPH_PANEL)
    left, top, right, bottom = place
    check(shown and right - left < room[0] and bottom - top < room[1],
          f"the panel at {place} does not fit the window's {room}: the test needs it to")
    check(left >= -1 and top >= -1 and right <= room[0] + 1 and bottom <= room[1] + 1,
          f"the panel opens at {place} in a window of {room}")
    # Each corner as far as the panel goes, the device pixel's shift aside.
    for to, corner in (((room[0] - 2, room[1] - 2), lambda p: [p[2], p[3]]),
                       ((2, 2), lambda p: [p[0], p[1]])):
        drag_graph(b, to)
        _, place, _ = b.js(GRAPH_PANEL)
        reached = corner(place)
        edges = corner([0, 0] + room)
        check(all(abs(a - e) <= 1 for a, e in zip(reached, edges)),
              f"dragged towards {to}, the panel lies at {place} in a window of {room}")

    # A first run of another set-up, the plane at its steepest, to its end; then the case's.
    b.press(screen, [["HScroll1", "End"]])
    start = b.element(screen, "Command1")
    b.js("arguments[0].focus()", start)
    b.driver.switch_to.active_element.send_keys(Keys.SPACE)
    # Ended: its points shown and the start free again (while it goes, the start is held).
    b.wait("return !arguments[0].disabled &&"
           "document.querySelectorAll('#frame [role=dialog] tbody tr').length > 0", start,
           timeout=30, what="the first run's end")
    first = graph_rows(b)
    b.press(screen, case["keys"])
    b.js("arguments[0].focus()", start)
    b.driver.switch_to.active_element.send_keys(Keys.SPACE)
    run_to_end(b, case, start=False)
    lines = [line.split("\t") for line in case["runData"]["C"].split("\n") if line]
    marks = lines[lines.index(["Tiempo (s)", "Distancia (m)", "Velocidad (m/s)"]) + 1:]
    expected = [[rounded(t, 2), rounded(d, 3), rounded(v, 3)] for t, d, v in marks]
    check(first and first != expected, f"the first run left the points {first}")
    check(graph_rows(b) == expected, f"after a first run of {len(first)} points the table's "
                                     f"points {graph_rows(b)} are not the desktop's {expected}")

    if ctx.engine == "webkit":
        ctx.note("WebKit keeps devicePixelRatio at 1 under its zoom: no new ratio to draw at")
        return
    ratio = b.js("return devicePixelRatio")
    b.zoom(ZOOM)
    b.wait("var c = document.querySelector('#frame [role=\"dialog\"] canvas');"
           "return devicePixelRatio !== arguments[0] &&"
           "c.width === Math.ceil(c.clientWidth * devicePixelRatio) &&"
           "c.height === Math.ceil(c.clientHeight * devicePixelRatio);", ratio,
           what="the graph drawn again at the zoom's device pixel ratio")


def test_graph(ctx):
    """"Ver gráfica" opens a panel with the program's graph at the device pixel ratio and its
    title; its table grows by a row at each mark as the run goes and ends with the marks of the
    desktop's run; Escape and the close button close it and give the focus back; axe-core finds
    nothing with the menu or the panel open."""
    case = next(c for c in ctx.fixture["cases"] if c["run"])
    screen = case["screen"]
    b = ctx.browser(ratio=2 if ctx.engine != "firefox" else 1)
    b.open(ctx.serve())
    b.open_screen(screen)
    b.press(screen, case["keys"])
    bar = b.element(screen, "HScroll1")
    b.js("arguments[0].focus()", bar)
    ActionChains(b.driver).key_down(Keys.SHIFT).send_keys(Keys.F10).key_up(Keys.SHIFT).perform()
    for _ in range(5):
        b.driver.switch_to.active_element.send_keys(Keys.ARROW_DOWN)
    b.driver.switch_to.active_element.send_keys(Keys.ENTER)
    panel = b.js("""
        var g = document.querySelector('#frame [role="dialog"]'), c = g.querySelector('canvas');
        return [!g.hidden, document.getElementById(g.getAttribute('aria-labelledby')).textContent,
                g.contains(document.activeElement), c.width, c.height, c.clientWidth,
                c.clientHeight, devicePixelRatio];""")
    check(panel[:3] == [True, "Gr\u00e1fica: Plano Inclinado", True],
          f"Ver gráfica opens the panel, titled and focused: {panel[:3]}")
    check(panel[3:5] == [math.ceil(panel[5] * panel[7]), math.ceil(panel[6] * panel[7])],
          f"the graph's canvas has {panel[3:5]} device pixels for {panel[5:7]} CSS pixels")
    check(graph_rows(b) == [], "before the run the table has no points")
    b.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
    check(b.js("return document.querySelector('#frame [role=dialog]').hidden") and
          b.js("return document.activeElement") == bar, "Escape closes the panel, the focus back")

    choose(b, screen, 5)
    # The panel lies over the screen in this window: the keyboard starts the run.
    b.js("arguments[0].focus()", b.element(screen, "Command1"))
    b.driver.switch_to.active_element.send_keys(Keys.SPACE)
    b.wait("var n = document.querySelectorAll('#frame [role=dialog] tbody tr').length;"
           "return n > 0 && n < 6;", what="the first points as the run goes")
    run_to_end(b, case, start=False)
    lines = [line.split("\t") for line in case["runData"]["C"].split("\n") if line]
    marks = lines[lines.index(["Tiempo (s)", "Distancia (m)", "Velocidad (m/s)"]) + 1:]
    expected = [[rounded(t, 2), rounded(d, 3), rounded(v, 3)] for t, d, v in marks]
    check(graph_rows(b) == expected, f"the table's points {graph_rows(b)} are not the marks of "
                                     f"the desktop's run {expected}")
    b.js(ctx.axe.read_text(encoding="utf-8") + "\n;window.axe = axe;")
    violations = b.js_async(AXE_RUN, timeout=60)
    check(violations == [], f"axe-core with the graph open: {violations}")
    b.driver.find_element(By.CSS_SELECTOR, '#frame [role="dialog"] .close').click()
    check(b.js("return document.querySelector('#frame [role=dialog]').hidden"),
          "the close button closes the panel")
    right_click(b, screen)
    violations = b.js_async(AXE_RUN, timeout=60)
    check(violations == [], f"axe-core with the menu open: {violations}")


# Start-up failures and caching

# Records each rejected promise that the page leaves unhandled, run before the page's scripts:
# whether one was taken is known once every listener has had the event.
LEFT_REJECTIONS = """
    window.movarelLeftRejections = [];
    addEventListener('unhandledrejection', function (event) {
        setTimeout(function () {
            if (!event.defaultPrevented) movarelLeftRejections.push(String(event.reason));
        }, 0);
    });"""


def failure_without_rejection(ctx, b, where):
    """The failure notice, no rejection left unhandled, and "Empezar de nuevo" loading the page
    afresh; the errors the failure itself reports are the page's word on it, not faults."""
    failure_shown(b, where)
    left = b.js("return window.movarelLeftRejections")
    check(left == [], f"{where}: rejections left unhandled: {left}")
    errors = b.collect()
    if ctx.engine == "chromium":
        uncaught = [e for e in errors if "Uncaught (in promise)" in e]
        check(not uncaught, f"{where}: the console reports {uncaught}")
    b.errors = [e for e in errors if not e.startswith(("console:", "unhandled rejection:",
                                                       "uncaught ", "failed to load ",
                                                       "request failed: ",
                                                       "content policy violated: script-src"))]


# How the server answers the program's script or module on a first visit: the file, and the
# answer made from its bytes.
BROKEN_FILES = [
    ("movarel.js", "missing", lambda data: (404, {}, b"")),
    ("movarel.js", "sent as text", lambda data: (
        200, {"Content-Type": "text/plain", "X-Content-Type-Options": "nosniff"}, data)),
    ("movarel.js", "cut short", lambda data: (
        200, {"Content-Type": "text/javascript"}, data[:len(data) // 2])),
    ("movarel.wasm", "cut short", lambda data: (
        200, {"Content-Type": "application/wasm"}, data[:len(data) // 2])),
]


def test_broken_start(ctx):
    """A first visit whose script or module does not arrive whole shows the failure notice, leaves
    no rejection unhandled, and "Empezar de nuevo" loads the page again, whole this time."""
    b = ctx.browser(before_scripts=LEFT_REJECTIONS)
    for name, how, answer in BROKEN_FILES:
        broken = {"yes": True}
        data = (ctx.site / name).read_bytes()
        ctx.serve(rule=lambda path, name=name, answer=answer, broken=broken:
                  answer(data) if broken["yes"] and path == "/" + name else None)
        b.driver.get(ctx.server.url)
        failure_without_rejection(ctx, b, f"with {name} {how}")
        broken["yes"] = False
        b.driver.find_element(By.ID, "restart").click()
        b.wait_screen("Form1")
        check(b.js("return document.getElementById('ended').hidden"),
              f"with {name} {how}: the notice stays after starting again")
    ctx.server.stop()


def test_broken_single_file(ctx):
    """A copy of movarel.html opened from its file whose script or module has been damaged shows
    the failure notice and leaves no rejection unhandled."""
    page = ctx.single.read_text(encoding="utf-8")
    block = '<script type="application/octet-stream" id="movarel-module">'
    program = page.rindex("<script>") + len("<script>")
    end = page.index("</script>", program)
    at = page.index(block) + len(block)
    folder, _ = ctx.site_copy()
    b = ctx.browser(before_scripts=LEFT_REJECTIONS)
    # The module's first bytes no longer those of a module; the script missing its second half,
    # which its policy's hash no longer lets run.
    for what, damaged in [("module", page[:at] + "A" * 40 + page[at + 40:]),
                          ("script", page[:(program + end) // 2] + page[end:])]:
        (folder / "movarel.html").write_text(damaged, encoding="utf-8")
        b.driver.get(ctx.file_url(b, folder / "movarel.html"))
        failure_without_rejection(ctx, b, f"with its {what} damaged")


# The start-up guard's bound for the program's start, shortened for a test: milliseconds.
SHORT_BOUND = "window.movarelStartBoundMs = 200;"


def test_start_never_comes(ctx):
    """A program that never starts (its start held back for good) shows the failure notice once
    the start bound has passed, on the site and from the file."""
    b = ctx.browser(before_scripts=SHORT_BOUND + HELD_START + LEFT_REJECTIONS)
    for where, url in [("on the site", ctx.serve()),
                       ("from the file", ctx.file_url(b, ctx.single))]:
        b.driver.get(url)
        b.wait("return typeof window.movarelStart === 'function'",
               what=f"the runtime {where}, held before the program's start")
        failure_without_rejection(ctx, b, f"{where} with the start held back")
        said = [e for e in b.console if "no ha empezado" in e["message"]]
        check(said, f"{where}: the console does not say why: {b.console}")


def test_slow_module(ctx):
    """A module that arrives long after the start bound would have passed: the page waits for it
    and starts, never showing the failure notice."""
    data = (ctx.site / "movarel.wasm").read_bytes()
    asked = []

    def slowly(path):
        if path != "/movarel.wasm":
            return None
        asked.append(path)
        # The server's line is slow: 25 bounds pass while the preloaded module is on its way.
        # An engine that asks for the module again instead of taking the preloaded one gets the
        # second copy at once: the guard follows what the page preloads.
        if len(asked) == 1 or not ctx.lacks("preload_reuse"):
            time.sleep(5)
        return 200, {"Content-Type": "application/wasm"}, data
    b = ctx.browser(before_scripts=SHORT_BOUND + """
        window.movarelNoticeShown = false;
        new MutationObserver(function () {
            var notice = document.getElementById('ended');
            if (notice && !notice.hidden) window.movarelNoticeShown = true;
        }).observe(document, { subtree: true, childList: true, attributes: true });""")
    b.open(ctx.serve(rule=slowly))
    check(b.js("return window.movarelNoticeShown") is False,
          "the failure notice showed while the module was arriving")



def test_no_store_page(ctx):
    """Under Cache-Control: no-store, where nothing is kept to be asked for again, a first visit
    with no worker (as over plain HTTP) asks for each file once: the faces and the module the page
    preloads are the ones it uses, and the tab's icon is another file than the installed app's."""
    b = ctx.browser()
    ctx.serve(rule=lambda path: (404, {}, b"") if path == "/sw.js" else None,
              headers={"Cache-Control": "no-store"})
    b.open(ctx.server.url)
    # The page asks for its worker once it has loaded; Chromium asks for the installed app's icon
    # once it has read the manifest.
    waited = 0
    while not {"/sw.js"} | ({"/icon-192.png"} if ctx.engine == "chromium" else set()) <= \
            set(ctx.server.requests):
        check(waited < 100, f"the page's last requests did not come: {ctx.server.requests}")
        time.sleep(0.1)
        waited += 1
    time.sleep(0.5)
    asked = ["index.html" if path == "/" else path.lstrip("/") for path in ctx.server.requests]
    twice = sorted({path for path in asked if asked.count(path) > 1})
    if ctx.lacks("preload_reuse") and "movarel.wasm" in twice:
        twice.remove("movarel.wasm")
    check(not twice, f"asked for more than once: {twice} in {asked}")
    errors = b.collect()
    b.errors = [e for e in errors if "sw.js" not in e and "Movarel no se guarda" not in e and
                "A bad HTTP response code (404) was received when fetching" not in e]


# Every test_<name> function is a test (CMake reads their names from this file): once per engine,
# but those that look at the built files alone, once; those that measure real time run with
# nothing beside them.
TESTS = {name[len("test_"):]: f for name, f in globals().items() if name.startswith("test_")}
FILE_TESTS = ["size"]
REAL_TIME = ["run", "slow_tick", "hidden_tab"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", choices=sorted(ENGINES), default="chromium")
    parser.add_argument("--site", required=True, type=pathlib.Path)
    parser.add_argument("--single", required=True, type=pathlib.Path)
    parser.add_argument("--texts", required=True, type=pathlib.Path)
    parser.add_argument("--trapping-site", required=True, type=pathlib.Path)
    # axe-core's script, as npm installs it.
    parser.add_argument("--axe", required=True, type=pathlib.Path)
    # The desktop's ink of every screen's texts (tools/screen_ink).
    parser.add_argument("--ink", required=True, type=pathlib.Path)
    parser.add_argument("test", choices=sorted(TESTS))
    args = parser.parse_args()
    name = f"{args.test} in {args.engine}"
    started = time.monotonic()
    for attempt in (1, 2):
        ctx = Context(args)
        failure = skipped = None
        unexpected = False
        try:
            TESTS[args.test](ctx)
        except Failure as error:
            failure = str(error)
            unexpected = isinstance(error, Unexpected)
        except Skip as reason:
            skipped = str(reason)
        except Exception:
            failure = traceback.format_exc()
        finally:
            errors = ctx.close()
        problems = errors + ([failure] if failure else [])
        # WebKitGTK's web process now and then dies on a loaded machine, whatever the page does
        # (its own log says so): such a run says nothing of the page, and the test runs once more
        # in a fresh browser. A second crash fails.
        if attempt == 1 and ENGINE_CRASHED in errors:
            print(f"{name}: the engine crashed ({'; '.join(problems)[:300]}), run once more")
            continue
        break
    for problem in problems:
        print(f"FAIL: {problem}")
    print(f"{name}: {time.monotonic() - started:.1f} s")
    known = KNOWN_FAILING.get((args.engine, args.test))
    if problems and known and not unexpected:
        print(f"{name}: KNOWN FAILURE, passed as such ({known}); KNOWN_FAILING lists it")
        return 0
    if problems:
        return 1
    if known:
        print(f"FAIL: {name} passed, but KNOWN_FAILING says it fails ({known}): remove the entry")
        return 1
    if skipped:
        print(f"{name}: SKIPPED: {skipped}")
        return SKIP
    print(f"{name}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

