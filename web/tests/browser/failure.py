# SPDX-License-Identifier: GPL-3.0-or-later
"""When something goes wrong or is slow to start: a trapping module, a blocked module, and the
title the page comes with."""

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
