#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web page in headless Chromium, driven through Debian's chromium-driver and selenium.

    browser_test.py --site DIR --single FILE --texts native_texts.json
                    --trapping-site DIR TEST

Each TEST (see TESTS below) starts its own server on a free port and a fresh browser profile,
and fails on any console error, failed request or content policy violation as well as on its own
checks. The expected texts come from the desktop build (tools/screen_texts); see
native_texts.json. The trapping site is the page built with a module whose buttons trap.
"""

import argparse
import base64
import functools
import gzip
import http.server
import json
import math
import os
import pathlib
import shutil
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.common.exceptions import TimeoutException, WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

# The tests of new builds seal their sites with the builder's own worker.
from common import WEB_SOURCE, Failure, check, make_site

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
KEYS = {"Home": Keys.HOME, "End": Keys.END, "PageDown": Keys.PAGE_DOWN, "PageUp": Keys.PAGE_UP,
        "ArrowRight": Keys.ARROW_RIGHT, "ArrowLeft": Keys.ARROW_LEFT}
# The menu's button for each simulation screen.
MENU_BUTTON = {"Form2": "Command1", "Form3": "Command2", "Form6": "Command3"}
TICK_S = 0.1
# Where the page may load from: its own server (127.0.0.1), its own file, its inlined data.
LOCAL_SCHEMES = ("http://127.0.0.1:", "file:", "data:", "blob:", "about:")
# The browser's own pages (its new-tab page, on some versions, asks for more of them).
BROWSER_SCHEMES = ("chrome:", "chrome-untrusted:", "chrome-extension:", "devtools:")
# Keys that make a screen at rest a set-up that moves: the plane tilted, the masses unequal.
MOVABLE = {"Form2": [["HScroll1", "PageDown"]] * 6, "Form3": [],
           "Form6": [["HScroll1", "PageDown"]]}
# Everything the page loads, gzip'd, stays under this many bytes.
SIZE_LIMIT = 300 * 1024
# Every document records the content policy violations it reports.
VIOLATION_PROBE = """
    window.movarelViolations = [];
    document.addEventListener('securitypolicyviolation', function (event) {
        movarelViolations.push(event.effectiveDirective + ' blocked ' + event.blockedURI);
    });"""


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves files as a static server does, recording every path asked for; the server's rule may
    answer a path itself with (status, headers, body), and its headers go with every file."""

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.server.requests.append(self.path)
        answer = self.server.rule(self.path) if self.server.rule else None
        if answer is None:
            return super().do_GET()
        status, headers, body = answer
        self.send_response(status)
        for name, value in headers.items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def end_headers(self):
        for name, value in self.server.headers.items():
            self.send_header(name, value)
        super().end_headers()


class Server:
    """The site folder over HTTP on a free port of 127.0.0.1, as scripts/web serves it."""

    def __init__(self, folder, rule=None, headers=None):
        handler = functools.partial(QuietHandler, directory=str(folder))
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.httpd.rule = rule
        self.httpd.headers = headers or {}
        self.httpd.requests = []
        self.requests = self.httpd.requests
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None


class Browser:
    def __init__(self, ratio=None, language=None, before_scripts=None):
        self.profile = tempfile.mkdtemp(prefix="movarel-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        # A blank first page, not the browser's own start page; shared memory may be small in
        # a container.
        flags = ["--headless=new", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-first-run",
                 "--disable-gpu", "--disable-dev-shm-usage", f"--user-data-dir={self.profile}",
                 "--window-size=1000,800", "about:blank"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        if ratio:
            flags.append(f"--force-device-scale-factor={ratio}")
        if language:
            flags.append(f"--accept-lang={language}")
        for flag in flags:
            options.add_argument(flag)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                    {"source": VIOLATION_PROBE + (before_scripts or "")})
        self.errors = []
        self.console = []
        self.requests = {}

    def quit(self):
        try:
            self.collect()
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def collect(self):
        """Console errors, failed requests and content policy violations since the last call;
        every console message goes to self.console."""
        self.violations()
        for entry in self.driver.get_log("browser"):
            self.console.append(entry)
            if entry["level"] == "SEVERE":
                self.errors.append("console: " + entry["message"])
        # Requests of the page's documents only: the browser's own (its start page, its
        # accounts and update services) never reach the log's page events with a URL.
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            params = message.get("params", {})
            if message["method"] == "Network.requestWillBeSent":
                url = params["request"]["url"]
                document = params.get("documentURL", "")
                if document.startswith(BROWSER_SCHEMES) or url.startswith(BROWSER_SCHEMES):
                    continue
                self.requests[params["requestId"]] = url
                if not url.startswith(LOCAL_SCHEMES):
                    self.errors.append(f"request to another origin: {url}")
            elif message["method"] == "Network.loadingFailed":
                url = self.requests.get(params["requestId"])
                if url:
                    self.errors.append(f"request failed: {params.get('errorText')} {url}")
            elif message["method"] == "Network.responseReceived":
                response = params["response"]
                if response.get("status", 200) >= 400:
                    self.errors.append(f"request failed: {response['status']} {response['url']}")
        return self.errors

    def violations(self):
        """The content policy violations the page shown has reported since the last call."""
        try:
            found = self.js("return window.movarelViolations ? movarelViolations.splice(0) : []")
        except WebDriverException:
            found = []
        self.errors += [f"content policy violated: {v}" for v in found]

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def js_async(self, script, *args, timeout=15):
        self.driver.set_script_timeout(timeout)
        return self.driver.execute_async_script(script, *args)

    def wait(self, script, *args, timeout=10, what="condition"):
        try:
            return WebDriverWait(self.driver, timeout, poll_frequency=0.02).until(
                lambda d: d.execute_script(script, *args))
        except TimeoutException:
            raise Failure(f"timed out waiting for {what}")

    def open(self, url):
        self.driver.get(url)
        self.wait_screen("Form1")
        self.violations()

    def wait_screen(self, screen):
        self.wait("var s = document.getElementById(arguments[0]);"
                  "return !!s && !s.hidden && "
                  "document.querySelectorAll('section.screen:not([hidden])').length === 1;",
                  screen, what=f"{screen} to be the one screen shown")

    def element(self, screen, name):
        return self.driver.find_element(By.CSS_SELECTOR, f'#{screen} [data-name="{name}"]')

    def click(self, screen, name):
        self.element(screen, name).click()

    def open_screen(self, screen):
        self.click("Form1", "Command2")
        self.wait_screen("Form7")
        self.click("Form7", MENU_BUTTON[screen])
        self.wait_screen(screen)

    def press(self, screen, keys):
        """Presses [bar, key] pairs, each on its bar, with the bar focused."""
        chain = ActionChains(self.driver)
        last = None
        for bar, key in keys:
            if bar != last:
                if last is not None:
                    chain.perform()
                    chain = ActionChains(self.driver)
                self.js("arguments[0].focus()", self.element(screen, bar))
                last = bar
            chain.send_keys(KEYS[key])
        chain.perform()

    def texts(self, screen):
        return self.js("""
            var out = {};
            document.getElementById(arguments[0]).querySelectorAll('[data-name]').forEach(
                function (el) {
                    var name = el.getAttribute('data-name');
                    if (el.tagName === 'INPUT') out[name] = el.value;
                    else if (el.classList.contains('label') || el.classList.contains('button'))
                        out[name] = el.textContent;
                    else if (el.classList.contains('picture'))
                        out[name] = el.querySelector('[aria-live]').textContent;
                });
            return out;""", screen)

    def picture(self, screen):
        """The picture's canvas: width, height and its pixels, base64."""
        return self.js("""
            var c = document.querySelector('#' + arguments[0] + ' [data-name="Picture1"] canvas');
            var data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            var text = '';
            for (var i = 0; i < data.length; i += 32768)
                text += String.fromCharCode.apply(null, data.subarray(i, i + 32768));
            return [c.width, c.height, btoa(text)];""", screen)


def same_texts(actual, expected, where):
    for name, text in expected.items():
        check(actual.get(name) == text,
              f"{where}: {name} shows {actual.get(name)!r}, the desktop {text!r}")


class Context:
    def __init__(self, args):
        self.site = args.site
        self.single = args.single
        self.fixture = json.loads(args.texts.read_text(encoding="utf-8"))
        self.trapping_site = args.trapping_site
        self.server = None
        self.browsers = []
        self.copies = []

    def serve(self, folder=None, rule=None, headers=None):
        self.server = Server(folder or self.site, rule, headers)
        return self.server.url

    def site_copy(self, within=""):
        """A copy of the site, in the folder `within` of a temporary root, removed at the end:
        the copy and the root."""
        root = pathlib.Path(tempfile.mkdtemp(prefix="movarel-site-"))
        self.copies.append(root)
        shutil.copytree(self.site, root / within, dirs_exist_ok=True)
        return root / within, root

    def browser(self, **options):
        browser = Browser(**options)
        self.browsers.append(browser)
        return browser

    def close(self):
        errors = []
        for browser in self.browsers:
            browser.quit()
            errors += browser.errors
        if self.server:
            self.server.stop()
        for root in self.copies:
            shutil.rmtree(root, ignore_errors=True)
        return errors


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


# Each bar's box and the unit a screen reader hears after the box's number.
BAR_WORDS = {"Form2": {"HScroll1": ("Text1", " grados"), "HScroll2": ("Text2", "")},
             "Form3": {"HScroll1": ("Text1", " kg"), "HScroll3": ("Text3", ""),
                       "HScroll2": ("Text2", " kg")},
             "Form6": {"HScroll1": ("Text1", " kg"), "HScroll2": ("Text2", " kg")}}


def test_value_texts(ctx):
    """After each change every bar carries its value in the screen's words as its
    aria-valuetext, the same number as the box beside it, in the reader's language (Spanish,
    comma decimals): "30 grados", "1 grado", "50 kg", "0,25"."""
    b = ctx.browser(language="es-ES")
    b.open(ctx.serve())
    for screen, bars in BAR_WORDS.items():
        b.open_screen(screen)
        for name, (box, unit) in bars.items():
            for key in ("PageDown", "ArrowRight", "Home", "ArrowRight"):
                b.press(screen, [[name, key]])
                number = b.element(screen, box).get_attribute("value")
                words = number + (" grado" if unit == " grados" and number == "1" else unit)
                said = b.element(screen, name).get_attribute("aria-valuetext")
                check(said == words, f"{screen} {name} after {key}: {said!r}, not {words!r}")
        b.click(screen, "Command2")
        b.wait_screen("Form7")
        b.click("Form7", "Command4")
        b.wait_screen("Form1")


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
    b, case = open_run_case(ctx)
    screen = case["screen"]
    b.js(TICK_PROBE)
    b.click(screen, "Command1")
    time.sleep(1)
    b.driver.execute_cdp_cmd("Page.setWebLifecycleState", {"state": "frozen"})
    time.sleep(2)
    b.driver.execute_cdp_cmd("Page.setWebLifecycleState", {"state": "active"})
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


def picture_after_history(ctx, ratio):
    url = ctx.serve()
    for screen, facts in ctx.fixture["screens"].items():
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
        check(after[2] == clean[2], f"{screen} at ratio {ratio}: the picture after a history "
                                    "of changes, runs and stops differs from a fresh one")
        non_background = base64.b64decode(clean[2])
        check(any(non_background[i:i + 3] != b"\x00\xff\xff"
                  for i in range(0, len(non_background), 4)), f"{screen}: the picture is drawn")


def test_picture_ratio1(ctx):
    """The picture after changes, runs and stops equals a fresh one, at a pixel ratio of 1."""
    picture_after_history(ctx, 1)


def test_picture_ratio2(ctx):
    """The same at a pixel ratio of 2, the backing store twice the CSS size."""
    picture_after_history(ctx, 2)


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
    chromium(b, "Emulation.setDeviceMetricsOverride", width=width, height=height,
             deviceScaleFactor=ratio, mobile=False)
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


# Wheel events as engines send them: deltaY with its deltaMode (pixels, lines, pages), and the
# small steps each series makes in all.
WHEEL_TURNS = [([(100, 0)], 1), ([(-100, 0)], -1), ([(3, 1)], 1), ([(1, 1), (2, 1)], 1),
               ([(40, 0), (40, 0), (40, 0)], 1), ([(1, 2)], 1), ([(250, 0)], 2)]


def test_wheel(ctx):
    """One notch of the wheel is one small step in each of the units of a wheel event, finer
    turns add up to notches, and a 100 pixel wheel event through the browser's own input is one
    small step."""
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
                    deltaY: turn[0], deltaMode: turn[1], bubbles: true, cancelable: true }));
            });""", bar, turns)
        check(value_of(bar) == 45 + steps, f"the wheel turns {turns} step to {value_of(bar)}, "
                                           f"not {45 + steps}")
    bar_at(b, "Form2", "HScroll1", 45, 5)
    ActionChains(b.driver).scroll_from_origin(ScrollOrigin.from_element(bar), 0, 100).perform()
    b.wait("return Number(arguments[0].getAttribute('aria-valuenow')) === 46", bar,
           what="one notch of the wheel to step once")
    time.sleep(0.3)
    check(value_of(bar) == 46, f"one notch of the wheel stepped to {value_of(bar)}")


IDLE_PROBE = """
    window.wakeUps = 0;
    ['setTimeout', 'setInterval', 'requestAnimationFrame'].forEach(function (name) {
        var original = window[name];
        window[name] = function () {
            window.wakeUps += 1;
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
    errors = b.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
    check(not errors, f"Chromium would not install the page: {errors}")
    manifest = json.loads(b.driver.execute_cdp_cmd("Page.getAppManifest", {})["data"])
    check(manifest["name"] == "Movarel" and manifest["display"] == "standalone" and
          manifest["lang"] == "es" and
          {i["sizes"] for i in manifest["icons"]} >= {"192x192", "512x512"},
          f"the manifest: {manifest}")
    ctx.server.stop()
    b.driver.get(url)
    b.wait_screen("Form1")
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
    twice = sorted({path for path in asked if asked.count(path) > 1})
    check(not twice, f"asked for more than once: {twice} in {asked}")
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

def chromium(b, command, **params):
    """A command of Chromium's DevTools protocol: what the WebDriver standard cannot do (touch,
    a drop from another program)."""
    return b.driver.execute_cdp_cmd(command, params)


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


def fill_box(b, box, where):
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
    data = {"items": [{"mimeType": "text/plain", "data": "d" * LONG_TEXT}],
            "dragOperationsMask": 1}
    for kind in ("dragEnter", "dragOver", "drop"):
        chromium(b, "Input.dispatchDragEvent", type=kind, x=x, y=y, data=data)
    holds("dropping")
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
            fill_box(b, box, f"{screen} {box.get_attribute('data-name')}")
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
    b.driver.find_element(By.ID, "restart").click()
    b.wait_screen("Form1")
    errors = b.collect()
    trapped = [e for e in errors if "Movarel se ha detenido" in e]
    check(len(trapped) == 1 and "unreachable" in trapped[0], f"the console said {errors}")
    b.errors = [e for e in errors if e not in trapped]


def test_blocked_module(ctx):
    """A server's content policy that does not let the module compile: the page says that
    something went wrong rather than staying blank."""
    b = ctx.browser()
    url = ctx.serve(headers={"Content-Security-Policy": "script-src 'self'"})
    b.driver.get(url)
    failure_shown(b, "with the module blocked")
    errors = b.collect()
    check(any("content policy violated: wasm-eval" in e or
              "content policy violated: script-src" in e for e in errors),
          f"the policy blocked the module: {errors}")
    b.errors = [e for e in errors if not e.startswith("console:") and
                "content policy violated" not in e]


def swipe(b, x, y, dx, dy):
    """One finger across the page from x, y by dx, dy CSS pixels."""
    chromium(b, "Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
    for step in range(1, 6):
        chromium(b, "Input.dispatchTouchEvent", type="touchMove",
                 touchPoints=[{"x": x + dx * step / 5, "y": y + dy * step / 5}])
    chromium(b, "Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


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
    b = ctx.browser()
    chromium(b, "Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    url = ctx.serve()
    # A page before and one after in the history, for a swipe to go back or forward to.
    b.driver.get("about:blank")
    b.open(url)
    b.driver.get("about:blank#after")
    b.driver.back()
    b.wait_screen("Form1")

    def unmoved(screen, before, how):
        check(b.driver.current_url == url, f"{screen}: {how} went to {b.driver.current_url}")
        after = b.js(TOUCH_PLACES)
        check(after[1:] == before[1:], f"{screen}: {how} moved the page from {before[1:]} to "
                                       f"{after[1:]}")

    for screen in ["Form1", "Form7"] + list(MENU_BUTTON):
        if screen in MENU_BUTTON:
            b.click("Form7", MENU_BUTTON[screen])
        elif screen == "Form7":
            b.click("Form1", "Command2")
        b.wait_screen(screen)
        b.driver.set_window_size(1000, 800)
        before = b.js(TOUCH_PLACES)
        width, middle = b.js(
            "var r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return [innerWidth, (innerWidth - r.width) / 2];", screen)
        check(abs(before[1][0] - middle) <= 1, f"{screen} is centred: its left at {before[1][0]}")
        for x, dx in ((20, 600), (width - 20, -600)):
            swipe(b, x, 400, dx, 0)
            time.sleep(1)
            unmoved(screen, before, f"a swipe by {dx} beside it")
        b.driver.set_window_size(600, 500)
        before = b.js(TOUCH_PLACES)
        check(min(before[1]) >= 0, f"{screen}: its top left is in a small window: {before[1]}")
        for x, y in before[0]:
            for dx, dy in ((-250, 0), (250, 0), (0, -200), (0, 200)):
                swipe(b, x, y, dx, dy)
                time.sleep(0.15)
                unmoved(screen, before, f"a swipe by {dx, dy} at {x:.0f}, {y:.0f}")
        b.wait_screen(screen)
        if screen in MENU_BUTTON:
            b.click(screen, "Command2")
            b.wait_screen("Form7")


def test_single_file(ctx):
    """movarel.html opens from file:// with no server and shows the desktop's texts."""
    b = ctx.browser()
    b.open(ctx.single.resolve().as_uri())
    case = next(c for c in ctx.fixture["cases"] if not c["run"])
    b.open_screen(case["screen"])
    b.press(case["screen"], case["keys"])
    same_texts(b.texts(case["screen"]), case["texts"]["C"], "the single file")
    check(b.js("return document.fonts.check('bold 13px \"DejaVu Sans\"')"),
          "the bundled fonts load from data URLs")


def captions(b, screen):
    """Each label's and button's caption as the page draws it: its font size and line height,
    and for each line its text, where its text starts and how far it runs, the top of its line
    box, and into how many boxes the browser broke it, in CSS pixels from the control's box."""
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
                range.selectNodeContents(line);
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
    parser.add_argument("--site", required=True, type=pathlib.Path)
    parser.add_argument("--single", required=True, type=pathlib.Path)
    parser.add_argument("--texts", required=True, type=pathlib.Path)
    parser.add_argument("--trapping-site", required=True, type=pathlib.Path)
    parser.add_argument("test", choices=sorted(TESTS))
    args = parser.parse_args()
    ctx = Context(args)
    failure = None
    try:
        TESTS[args.test](ctx)
    except Failure as error:
        failure = str(error)
    finally:
        errors = ctx.close()
    for error in errors:
        print(f"FAIL: {error}")
    if failure:
        print(f"FAIL: {failure}")
    if failure or errors:
        return 1
    print(f"{args.test}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
