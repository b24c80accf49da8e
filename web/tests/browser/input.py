# SPDX-License-Identifier: GPL-3.0-or-later
"""The user's input: keys and Tab's order, the mouse on a bar, a held bar, the wheel, touch."""

import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from browsers import KEYS, MENU_BUTTON, check
from common import Failure
from browser.helpers import MOVABLE


# What Tab has focused: its name and, in a box, whether its whole text is selected.
FOCUSED = """
    var el = document.activeElement;
    var whole = el.tagName !== 'INPUT' ||
                (el.selectionStart === 0 && el.selectionEnd === el.value.length);
    return [el.getAttribute('data-name'), whole];"""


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
