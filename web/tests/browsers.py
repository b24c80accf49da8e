# SPDX-License-Identifier: GPL-3.0-or-later
"""The browsers the page's tests run in: one Browser interface, one back end per engine.

- chromium: Debian's chromium, headless, through chromium-driver; its console and network log
  and the DevTools protocol (CDP) come through the driver.
- firefox: Debian's firefox-esr, headless, through its own Marionette port (marionette.py).
- webkit: WebKitGTK's MiniBrowser through Debian's WebKitWebDriver, on a virtual X display
  (Xvfb) of its own, since MiniBrowser has no headless mode.

Everything a test does goes through selenium's WebDriver interface, the same in every engine.
What differs is how a browser starts (pixel ratio, language, window size, touch), how it reports
the page's errors, how it zooms, and what only one engine's own protocol can do (a touch swipe, a
text dropped from another program, a frozen tab). The test server writes a small probe into every
page it serves (and a test copies it into a page it opens from a file): in every engine it records
the content policy violations the page reports, and in Firefox and WebKit, whose drivers hand out
no log, the page's errors and warnings too.
"""

import atexit
import base64
import contextlib
import ctypes
import functools
import hashlib
import http.server
import json
import os
import pathlib
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.parse

from selenium import webdriver
from selenium.common.exceptions import TimeoutException, WebDriverException
from selenium.webdriver.chrome.service import Service as ChromeService
from selenium.webdriver.common import utils
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.common.print_page_options import PrintOptions
from selenium.webdriver.remote.command import Command
from selenium.webdriver.remote.remote_connection import RemoteConnection
from selenium.webdriver.support.ui import WebDriverWait
from selenium.webdriver.webkitgtk.options import Options as WebKitOptions
from selenium.webdriver.webkitgtk.service import Service as WebKitService

import marionette
from common import Failure, check, make_site

KEYS = {"Home": Keys.HOME, "End": Keys.END, "PageDown": Keys.PAGE_DOWN, "PageUp": Keys.PAGE_UP,
        "ArrowRight": Keys.ARROW_RIGHT, "ArrowLeft": Keys.ARROW_LEFT}
# What a browser's error list holds when its engine's own process died under the page.
ENGINE_CRASHED = "WebKit's web process crashed"
# How many keys the page has seen released since the test first asked, counted from then on.
KEYS_RELEASED = """(function () {
    if (window.movarelKeysReleased === undefined) {
        window.movarelKeysReleased = 0;
        addEventListener('keyup', function () { window.movarelKeysReleased++; }, true);
    }
    return window.movarelKeysReleased;
})()"""
# The menu's button for each simulation screen.
MENU_BUTTON = {"Form2": "Command1", "Form3": "Command2", "Form6": "Command3"}
# Where the page may load from: its own server (127.0.0.1), its own file, its inlined data.
LOCAL_SCHEMES = ("http://127.0.0.1:", "file:", "data:", "blob:", "about:")
# The browser's own pages (its new-tab page, on some versions, asks for more of them).
BROWSER_SCHEMES = ("chrome:", "chrome-untrusted:", "chrome-extension:", "devtools:")
# Every browser opens in a window of this size, CSS pixels.
WINDOW = (1000, 800)


class Loopback:
    """A driver's service reached at 127.0.0.1: selenium asks for `localhost`, which a minimal
    system's /etc/hosts may not name."""

    @property
    def service_url(self):
        return f"http://127.0.0.1:{self.port}"

    def is_connectable(self):
        return utils.is_connectable(self.port, "127.0.0.1")


class ChromeDriverService(Loopback, ChromeService):
    pass


class WebKitDriverService(Loopback, WebKitService):
    pass


class Skip(Exception):
    """A test, or a part of it, that cannot apply to this engine; the message says why."""


# Records the content security policy violations the page reports, in every engine. Written into
# the page before anything else, so that the page's own meta policy, which covers only what
# follows it, does not cover the probe.
POLICY_PROBE = """
  window.movarelTestErrors = [];
  window.movarelTestConsole = [];
  document.addEventListener('securitypolicyviolation', function (event) {
    movarelTestErrors.push('content policy violated: ' + event.effectiveDirective + ' blocked ' +
                           event.blockedURI);
  });
"""

# What the page's console and the network would show where the driver has no log: uncaught
# errors, rejected promises, console errors and warnings, elements that failed to load.
ERROR_PROBE = """
(function () {
  function note(text) { window.movarelTestErrors.push(text); }
  addEventListener('error', function (event) {
    var target = event.target;
    if (target && target !== window && (target.src || target.href)) {
      note('failed to load ' + (target.src || target.href));
    } else {
      note('uncaught ' + event.message + ' at ' + event.filename + ':' + event.lineno);
    }
  }, true);
  addEventListener('unhandledrejection', function (event) {
    note('unhandled rejection: ' + event.reason);
  });
  [['error', 'SEVERE'], ['warn', 'WARNING']].forEach(function (kind) {
    var original = console[kind[0]];
    console[kind[0]] = function () {
      var text = Array.prototype.join.call(arguments, ' ');
      movarelTestConsole.push({ level: kind[1], message: text });
      if (kind[1] === 'SEVERE') note('console: ' + text);
      return original.apply(console, arguments);
    };
  });
})();
"""

READ_PROBE = """
    var errors = window.movarelTestErrors ? movarelTestErrors.splice(0) : [];
    var console = window.movarelTestConsole ? movarelTestConsole.splice(0) : [];
    var urls = performance.getEntriesByType('resource').map(function (e) { return e.name; });
    performance.clearResourceTimings();
    return [errors, urls, console];"""


def with_probe(html, probe):
    """The page with a script run before any other, first in its head."""
    return html.replace("<head>", f"<head>\n<script>{probe}</script>", 1) if probe else html


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves files as a static server does, recording every path asked for; the server's rule may
    answer a path itself with (status, headers, body), and its headers go with every answer. A
    page (index.html) goes out with the server's probe in it, and its worker (sw.js) with the
    probed page's SHA-256 in place of the page's, as if the builder had sealed the probed page."""

    # Whether the server's rule answered the request.
    ruled = False

    def log_message(self, *args):
        pass

    def log_request(self, code="-", size="-"):
        # A rule's answer is the test's own; a file the folder lacks is a failure of the page's,
        # but for the icon that Firefox asks for of its own accord when it goes back to a page,
        # whatever icon the page names.
        if self.ruled or self.path == "/favicon.ico":
            return
        if isinstance(code, int) and code >= 400:
            self.server.record.failures.append(f"request failed: {code} {self.path}")

    def do_GET(self):
        record = self.server.record
        record.requests.append(self.path)
        answer = record.rule(self.path) if record.rule else None
        self.ruled = answer is not None
        if answer is None:
            answer = self.probed(record.probe())
        if answer is None:
            return super().do_GET()
        status, headers, body = answer
        self.send_response(status)
        for name, value in headers.items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def probed(self, probe):
        """The page or the worker with the probe, or None for anything else."""
        if not probe:
            return None
        path = pathlib.Path(self.translate_path(urllib.parse.urlsplit(self.path).path))
        if path.is_dir():
            path = path / "index.html"
        page = path.with_name("index.html")
        if path.name not in ("index.html", "sw.js") or not path.is_file() or not page.is_file():
            return None
        text = page.read_bytes()
        served = with_probe(text.decode("utf-8"), probe).encode("utf-8")
        if path.name == "index.html":
            return 200, {"Content-Type": "text/html; charset=utf-8"}, served
        worker = path.read_text(encoding="utf-8").replace(
            hashlib.sha256(text).hexdigest(), hashlib.sha256(served).hexdigest())
        return 200, {"Content-Type": "text/javascript"}, worker.encode("utf-8")

    def end_headers(self):
        for name, value in self.server.record.headers.items():
            self.send_header(name, value)
        super().end_headers()


class Server:
    """The folder over HTTP on a free port of 127.0.0.1, as scripts/web serves it. `rule` may answer
    a path itself (see QuietHandler), `headers` go with every answer, `probe` gives the script
    written into every page. Every path asked for ends up in `requests`, every file asked for
    and missing in `failures`."""

    def __init__(self, folder, probe=lambda: "", rule=None, headers=None):
        self.probe = probe
        self.rule = rule
        self.headers = headers or {}
        self.requests = []
        self.failures = []
        handler = functools.partial(QuietHandler, directory=str(folder))
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.httpd.record = self
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def probe_source(self):
        """The content policy's source that lets the probe run, for a policy the server sends."""
        return make_site.source_hash(self.probe())

    def stop(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None


# An asynchronous script that returns once the page has rendered twice: the frame under way when
# it starts has been painted, with what the page's observers did before its paint.
TWO_FRAMES = """var done = arguments[arguments.length - 1];
    requestAnimationFrame(function () { requestAnimationFrame(function () { done(); }); });"""


class Browser:
    """One browser with a fresh profile in a 1000 x 800 window, or with a viewport of the given
    size; `touch` makes taps touches where the engine can. Subclasses start their engine."""

    engine = None
    # Whether the page's errors come from ERROR_PROBE rather than from the browser's own log.
    needs_error_probe = False
    # What a subclass cannot do: feature -> why.
    lacks = {}

    def __init__(self, ratio=None, language=None, viewport=None, touch=False):
        self.ratio = ratio or 1
        self.touch = touch
        self.errors = []
        # Every console message the page wrote, as {"level", "message"}.
        self.console = []
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix=f"movarel-{self.engine}-"))
        self.zoom_level = 1
        try:
            self.start(language)
            if viewport:
                self.set_viewport(*viewport)
        except BaseException:
            self.quit()
            raise

    def quit(self):
        try:
            if getattr(self, "driver", None):
                try:
                    self.collect()
                except WebDriverException as error:
                    self.errors.append(f"the browser did not answer at the end: {error.msg}")
                self.driver.quit()
                self.driver = None
        finally:
            self.stop()
            shutil.rmtree(self.folder, ignore_errors=True)

    def stop(self):
        """Anything the engine runs beside its driver."""

    @classmethod
    def probe(cls):
        """The script written into every page before its own."""
        return POLICY_PROBE + (ERROR_PROBE if cls.needs_error_probe else "")

    def read_probe(self):
        """What the probe recorded on the page shown since the last call: errors, the URLs of the
        page's requests, console messages. Nothing if no page answers (a navigation under way)."""
        try:
            return self.js(READ_PROBE)
        except WebDriverException:
            return [[], [], []]

    def collect(self):
        """The page's errors, content policy violations and requests to other origins since the
        last call; every console message goes to self.console."""
        errors, urls, console = self.read_probe()
        self.errors += errors
        self.console += console
        self.errors += [f"request to another origin: {u}" for u in urls
                        if not u.startswith(LOCAL_SCHEMES)]
        return self.errors

    def file_url(self, path, probe):
        """The URL that opens a local page: a copy of it with the probe."""
        copy = self.folder / path.name
        copy.write_text(with_probe(path.read_text(encoding="utf-8"), probe), encoding="utf-8")
        return copy.as_uri()

    def viewport(self):
        return self.js("return [innerWidth, innerHeight]")

    def set_viewport(self, width, height):
        raise NotImplementedError

    def zoom(self, level):
        """Zooms the page as the browser's zoom does; the level reached, which the engine's own
        steps may round."""
        raise NotImplementedError

    def freeze(self, frozen):
        raise Skip(self.lacks["freeze"])

    def installability_errors(self):
        raise Skip(self.lacks["installability"])

    def swipe(self, x, y, dx, dy):
        """One finger across the page from x, y by dx, dy CSS pixels, in five moves, as a touch
        screen gives it: a swipe that the page does not take may pan it or go back in the
        history."""
        raise Skip(self.lacks["touch"])

    def drop_text(self, x, y, text):
        """Drops a plain text dragged from another program at x, y."""
        raise Skip(self.lacks["drop"])

    def menu_key(self):
        """Presses the keyboard's menu key, as a real key reaches the page."""
        raise Skip(self.lacks["menu_key"])

    def print_pdf(self):
        """The page as the browser prints it, a PDF's bytes: on A4 paper, with no margins of the
        browser's and at its own size, as the print dialog's defaults for the page's own
        @page rule give it."""
        if "print" in self.lacks:
            raise Skip(self.lacks["print"])
        options = PrintOptions()
        options.page_width = 21.0
        options.page_height = 29.7
        options.margin_top = options.margin_bottom = 0
        options.margin_left = options.margin_right = 0
        options.shrink_to_fit = False
        return base64.b64decode(self.driver.print_page(options))

    def wheel_notch(self, element):
        """One notch of a wheel turned down over the element's middle, through the engine's own
        input as a mouse's reaches it, in the engine's own units and size."""
        raise NotImplementedError

    def long_press(self, x, y, seconds=0.8):
        """One finger held still at x, y for a while, then lifted."""
        actions = ActionBuilder(self.driver,
                                mouse=PointerInput(interaction.POINTER_TOUCH, "finger"))
        actions.pointer_action.move_to_location(int(x), int(y)).pointer_down()
        actions.pointer_action.pause(seconds).pointer_up()
        actions.perform()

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
        self.collect()
        self.driver.get(url)
        self.wait_screen("Form1")

    def rendered(self):
        """Returns once the page has painted what it shows now."""
        self.js_async(TWO_FRAMES)

    def wait_screen(self, screen, focused=True):
        # A screen shown has the focus; the first takes it, fitted to the window, once the
        # browser has laid it out. A page the history brings back keeps whatever focus the
        # browser gives it: `focused` False waits for the screen alone.
        self.wait("var s = document.getElementById(arguments[0]);"
                  "return !!s && !s.hidden && (!arguments[1] || s.contains(document.activeElement))"
                  " && document.querySelectorAll('section.screen:not([hidden])').length === 1;",
                  screen, focused,
                  what=f"{screen} to be the one screen shown" + (", with the focus" if focused
                                                                  else ""))

    def element(self, screen, name):
        return self.driver.find_element(By.CSS_SELECTOR, f'#{screen} [data-name="{name}"]')

    def click(self, screen, name):
        self.element(screen, name).click()

    def tap(self, screen, name):
        """A tap (a touch where the engine has touch input, else a mouse click) at the middle of
        the control as the screen shows it, which must lie inside the viewport."""
        x, y, width, height = self.js("""
            var r = arguments[0].getBoundingClientRect();
            var v = window.visualViewport || { width: innerWidth, height: innerHeight };
            return [r.left + r.width / 2, r.top + r.height / 2, v.width, v.height];""",
                                      self.element(screen, name))
        check(0 <= x < width and 0 <= y < height,
              f"{screen} {name}: its middle ({x:.0f}, {y:.0f}) lies outside the "
              f"{width:.0f} x {height:.0f} viewport")
        kind = interaction.POINTER_TOUCH if self.touch and "touch" not in self.lacks \
            else interaction.POINTER_MOUSE
        actions = ActionBuilder(self.driver, mouse=PointerInput(kind, "finger"))
        actions.pointer_action.move_to_location(int(x), int(y)).pointer_down().pointer_up()
        actions.perform()

    def open_screen(self, screen):
        self.click("Form1", "Command2")
        self.wait_screen("Form7")
        self.click("Form7", MENU_BUTTON[screen])
        self.wait_screen(screen)

    def press(self, screen, keys):
        """Presses [bar, key] pairs, each on its bar, with the bar focused, and returns once the
        page has handled every key: a driver may return before a loaded browser's page has had
        the last of them (a key's release comes after its press has been handled)."""
        released = self.js("return " + KEYS_RELEASED)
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
        self.wait(f"return {KEYS_RELEASED} >= arguments[0]",
                  released + len(keys), what=f"the page to take {len(keys)} keys")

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

    def open_popup(self, width, height, features):
        """Moves the session to a window of its own with a viewport of width x height: the
        engines' main windows have toolbars that keep them wider than a phone."""
        first = self.driver.current_window_handle
        self.js(f"window.open('about:blank', '_blank', '{features},width={width},"
                f"height={height}')")
        deadline = time.monotonic() + 10
        while len(self.driver.window_handles) < 2:
            check(time.monotonic() < deadline, "the browser opened no window for the viewport")
            time.sleep(0.05)
        self.driver.switch_to.window(next(h for h in self.driver.window_handles if h != first))
        self.fit_window(width, height)

    def fit_window(self, width, height):
        """Sizes the window so that its viewport has width x height CSS pixels, or at a ratio
        that is no whole number within a pixel of it: the window's size is a whole number of CSS
        pixels (Chromium's, headless, an even one) and its frame's is not. The page sees a new
        window size a moment after the driver has set it: measure again until it holds."""
        slack = 0 if self.ratio == int(self.ratio) else 1
        outer = [width, height]
        for _ in range(10):
            self.driver.set_window_rect(width=outer[0], height=outer[1])
            try:
                self.wait("return outerWidth === arguments[0] && outerHeight === arguments[1]",
                          *outer, timeout=2, what="the window's new size")
            except Failure:
                pass
            inner = self.viewport()
            if abs(inner[0] - width) <= slack and abs(inner[1] - height) <= slack:
                return
            outer = [outer[0] + width - inner[0], outer[1] + height - inner[1]]
        raise Failure(f"{self.engine}: a viewport of {self.viewport()}, not {[width, height]}")


class ChromiumBrowser(Browser):
    engine = "chromium"
    lacks = {}
    # The trace categories the driver records, comma-separated (bench/web_trace.py); none.
    trace_categories = None

    def start(self, language):
        # A blank first page, not the browser's own start page; shared memory may be small in
        # a container.
        flags = ["--headless=new", "--disable-component-update", "--disable-gpu",
                 "--disable-dev-shm-usage", f"--user-data-dir={self.folder}",
                 f"--window-size={WINDOW[0]},{WINDOW[1]}", "--remote-debugging-port=0"]
        # What chromium-driver gives a browser it starts itself: among them no throttled
        # timers in a page the browser takes for hidden, no popup blocker.
        flags += ["--allow-pre-commit-input", "--disable-background-networking",
                  "--disable-background-timer-throttling",
                  "--disable-backgrounding-occluded-windows",
                  "--disable-client-side-phishing-detection", "--disable-default-apps",
                  "--disable-features=IgnoreDuplicateNavs,Prewarm", "--disable-hang-monitor",
                  "--disable-popup-blocking", "--disable-prompt-on-repost", "--disable-sync",
                  "--enable-automation", "--no-first-run", "--no-service-autorun",
                  "--password-store=basic", "--test-type=webdriver", "--use-mock-keychain"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        if self.ratio != 1:
            flags.append(f"--force-device-scale-factor={self.ratio}")
        if language:
            flags.append(f"--accept-lang={language}")
        # The browser is started here and the driver attached to its DevTools port at 127.0.0.1:
        # a browser the driver starts is reached at `localhost`, which a minimal system's
        # /etc/hosts may not name.
        self.process = subprocess.Popen(["/usr/bin/chromium", *flags, "about:blank"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        preexec_fn=marionette.die_with_parent)
        port_file = self.folder / "DevToolsActivePort"
        deadline = time.monotonic() + 30
        while not (port_file.exists() and port_file.read_text().strip()):
            check(self.process.poll() is None and time.monotonic() < deadline,
                  "Chromium did not open its DevTools port")
            time.sleep(0.05)
        options = webdriver.ChromeOptions()
        options.debugger_address = f"127.0.0.1:{port_file.read_text().split()[0]}"
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        if self.trace_categories:
            # The browser's trace events then come through the performance log too.
            options.add_experimental_option("perfLoggingPrefs",
                                            {"traceCategories": self.trace_categories})
        self.driver = webdriver.Chrome(service=ChromeDriverService("/usr/bin/chromedriver"),
                                       options=options)
        self.requests = {}
        self.window_viewport = self.viewport()
        if self.touch:
            self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def stop(self):
        if getattr(self, "process", None):
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            self.process = None

    def cdp(self, command, params=None):
        return self.driver.execute_cdp_cmd(command, params or {})

    def collect(self):
        super().collect()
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

    def set_viewport(self, width, height):
        # As the browser's device emulation does: a phone's viewport, and touch for a phone.
        self.cdp("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": self.ratio,
                  "mobile": self.touch})
        self.window_viewport = [width, height]

    def zoom(self, level):
        # Headless Chromium has no zoom of its own to drive. What a zoom does to the page is
        # what this does: the device pixel ratio grows by the level, the viewport shrinks by it.
        width, height = self.window_viewport
        self.cdp("Emulation.setDeviceMetricsOverride",
                 {"width": round(width / level), "height": round(height / level),
                  "deviceScaleFactor": self.ratio * level, "mobile": self.touch})
        self.zoom_level = level
        return level

    def freeze(self, frozen):
        self.cdp("Page.setWebLifecycleState", {"state": "frozen" if frozen else "active"})

    def installability_errors(self):
        return self.cdp("Page.getInstallabilityErrors")["installabilityErrors"]

    def swipe(self, x, y, dx, dy):
        # Through the browser's input pipeline, as a touch screen's: a swipe that the page does
        # not take may scroll it or go back in the history.
        self.cdp("Input.dispatchTouchEvent", {"type": "touchStart",
                                              "touchPoints": [{"x": x, "y": y}]})
        for step in range(1, 6):
            self.cdp("Input.dispatchTouchEvent",
                     {"type": "touchMove",
                      "touchPoints": [{"x": x + dx * step / 5, "y": y + dy * step / 5}]})
        self.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def wheel_notch(self, element):
        # Chromium's input pipeline, as a wheel's notch on Linux: 120 pixels.
        x, y = self.js("var r = arguments[0].getBoundingClientRect();"
                       "return [r.left + r.width / 2, r.top + r.height / 2];", element)
        self.cdp("Input.dispatchMouseEvent", {"type": "mouseWheel", "x": x, "y": y,
                                              "deltaX": 0, "deltaY": 120})

    def menu_key(self):
        for kind in ("rawKeyDown", "keyUp"):
            self.cdp("Input.dispatchKeyEvent", {"type": kind, "key": "ContextMenu",
                                                "code": "ContextMenu",
                                                "windowsVirtualKeyCode": 93})

    def drop_text(self, x, y, text):
        data = {"items": [{"mimeType": "text/plain", "data": text}], "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver", "drop"):
            self.cdp("Input.dispatchDragEvent", {"type": kind, "x": x, "y": y, "data": data})


class FirefoxBrowser(Browser):
    engine = "firefox"
    needs_error_probe = True
    lacks = {
        "installability": "whether the browser would install the page as an app is Chromium's "
                          "DevTools protocol's question (Firefox does not install web apps)",
        "drop": "Marionette has no drag from another program (Chromium's DevTools protocol "
                "drops a text into the page)",
        "menu_key": "Marionette's keys have no menu key, and headless Firefox takes no key from "
                    "a display (Chromium's DevTools protocol and WebKit's X display press it)",
    }

    def start(self, language):
        prefs = {
            "intl.accept_languages": language or "en-US",
            # A window opened by the page's script: the viewport of a phone.
            "dom.disable_open_during_load": False,
            # A tab made inactive runs no timer for a minute (see freeze).
            "dom.min_background_timeout_value": 60000,
            "dom.min_background_timeout_value_without_budget_throttling": 60000,
            "dom.timeout.enable_budget_timer_throttling": False,
        }
        if self.ratio != 1:
            prefs["layout.css.devPixelsPerPx"] = str(self.ratio)
        if self.touch:
            # A touch screen as the only pointer: coarse, no hover, with touch events.
            prefs["ui.primaryPointerCapabilities"] = 1
            prefs["ui.allPointerCapabilities"] = 1
            prefs["dom.w3c_touch_events.enabled"] = 1
        # The browser's own window (its zoom) is reachable only with system access.
        self.connection = marionette.MarionetteConnection(
            prefs, ["--remote-allow-system-access"])
        self.driver = webdriver.Remote(command_executor=self.connection)
        self.fit_window(*WINDOW)

    def stop(self):
        if getattr(self, "connection", None):
            self.connection.close()
            self.connection = None

    def set_viewport(self, width, height):
        # Firefox keeps a main window at least 500 pixels wide; a pop-up may be narrower.
        self.open_popup(width, height, "popup")

    def freeze(self, frozen):
        # Firefox has no frozen state; its background tab comes nearest: the tab made inactive,
        # as one behind another is, with its timers held back far longer than it stays so.
        self.connection.chrome("""
            gBrowser.selectedBrowser.browsingContext.isActive = arguments[0];""", not frozen)

    def swipe(self, x, y, dx, dy):
        # The driver's touch actions reach the page's script only, never the browser's panning;
        # a native touch, through the browser's own window, goes the way a touch screen's does.
        left, top, ratio = self.js("return [mozInnerScreenX, mozInnerScreenY, devicePixelRatio]")
        points = [(x + dx * step / 5, y + dy * step / 5) for step in range(6)]
        self.connection.chrome("""
            var utils = window.windowUtils, points = arguments[0], at = arguments[1];
            points.forEach(function (p, i) {
                utils.sendNativeTouchPoint(1, i < points.length - 1 ? utils.TOUCH_CONTACT
                                                                      : utils.TOUCH_REMOVE,
                                           (at[0] + p[0]) * at[2], (at[1] + p[1]) * at[2], 1, 90,
                                           null);
            });""", [list(p) for p in points], [left, top, ratio])

    def wheel_notch(self, element):
        # A native scroll event on the browser's window, which headless Firefox turns into lines
        # as its desktop widget does.
        x, y, ratio = self.js("""
            var r = arguments[0].getBoundingClientRect();
            return [mozInnerScreenX + r.left + r.width / 2, mozInnerScreenY + r.top + r.height / 2,
                    devicePixelRatio];""", element)
        self.connection.chrome("""
            window.windowUtils.sendNativeMouseScrollEvent(arguments[0], arguments[1], 0, 0,
                                                          arguments[2], 0, 0, 0, null);""",
                               round(x * ratio), round(y * ratio), self.NATIVE_NOTCH_DOWN)

    # A native scroll event's deltaY for one notch down.
    NATIVE_NOTCH_DOWN = -1

    def zoom(self, level):
        # The browser's own full zoom, as Ctrl and + set it, kept for the site.
        self.connection.chrome("FullZoom.setZoom(arguments[0]);", level)
        self.wait("return Math.abs(devicePixelRatio - arguments[0]) < 0.01",
                  self.ratio * level, what=f"Firefox's zoom to reach {level}")
        self.zoom_level = level
        return level


class VirtualDisplay:
    """An X display of this process's own (Xvfb) for the engines that need one; shared by every
    browser of the process and ended with it."""

    display = None
    process = None

    @classmethod
    def name(cls):
        if cls.display is None:
            read, write = os.pipe()
            # -displayfd: Xvfb picks a free display number and writes it back.
            cls.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write), "-screen", "0", "4000x2400x24", "-nolisten",
                 "tcp"], pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                preexec_fn=marionette.die_with_parent)
            os.close(write)
            number = b""
            while not number.endswith(b"\n"):
                chunk = os.read(read, 16)
                check(chunk, "Xvfb did not start")
                number += chunk
            os.close(read)
            cls.display = ":" + number.decode().strip()
            atexit.register(cls.close)
        return cls.display

    @classmethod
    def close(cls):
        if cls.process:
            cls.process.terminate()
            cls.process.wait()
            cls.process = None
            cls.display = None

    @classmethod
    @contextlib.contextmanager
    def xtest(cls):
        """The virtual display through libX11 and its XTest extension, with the pointer moved
        first where a caller says: yields (x11, xtest, display); what is sent is flushed."""
        x11 = ctypes.CDLL("libX11.so.6")
        xtest = ctypes.CDLL("libXtst.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XStringToKeysym.restype = ctypes.c_ulong
        x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        xtest.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                               ctypes.c_int, ctypes.c_ulong]
        xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                            ctypes.c_ulong]
        xtest.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                               ctypes.c_ulong]
        display = x11.XOpenDisplay(cls.name().encode())
        check(display, "cannot open the virtual display")
        try:
            yield x11, xtest, display
            x11.XFlush(display)
        finally:
            x11.XCloseDisplay(display)

    @classmethod
    def press(cls, at, *keysyms):
        """Presses keys together, as a keyboard does, with the pointer at `at` (X pixels), so
        that the window under it takes them: the browser's own shortcuts, which the driver's
        keys, sent to the page, never reach."""
        with cls.xtest() as (x11, xtest, display):
            xtest.XTestFakeMotionEvent(display, -1, at[0], at[1], 0)
            codes = [x11.XKeysymToKeycode(display, x11.XStringToKeysym(k.encode()))
                     for k in keysyms]
            for code in codes:
                xtest.XTestFakeKeyEvent(display, code, True, 0)
            for code in reversed(codes):
                xtest.XTestFakeKeyEvent(display, code, False, 0)

    @classmethod
    def button(cls, at, button):
        """Moves the pointer to `at` (X pixels), then presses and lets go of a mouse button (4
        and 5 are a wheel's notch up and down), or none."""
        with cls.xtest() as (_, xtest, display):
            xtest.XTestFakeMotionEvent(display, -1, at[0], at[1], 0)
            if button is not None:
                xtest.XTestFakeButtonEvent(display, button, True, 0)
                xtest.XTestFakeButtonEvent(display, button, False, 0)


class PacedConnection(RemoteConnection):
    """The connection to WebKitWebDriver, which hands input on one key at a time and lets the
    page render twice after each. WebKitGTK's web process now and then stops on an internal
    assertion when the driver's keys come faster than the page renders what they change: in one
    run of the WebKit tests in a few, nearly always within a chain of several keys; not once in
    hundreds of cases with the keys paced so."""

    def execute(self, command, params):
        if command != Command.W3C_ACTIONS or not any(s["actions"] for s in params["actions"]):
            return super().execute(command, params)
        session, sources = params["sessionId"], params["actions"]
        ticks = max(len(source["actions"]) for source in sources)
        start = 0
        response = None
        for tick in range(ticks):
            key_up = any(tick < len(source["actions"]) and
                         source["actions"][tick]["type"] == "keyUp" for source in sources)
            if not key_up and tick < ticks - 1:
                continue
            # The ticks up to this key's release, each source's actions in step.
            batch = [dict(source, actions=source["actions"][start:tick + 1])
                     for source in sources if start < len(source["actions"])]
            start = tick + 1
            response = super().execute(command, {"sessionId": session, "actions": batch})
            if response.get("status"):
                return response
            if key_up:
                super().execute(Command.W3C_EXECUTE_SCRIPT_ASYNC,
                                {"sessionId": session, "script": TWO_FRAMES, "args": []})
        return response


class WebKitBrowser(Browser):
    engine = "webkit"
    needs_error_probe = True
    lacks = {
        "freeze": "WebKitWebDriver has no command to freeze a page as a hidden tab is frozen "
                  "(Chromium's DevTools protocol has one)",
        "installability": "whether the browser would install the page as an app is Chromium's "
                          "DevTools protocol's question (MiniBrowser installs no web apps)",
        "touch": "WebKitGTK's driver turns touch input into mouse input: its taps are clicks",
        "drop": "WebKitWebDriver has no drag from another program (Chromium's DevTools protocol "
                "drops a text into the page)",
        "http_cache": "MiniBrowser's automation session is ephemeral and keeps no HTTP cache: "
                      "every request reaches the server, one with cache 'only-if-cached' too, so "
                      "a file that the page or the worker asks for again is asked again",
        "wasm_violation_report": "WebKit refuses the module under the policy without a "
                                 "securitypolicyviolation report; its CompileError names the "
                                 "policy instead",
        "fractional_ratio": "WebKitGTK takes its device pixel ratio from GDK_SCALE, a whole "
                            "number, and its zoom leaves devicePixelRatio at 1: no driver or "
                            "setting gives it a ratio of 1.25 or 1.5",
        "print": "WebKitWebDriver has no command to print a page (the WebDriver print command "
                 "is unknown to it), and MiniBrowser prints only through its own dialog",
        "same_repaint": "WebKitGTK squeezes a caption's lines to the program's lengths only once "
                        "it has laid them out, which it does not for the page's early title, and "
                        "a shadow's blur may come out a level apart from one paint to the next",
    }
    MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
    # MiniBrowser's zoom: each Ctrl and + multiplies it by this.
    ZOOM_STEP = 1.2

    def start(self, language):
        check(self.ratio == int(self.ratio),
              f"WebKitGTK scales by whole device pixel ratios only, not {self.ratio}")
        env = dict(os.environ, DISPLAY=VirtualDisplay.name(), GDK_SCALE=str(int(self.ratio)))
        env.pop("GDK_DPI_SCALE", None)
        env.update(self.locale(language or "en-US"))
        options = WebKitOptions()
        options.binary_location = self.MINIBROWSER
        options.add_argument("--automation")
        options.add_argument("--javascript-can-open-windows-automatically=true")
        # What MiniBrowser says, a crash of its web process among it.
        self.log = self.folder / "minibrowser.log"
        self.service = WebKitDriverService("/usr/bin/WebKitWebDriver", env=env,
                                           log_path=str(self.log))
        self.service.start()
        self.driver = webdriver.Remote(command_executor=PacedConnection(self.service.service_url,
                                                                       keep_alive=True),
                                       options=options)
        self.fit_window(*WINDOW)

    def menu_key(self):
        rect = self.driver.get_window_rect()
        VirtualDisplay.press((rect["x"] + 100, rect["y"] + 100), "Menu")

    def wheel_notch(self, element):
        # The wheel's button 5 through the X server, as a mouse's notch reaches GTK. Where the
        # page lies on the X screen: a move of the pointer into the window shows it.
        rect = self.driver.get_window_rect()
        self.js("window.movarelPointer = null; addEventListener('mousemove', function (e) {"
                "  window.movarelPointer = [e.screenX - e.clientX, e.screenY - e.clientY];"
                "}, { once: true });")
        inside = (rect["x"] + rect["width"] // 2, rect["y"] + rect["height"] // 2)
        VirtualDisplay.button(inside, None)
        VirtualDisplay.button((inside[0] + 1, inside[1] + 1), None)
        left, top = self.wait("return window.movarelPointer", what="the pointer in the page")
        x, y = self.js("var r = arguments[0].getBoundingClientRect();"
                       "return [r.left + r.width / 2, r.top + r.height / 2];", element)
        VirtualDisplay.button((round(left + x), round(top + y)), 5)

    def long_press(self, x, y, seconds=0.8):
        raise Skip(self.lacks["touch"])

    def click(self, screen, name):
        if self.zoom_level == 1:
            return super().click(screen, name)
        # Under MiniBrowser's zoom WebKitWebDriver puts pointer input at unzoomed coordinates,
        # so that a click lands elsewhere; the button takes the click event of the element.
        self.js("arguments[0].click()", self.element(screen, name))

    def locale(self, language):
        """WebKitGTK takes navigator.language from the C library's locale: the C locale reads
        as en-US; another language needs its locale, compiled here when the system lacks it."""
        if language == "en-US":
            return {"LC_ALL": "C"}
        name = language.replace("-", "_") + ".UTF-8"
        have = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
        if name.lower().replace("utf-8", "utf8") in [n.lower() for n in have]:
            return {"LC_ALL": name}
        folder = self.folder / "locales"
        folder.mkdir()
        subprocess.run(["localedef", "-i", language.replace("-", "_"), "-f", "UTF-8",
                        str(folder / name)], check=True, capture_output=True)
        return {"LC_ALL": name, "LOCPATH": str(folder)}

    def stop(self):
        if getattr(self, "service", None):
            self.service.stop()
            self.service = None
            text = self.log.read_text(errors="replace") if self.log.exists() else ""
            if "WebProcess CRASHED" in text:
                self.errors.append(ENGINE_CRASHED)

    def set_viewport(self, width, height):
        # MiniBrowser's main window keeps its toolbar, at least 447 pixels wide; a pop-up
        # without one takes any size.
        self.open_popup(width, height, "toolbar=no,location=no,menubar=no")

    def zoom(self, level):
        # MiniBrowser's own zoom, by its keyboard shortcut through the X server. WebKit keeps
        # devicePixelRatio at 1 under zoom; the viewport shrinks by the level.
        steps = min(range(1, 8), key=lambda n: abs(self.ZOOM_STEP ** n - level))
        width = self.viewport()[0]
        rect = self.driver.get_window_rect()
        for _ in range(steps):
            VirtualDisplay.press((rect["x"] + 100, rect["y"] + 100), "Control_L", "KP_Add")
        reached = self.zoom_level * self.ZOOM_STEP ** steps
        self.wait("return Math.abs(innerWidth - arguments[0]) <= 1", round(width / reached),
                  what=f"MiniBrowser's zoom to reach {reached:.3f}")
        self.zoom_level = reached
        return reached


ENGINES = {cls.engine: cls for cls in (ChromiumBrowser, FirefoxBrowser, WebKitBrowser)}
