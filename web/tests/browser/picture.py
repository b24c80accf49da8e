# SPDX-License-Identifier: GPL-3.0-or-later
"""The picture: the same pixels after the same history at every ratio and zoom, and what reaches
the screen against the canvas's own store."""

import base64
import math
import time

from browsers import MENU_BUTTON, Skip, check
from browser.helpers import MOVABLE, check_same_picture, ZOOM, png_pixels, choose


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
