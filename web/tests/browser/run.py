# SPDX-License-Identifier: GPL-3.0-or-later
"""A run in the page's time: its ticks against the desktop's, a slow machine, a hidden tab, and
no timer at all while nothing runs."""

import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

from browsers import MENU_BUTTON, check
from browser.helpers import TICK_S, MOVABLE, same_texts, open_run_case


# The tests that measure real time, run with nothing beside them.
REAL_TIME = ["run", "slow_tick", "hidden_tab"]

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
        // The pixels each repaint of a tick sends (the rectangle of the image it puts, when it
        // names one); a tick runs outside any input event.
        window.painted = [];
        var put = CanvasRenderingContext2D.prototype.putImageData;
        CanvasRenderingContext2D.prototype.putImageData = function (data) {
            var area = arguments.length >= 7 ? arguments[5] * arguments[6]
                                             : data.width * data.height;
            if (!window.event) painted.push(area);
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
