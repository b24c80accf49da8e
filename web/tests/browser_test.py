#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web page in three browser engines: Chromium, Firefox and WebKit (see browsers.py).

    browser_test.py --engine ENGINE --site DIR --single FILE --texts native_texts.json TEST

Each TEST (see TESTS below) is a plain function of the test's context, the same in every engine.
It starts its own server on a free port and fresh browser profiles, and fails on any console
error or failed request as well as on its own checks. The expected texts come from the desktop
build (tools/screen_texts); see native_texts.json.

A test that cannot apply to an engine says why and exits with SKIP (77), which CTest shows as
skipped. A test listed in KNOWN_FAILING for its engine passes when it fails, with the failure and
the entry's reason printed, and fails when it passes: the entry goes once the page is fixed.
"""

import argparse
import base64
import gzip
import json
import math
import pathlib
import shutil
import sys
import tempfile
import time
import traceback

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from browsers import (ENGINES, ERROR_PROBE, KEYS, MENU_BUTTON, Failure, Server,  # noqa: E402
                      Skip, VirtualDisplay, check)

TICK_S = 0.1
# Keys that make a screen at rest a set-up that moves: the plane tilted, the masses unequal.
MOVABLE = {"Form2": [["HScroll1", "PageDown"]] * 6, "Form3": [],
           "Form6": [["HScroll1", "PageDown"]]}
# Everything the page loads, gzip'd, stays under this many bytes.
SIZE_LIMIT = 300 * 1024
SKIP = 77

# (engine, test) -> why it fails today. Such a failure passes with a notice; a pass fails.
NOT_SCALED = "the page does not scale a screen down to a smaller window yet: its left part is cut"
WHEEL = ("the bars read the non-standard wheelDeltaY, which Firefox and WebKit give as 300 for a "
         "100 pixel wheel event: one notch steps 2.5 times")
STRETCHED = "a zoom keeps the picture's backing store at its old size, stretched to the new one"
KNOWN_FAILING = {
    ("chromium", "phone"): NOT_SCALED,
    ("firefox", "phone"): NOT_SCALED,
    ("webkit", "phone"): NOT_SCALED,
    ("chromium", "small_window"): NOT_SCALED,
    ("firefox", "small_window"): NOT_SCALED,
    ("webkit", "small_window"): NOT_SCALED,
    ("webkit", "caption_fit"): "WebKit lays bold text out wider: \"Distancia Recorrida\" wraps "
                               "and its second line is cut, \"Iniciar Movimiento\" wraps",
    ("chromium", "zoom"): STRETCHED,
    ("firefox", "zoom"): STRETCHED,
    ("firefox", "mouse"): WHEEL,
    ("webkit", "mouse"): WHEEL,
}


class Context:
    def __init__(self, args):
        self.engine = args.engine
        self.site = args.site
        self.single = args.single
        self.fixture = json.loads(args.texts.read_text(encoding="utf-8"))
        self.server = None
        self.browsers = []
        self.errors = []
        self.before_scripts = ""

    def probe(self):
        """What the server writes into the page before its own scripts."""
        needs = ENGINES[self.engine].needs_error_probe
        return (ERROR_PROBE if needs else "") + self.before_scripts

    def serve(self):
        self.server = Server(self.site, self.probe)
        return self.server.url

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

    def note(self, text):
        print(f"NOTE ({self.engine}): {text}")

    def close(self):
        for browser in list(self.browsers):
            self.done(browser)
        errors = self.errors
        if self.server:
            errors += self.server.failures
            self.server.stop()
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


def test_navigation(ctx):
    """Every screen and back, each in its place, the addressable elements, the end of the
    program and a restart."""
    b = ctx.browser()
    b.open(ctx.serve())
    check_places(ctx, b, "Form1")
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


def test_run(ctx):
    """A run to its end: its ticks come every 100 ms and its time and distance are the desktop's."""
    b, case = open_run_case(ctx)
    screen = case["screen"]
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
    print(f"run: {case['ticks']} ticks, {elapsed:.3f} s from the click to the end, "
          f"ratio {ratio:.4f}")
    check(abs(ratio - 1) <= 0.02, f"the run took {elapsed:.3f} s, not {expected_s} s within 2 %")
    same_texts(b.texts(screen), case["texts"]["C"], f"{screen} after its run")
    # Each tick repaints the rectangles it drew in, never the whole picture.
    painted = b.js("return window.painted")
    whole = b.js("var c = document.querySelector('#' + arguments[0] + ' canvas');"
                 "return c.width * c.height;", screen)
    check(len(painted) >= case["ticks"], f"{len(painted)} repaints in {case['ticks']} ticks")
    check(max(painted) < whole / 2,
          f"a repaint of {max(painted)} pixels, the picture has {whole}")
    print(f"run: {len(painted)} repaints, {sum(painted) / len(painted):.0f} pixels each on "
          f"average, {100 * sum(painted) / len(painted) / whole:.1f} % of the picture")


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
    check(after and min(after) >= 90,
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


def check_same_picture(picture, fresh, what):
    """Two pictures of the same size have the same pixels; else how many differ, and where."""
    if picture[2] == fresh[2]:
        return
    width = picture[0]
    a, b = base64.b64decode(picture[2]), base64.b64decode(fresh[2])
    differ = [i // 4 for i in range(0, min(len(a), len(b)), 4) if a[i:i + 4] != b[i:i + 4]]
    xs, ys = [i % width for i in differ], [i // width for i in differ]
    raise Failure(f"{what} differs from a fresh page's in {len(differ)} pixels, from "
                  f"({min(xs, default=0)}, {min(ys, default=0)}) to "
                  f"({max(xs, default=0)}, {max(ys, default=0)})")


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


def test_keyboard(ctx):
    """Tab order, the bars' keys, Space on buttons, Enter ignored."""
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
            seen.append(b.js("return document.activeElement.getAttribute('data-name')"))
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


def test_new_build(ctx):
    """A new build replaces the old one: its service worker installs under a new cache name,
    removes the old cache, and the next visit shows the new page."""
    copy = pathlib.Path(tempfile.mkdtemp(prefix="movarel-site-"))
    try:
        shutil.copytree(ctx.site, copy, dirs_exist_ok=True)
        ctx.site = copy
        b = ctx.browser()
        url = ctx.serve()
        b.open(url)
        b.wait("return navigator.serviceWorker.controller !== null", timeout=15,
               what="the service worker to take control of the page")
        worker = (copy / "sw.js").read_text(encoding="utf-8")
        old_cache = worker.split("const CACHE = '")[1].split("'")[0]
        (copy / "sw.js").write_text(worker.replace(old_cache, old_cache + "-next"),
                                    encoding="utf-8")
        page = (copy / "index.html").read_text(encoding="utf-8")
        (copy / "index.html").write_text(page.replace("<title>Movarel</title>",
                                                      "<title>Movarel (nueva)</title>"),
                                         encoding="utf-8")
        b.open(url)
        b.driver.set_script_timeout(15)
        keys = b.driver.execute_async_script("""
            var wanted = arguments[0], done = arguments[1];
            (function look() {
                caches.keys().then(function (keys) {
                    if (keys.length === 1 && keys[0] === wanted) done(keys);
                    else setTimeout(look, 50);
                });
            })();""", old_cache + "-next")
        check(keys == [old_cache + "-next"], f"the caches after a new build: {keys}")
        b.open(url)
        check(b.driver.title == "Movarel (nueva)", f"the page after a new build: {b.driver.title}")
    finally:
        shutil.rmtree(copy, ignore_errors=True)


def test_single_file(ctx):
    """movarel.html opens from file:// with no server and shows the desktop's texts."""
    b = ctx.browser()
    b.open(b.file_url(ctx.single))
    case = next(c for c in ctx.fixture["cases"] if not c["run"])
    b.open_screen(case["screen"])
    b.press(case["screen"], case["keys"])
    same_texts(b.texts(case["screen"]), case["texts"]["C"], "the single file")
    check(b.js("return document.fonts.check('bold 13px \"DejaVu Sans\"')"),
          "the bundled fonts load from data URLs")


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


CAPTION_BOXES = """
    // Each caption's lines as laid out, against the room of its box: its padding box, where a
    // box clips. In the box's own CSS pixels, whatever transform scales the screen.
    var out = [];
    document.getElementById(arguments[0]).querySelectorAll('.label, .button').forEach(
        function (el) {
            var text = el.querySelector('.text') || el;
            if (!text.textContent.trim()) return;
            var box = el.getBoundingClientRect();
            var scale = el.offsetWidth ? box.width / el.offsetWidth : 1;
            var range = document.createRange();
            range.selectNodeContents(text);
            var tops = {}, left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
            Array.prototype.forEach.call(range.getClientRects(), function (r) {
                if (!r.width) return;
                tops[Math.round((r.top - box.top) / scale)] = true;
                left = Math.min(left, r.left); top = Math.min(top, r.top);
                right = Math.max(right, r.right); bottom = Math.max(bottom, r.bottom);
            });
            out.push({ name: el.getAttribute('data-name'), text: text.textContent,
                       button: el.classList.contains('button'),
                       lines: Object.keys(tops).length,
                       ink: [(left - box.left) / scale, (top - box.top) / scale,
                             (right - box.left) / scale, (bottom - box.top) / scale],
                       room: [el.clientLeft, el.clientTop, el.clientLeft + el.clientWidth,
                              el.clientTop + el.clientHeight],
                       font: getComputedStyle(el).fontSize });
        });
    return out;"""


# The buttons whose caption the desktop breaks onto two lines, as its screenshots show; every
# other button's caption is one line there. A label's box is as tall as its lines.
TWO_LINE_BUTTONS = {("Form7", "Command3"), ("Form3", "Command3"), ("Form6", "Command1"),
                    ("Form6", "Command3")}


def misfit_captions(b, screen):
    misfits = []
    slack = 0.01
    for caption in b.js(CAPTION_BOXES, screen):
        ink, room = caption["ink"], caption["room"]
        clipped = ink[0] < room[0] - slack or ink[1] < room[1] - slack or \
            ink[2] > room[2] + slack or ink[3] > room[3] + slack
        lines = 2 if (screen, caption["name"]) in TWO_LINE_BUTTONS else 1
        if clipped or (caption["button"] and caption["lines"] != lines):
            misfits.append(f"{screen} {caption['name']} {caption['text']!r} at "
                           f"{caption['font']}: {caption['lines']} lines over "
                           f"{[round(v, 1) for v in ink]}, room {room}")
    return misfits


def test_caption_fit(ctx):
    """On every screen every label's and button's caption lies inside its box, nothing clipped,
    and each button's caption takes as many lines as on the desktop."""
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


TESTS = {name[len("test_"):]: f for name, f in globals().items() if name.startswith("test_")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", choices=sorted(ENGINES), default="chromium")
    parser.add_argument("--site", required=True, type=pathlib.Path)
    parser.add_argument("--single", required=True, type=pathlib.Path)
    parser.add_argument("--texts", required=True, type=pathlib.Path)
    parser.add_argument("test", choices=sorted(TESTS))
    args = parser.parse_args()
    name = f"{args.test} in {args.engine}"
    started = time.monotonic()
    ctx = Context(args)
    failure = skipped = None
    try:
        TESTS[args.test](ctx)
    except Failure as error:
        failure = str(error)
    except Skip as reason:
        skipped = str(reason)
    except Exception:
        failure = traceback.format_exc()
    finally:
        errors = ctx.close()
    problems = errors + ([failure] if failure else [])
    for problem in problems:
        print(f"FAIL: {problem}")
    print(f"{name}: {time.monotonic() - started:.1f} s")
    known = KNOWN_FAILING.get((args.engine, args.test))
    if problems and known:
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
