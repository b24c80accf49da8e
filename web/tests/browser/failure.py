# SPDX-License-Identifier: GPL-3.0-or-later
"""When something goes wrong or is slow to start: a trapping module, a blocked module, the title
the page comes with, a script or module that does not arrive whole from a server or a file (the
start-up guard's notice), a slow module waited for, and each file asked for once under no-store."""

import time

from selenium.webdriver.common.by import By

from browsers import check
from browser.helpers import differing, failure_shown, png_pixels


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
    ("movarel.wasm", "missing", lambda data: (404, {}, b"")),
    ("movarel.wasm", "cut short", lambda data: (
        200, {"Content-Type": "application/wasm"}, data[:len(data) // 2])),
]


# The server's answer for sw.js in a test that counts the page's own requests: with no worker,
# nothing asks for the site's files to keep them for offline use.
NO_WORKER = (404, {}, b"")


def without_worker(b, also=None):
    """Takes from the errors collected those that say the page could not register its worker
    (and `also`, a text the test expects in the console)."""
    b.errors = [e for e in b.collect()
                if "sw.js" not in e and "Movarel no se guarda" not in e and
                "A bad HTTP response code (404) was received when fetching" not in e and
                (also is None or also not in e)]


def module_rule(ctx, content_type, delay_s=0):
    """A server's rule with no worker that answers the module with its bytes as `content_type`,
    after `delay_s` seconds; and the list of the module's requests it records."""
    data = (ctx.site / "movarel.wasm").read_bytes()
    asked = []

    def rule(path):
        if path == "/sw.js":
            return NO_WORKER
        if path != "/movarel.wasm":
            return None
        asked.append(path)
        time.sleep(delay_s)
        return 200, {"Content-Type": content_type}, data
    return rule, asked


def test_module_of_another_type(ctx):
    """A server that sends the module as application/octet-stream, as many do unless told: the
    program starts from the module's bytes, asked for once."""
    untyped, asked = module_rule(ctx, "application/octet-stream")
    b = ctx.browser()
    b.open(ctx.serve(rule=untyped))
    check(asked == ["/movarel.wasm"], f"the module was asked for {len(asked)} times")
    without_worker(b, also="movarel.wasm no se compila al llegar")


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


def test_no_frames(ctx):
    """A page the browser paints no frames for, as a frame scrolled out of its parent's view:
    the program, which waits for the title's frame before it starts, starts all the same."""
    b = ctx.browser(before_scripts="window.requestAnimationFrame = function () { return 1; };")
    for url in (ctx.serve(), ctx.file_url(b, ctx.single)):
        b.open(url)


def test_slow_module(ctx):
    """A module that arrives long after the start bound would have passed: the page waits for it
    and starts, never showing the failure notice."""
    # The server's line is slow: five bounds pass while the module is on its way.
    slowly, asked = module_rule(ctx, "application/wasm", delay_s=5)
    # Once the module has come, its compilation and the program's start have a bound's time: a
    # second, which a loaded machine needs, where the start that never comes is given 200 ms.
    b = ctx.browser(before_scripts=SHORT_BOUND + """
        window.movarelNoticeShown = false;
        new MutationObserver(function () {
            var notice = document.getElementById('ended');
            if (notice && !notice.hidden) window.movarelNoticeShown = true;
        }).observe(document, { subtree: true, childList: true, attributes: true });""")
    b.open(ctx.serve(rule=slowly))
    check(b.js("return window.movarelNoticeShown") is False,
          "the failure notice showed while the module was arriving")
    check(asked == ["/movarel.wasm"], f"the module was asked for {len(asked)} times")
    without_worker(b)



def test_no_store_page(ctx):
    """Under Cache-Control: no-store, where nothing is kept to be asked for again, a first visit
    with no worker (as over plain HTTP) asks for each file once: the faces the page preloads and
    the module the guard asks for are the ones it uses, and the tab's icon is another file than
    the installed app's."""
    b = ctx.browser()
    ctx.serve(rule=lambda path: NO_WORKER if path == "/sw.js" else None,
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
    check(not twice, f"asked for more than once: {twice} in {asked}")
    without_worker(b)


# Every test_<name> function is a test (CMake reads their names from this file): once per engine,
# but those that look at the built files alone, once; those that measure real time run with
# nothing beside them.
