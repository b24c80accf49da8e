# SPDX-License-Identifier: GPL-3.0-or-later
"""The lesson's tools: the address and the line of what it left out, the picture's menu and its
hint, the run's data, the picture, the graph and its panel's fit."""

import base64
import csv
import io
import math
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from browsers import check, MENU_BUTTON
from browser.helpers import (same_texts, check_same_picture, ZOOM, AXE_RUN, MENU_SHOWN, png_pixels,
                             picture_canvas, right_click, choose, open_run_case, PRINT_CAUGHT,
                             PRINT_CLOSED, read_pdf, check_printed)


# The picture menu's entries as the program gives them, and which are disabled before a run:
# the run's data's, the worksheet's, and the series' but "Ver serie".
MENU_ENTRIES = ["Copiar enlace", "Copiar datos", "Guardar datos\u2026", "Copiar imagen",
                "Guardar imagen\u2026", "Ver gr\u00e1fica", "Imprimir hoja\u2026", "Ver serie",
                "Copiar serie",
                "Guardar serie\u2026", "Vaciar serie"]
NEEDS_RUN = [False, True, True, False, False, False, True, False, True, True, True]
LAST = len(MENU_ENTRIES) - 1

# What the page says (its polite live region) and whether it shows.
SAYS = """(function () {
    var line = document.querySelector('#frame .said');
    return [document.querySelector('#frame [role="status"]').textContent,
            !!line && line.offsetWidth > 1];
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
MENU_STATE = """
    var menu = document.querySelector('#frame [role="menu"]');
    var items = Array.prototype.slice.call(menu.querySelectorAll('[role="menuitem"]'));
    var box = menu.getBoundingClientRect();
    return [!menu.hidden && menu.getClientRects().length > 0,
            items.map(function (i) { return i.textContent; }),
            items.map(function (i) { return i.getAttribute('aria-disabled') === 'true'; }),
            items.indexOf(document.activeElement),
            [box.left, box.top, box.height, document.documentElement.clientHeight]];"""


def menu_state(b):
    return b.js(MENU_STATE)


def menu_top(place, y):
    """Where the menu state's `place` should have its top for a menu opened at y: downwards from
    there, or upwards where the window has no room below it."""
    return y if y + place[2] <= place[3] else y - place[2]


def picture_middle(b, screen):
    return b.js("var r = arguments[0].getBoundingClientRect();"
                "return [r.left + r.width / 2, r.top + r.height / 2];", picture_canvas(b, screen))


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
        b.driver.find_element(By.CSS_SELECTOR, "#frame .said button").click()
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


# The line the page says as the screen shows it: its text, its tooltip and its box, how many lines
# its text's glyphs take and whether that text is cut; the shown screen's box; the box of every
# control of the screen, of its caption and of its close box; and the line's ×: its accessible
# name and the text it is described by.
SAID_LINE = """
    var line = document.querySelector('#frame .said');
    var section = line.closest('section');
    var text = line.querySelector('.line'), close = line.querySelector('button');
    var box = function (el) {
        var r = el.getBoundingClientRect();
        return [r.left, r.top, r.right, r.bottom];
    };
    var range = document.createRange();
    range.selectNodeContents(text);
    var others = Array.prototype.slice.call(section.querySelectorAll(
        '.client [data-name], :scope > .titlebar > .caption, :scope > .titlebar > .close'));
    return {
        text: text.textContent, tooltip: text.title, box: box(line.querySelector('.box')),
        glyphLines: Array.prototype.filter.call(range.getClientRects(), function (r) {
            return r.width > 0; }).map(function (r) { return Math.round(r.top); })
            .filter(function (top, i, all) { return all.indexOf(top) === i; }).length,
        cut: text.scrollWidth > text.clientWidth, screen: box(section),
        controls: others.map(function (el) {
            return [el.getAttribute('data-name') || el.className, box(el)]; }),
        closeName: close.getAttribute('aria-label'),
        describes: document.getElementById(close.getAttribute('aria-describedby')).textContent
    };"""


def overlap(a, b):
    return min(a[2], b[2]) - max(a[0], b[0]) > 0 and min(a[3], b[3]) - max(a[1], b[1]) > 0


def check_said_line(b, where):
    line = b.js(SAID_LINE)
    status, shown = b.js(SAID)
    check(shown and status and line["text"] == status == line["tooltip"] == line["describes"],
          f"{where}: the line {line['text'][:80]!r}, its tooltip {line['tooltip'][:80]!r} and "
          f"the live region's {status[:80]!r} differ")
    check(len(status) < 1000, f"{where}: the page says {len(status)} characters")
    check(line["glyphLines"] == 1 and line["cut"],
          f"{where}: the line takes {line['glyphLines']} lines, cut: {line['cut']}")
    box, screen = line["box"], line["screen"]
    check(screen[0] <= box[0] and box[2] <= screen[2] and screen[1] <= box[1] and
          box[3] <= screen[1] + (screen[3] - screen[1]) * 26 / 559 + 0.5,
          f"{where}: the line at {box} is not in the title bar of the screen at {screen}")
    covered = [name for name, place in line["controls"] if overlap(box, place)]
    check(not covered, f"{where}: the line at {box} covers {covered}")
    check(line["closeName"] == "Cerrar el aviso", f"{where}: its × is named {line['closeName']!r}")


def test_said_line(ctx):
    """What an address leaves out, whatever its length (a screen's name of a megabyte, a hundred
    words a screen does not have), shows as one line cut in the shown screen's title bar, at full
    size and scaled, with the whole line as its tooltip and in the live region, covering no
    control, no caption and no close box; Tab reaches its ×, which Enter presses; Escape closes it,
    and so do a bar's key and a click. axe-core finds nothing with it shown."""
    url = ctx.serve()
    b = ctx.browser()
    words = "#plano-inclinado?" + "&".join(f"palabra{i}=1" for i in range(100))
    # A megabyte, within the longest address Firefox takes (2 ** 20 characters in all).
    long_name = "#" + "x" * 1000000
    for window in ((1280, 800), (640, 480)):
        b.fit_window(*window)
        b.driver.get("about:blank")
        b.driver.get(url + words)
        b.wait_screen("Form2")
        b.wait(f"return {SAYS}[1]", what="the line of a hundred words left out")
        check_said_line(b, f"a hundred words in a window of {window}")
        b.js("location.hash = arguments[0]", long_name)
        b.wait(f"return {SAYS}[0].indexOf('no es una pantalla') > 0",
               what="the line of a screen name of a megabyte")
        check_said_line(b, f"a screen name of a megabyte in a window of {window}")
        b.wait("return location.href.length < 200",
               what="the address of a megabyte to give way to the set-up's")
    b.js(ctx.axe.read_text(encoding="utf-8") + "\n;window.axe = axe;")
    violations = b.js_async(AXE_RUN, timeout=60)
    check(violations == [], f"axe-core with the page's line shown: {violations}")

    # Tab from the screen's last control goes round to the ×; Enter closes the line and the
    # focus stays on the screen.
    controls = b.js("return document.querySelectorAll('#Form2 [data-focusable]').length")
    for _ in range(controls):
        b.driver.switch_to.active_element.send_keys(Keys.TAB)
        if b.js("return document.activeElement.closest('.said') !== null"):
            break
    check(b.js("return document.activeElement.closest('.said') !== null"),
          f"Tab does not reach the line's × in {controls} presses")
    b.driver.switch_to.active_element.send_keys(Keys.ENTER)
    check(b.js(SAID) == ["", False] and b.js("return document.activeElement.id") == "Form2",
          f"Enter on the × leaves {b.js(SAID)}, the focus on "
          f"{b.js('return document.activeElement.outerHTML.slice(0, 80)')}")

    # Each address opens its screen anew.
    for close in ("Escape", "a bar's key", "a click"):
        # Once the address names the set-up shown, a new one is a change of address.
        b.wait("return location.hash.indexOf('#plano-inclinado?angulo=') === 0",
               what="the address to name the set-up shown")
        b.js("location.hash = arguments[0]", words if close != "Escape" else long_name)
        b.wait(f"return {SAYS}[1]", what=f"the line again, for {close}")
        if close == "Escape":
            b.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
        elif close == "a bar's key":
            b.js("arguments[0].focus()", b.element("Form2", "HScroll1"))
            b.driver.switch_to.active_element.send_keys(Keys.ARROW_RIGHT)
            check(b.texts("Form2")["Text1"] != "0", "the bar took no key")
        else:
            b.driver.find_element(By.CSS_SELECTOR, '#Form2 [data-name="Text2"]').click()
        check(b.js(SAID) == ["", False], f"{close} leaves the line {b.js(SAID)}")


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
    # Above the middle: the menu opens downwards from there in the test's window.
    right_click(b, screen, 40, -120)
    shown, texts, disabled, focused, place = menu_state(b)
    check(shown and texts == MENU_ENTRIES, f"a right click opens the menu {texts}")
    check(disabled == NEEDS_RUN, f"before a run the entries' disabled states are {disabled}")
    middle = picture_middle(b, screen)
    check(focused == 0 and abs(place[0] - middle[0] - 40) <= 1 and
          abs(place[1] - middle[1] + 120) <= 1,
          f"the menu opens at the click, {place}, with its first entry focused ({focused})")
    b.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
    check(not menu_state(b)[0] and b.js("return document.activeElement.id") == screen,
          "Escape closes the menu and gives the focus back to the screen")

    bar = b.element(screen, "HScroll2")
    b.js("arguments[0].focus()", bar)
    ActionChains(b.driver).key_down(Keys.SHIFT).send_keys(Keys.F10).key_up(Keys.SHIFT).perform()
    shown, _, _, focused, place = menu_state(b)
    check(shown and focused == 0 and abs(place[0] - middle[0]) <= 1 and
          abs(place[1] - menu_top(place, middle[1])) <= 1, f"Shift+F10 opens the menu at the picture's middle "
                                    f"({place}, {middle}), its first entry focused")
    for key, to in ((Keys.ARROW_DOWN, 1), (Keys.END, LAST), (Keys.ARROW_DOWN, 0),
                    (Keys.ARROW_UP, LAST), (Keys.HOME, 0)):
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
    check(abs(place[0] - x) <= 1 and abs(place[1] - menu_top(place, y)) <= 1,
          f"the menu opens at the finger ({place}, {[x, y]})")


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
    check(name == case["files"]["es"][0], f"the data's file is named {name!r}, on the desktop "
                                          f"{case['files']['es'][0]!r}")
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
        check(name == case["files"]["C"][1], f"the picture's file is named {name!r}, on the "
                                             f"desktop {case['files']['C'][1]!r}")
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


# The heads of the run data's table of marks, the panel's table's heads.
MARK_HEADS = ["Tiempo (s)", "Distancia (m)", "Velocidad (m/s)", "Momento"]


def desktop_marks(case):
    """The rows of the desktop's run data under its heads of the marks, cell by cell."""
    lines = [line.split("\t") for line in case["runData"]["C"].split("\n") if line]
    return lines[lines.index(MARK_HEADS) + 1:]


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
    # A window the panel fits, its graph unscaled at the zoom too.
    b = ctx.browser(viewport=(1280, 800))
    b.open(ctx.serve())
    b.open_screen(screen)
    # By the keyboard: a right click before a drag leaves WebKit's driver holding that button.
    b.js("arguments[0].focus()", b.element(screen, "HScroll1"))
    ActionChains(b.driver).key_down(Keys.SHIFT).send_keys(Keys.F10).key_up(Keys.SHIFT).perform()
    for _ in range(MENU_ENTRIES.index("Ver gr\u00e1fica")):
        b.driver.switch_to.active_element.send_keys(Keys.ARROW_DOWN)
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
    # Ended: its last point the end's and the start free again (while it goes, the start is
    # held).
    b.wait("var rows = document.querySelectorAll('#frame .lesson-graph tbody tr');"
           "return !arguments[0].disabled && rows.length > 0 &&"
           "rows[rows.length - 1].lastElementChild.textContent === arguments[1];", start,
           desktop_marks(case)[-1][-1], timeout=30, what="the first run's end")
    first = graph_rows(b)
    b.press(screen, case["keys"])
    b.js("arguments[0].focus()", start)
    b.driver.switch_to.active_element.send_keys(Keys.SPACE)
    run_to_end(b, case, start=False)
    expected = desktop_marks(case)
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
    expected = desktop_marks(case)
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


def test_menu_hint(ctx):
    """Each simulation screen's picture says that it has a menu, in the desktop's words: its
    tooltip, and its description for screen readers, which is no live region (it is not heard
    again as the picture changes) and stays out of the picture's own changing description."""
    b = ctx.browser()
    b.open(ctx.serve())
    hint = ctx.fixture["menuHint"]
    shown = "Form1"
    for screen in ("Form2", "Form3", "Form6"):
        b.click(shown, "Command2")
        b.wait_screen("Form7")
        b.click("Form7", MENU_BUTTON[screen])
        b.wait_screen(screen)
        shown = screen
        said = b.js("""
            var c = arguments[0], d = document.getElementById(c.getAttribute('aria-describedby'));
            return [c.title, d ? d.textContent : null, d ? !!d.closest('[aria-live], [role=status]')
                    : null, document.getElementById(c.getAttribute('aria-labelledby'))
                    .textContent];""", picture_canvas(b, screen))
        check(said[:3] == [hint, hint, False] and hint not in said[3],
              f"{screen}: the picture's tooltip, description, its being live and its name are "
              f"{said}, the desktop's hint {hint!r}")


# The graph's panel, its table, its graph and its close box: their boxes, how far the panel, its
# body and its table scroll across and the panel and its body down, CSS pixels; the window's
# size.
GRAPH_FIT = """
    var g = document.querySelector('#frame [role="dialog"]'), p = g.querySelector('.points');
    var body = p.parentNode, room = document.documentElement;
    var box = function (el) {
        var r = el.getBoundingClientRect();
        return [r.left, r.top, r.right, r.bottom];
    };
    var across = function (el) { return el.scrollWidth - el.clientWidth; };
    return { panel: box(g), points: box(p), canvas: box(g.querySelector('canvas')),
             close: box(g.querySelector('.close')),
             across: [across(g), across(body), across(p)],
             down: g.scrollHeight - g.clientHeight + body.scrollHeight - body.clientHeight,
             room: [room.clientWidth, room.clientHeight] };"""


def graph_fits(b, window):
    """Whether the graph's panel lies within the window and neither it nor its table scrolls
    sideways; what is wrong, else None."""
    fit = b.js(GRAPH_FIT)
    panel, room = fit["panel"], fit["room"]
    if fit["across"] != [0, 0, 0]:
        return (f"in a window of {window} the panel, its body and its table scroll across by "
                f"{fit['across']}")
    if not (panel[0] >= -0.5 and panel[1] >= -0.5 and panel[2] <= room[0] + 0.5 and
            panel[3] <= room[1] + 0.5):
        return f"in a window of {window} ({room}) the panel lies at {panel}"
    close = fit["close"]
    if not (panel[1] <= close[1] and close[3] <= panel[1] + 26 and close[2] <= panel[2]):
        return f"in a window of {window} the close box at {close} is out of the panel's {panel}"
    return None


def test_graph_fits(ctx):
    """The graph's panel after a run, in a window of 1280 x 800, fits it whole, the graph and its
    table of four columns side by side, with no scroll across or down; in smaller windows, and
    when the window is made smaller under it, it keeps within the window and scrolls only down,
    the table below the graph, its title bar and close box in sight."""
    b, case = open_run_case(ctx)
    screen = case["screen"]
    b.fit_window(1280, 800)
    run_to_end(b, case)
    choose(b, screen, MENU_ENTRIES.index("Ver gr\u00e1fica"))
    b.wait("return !document.querySelector('#frame [role=\"dialog\"]').hidden",
           what="the graph's panel")
    check(graph_rows(b) == desktop_marks(case), "the panel does not show the run's marks")
    fit = b.js(GRAPH_FIT)
    problem = graph_fits(b, (1280, 800))
    check(problem is None, problem)
    check(fit["down"] == 0 and abs(fit["points"][1] - fit["canvas"][1]) < 1 and
          fit["points"][0] >= fit["canvas"][2],
          f"at 1280 x 800 the panel scrolls down by {fit['down']}, its table at "
          f"{fit['points']}, the graph at {fit['canvas']}")
    for window in ((900, 700), (640, 480)):
        # The window made smaller under the open panel, then the panel opened afresh in it.
        b.fit_window(*window)
        deadline = time.monotonic() + 10
        while graph_fits(b, window) is not None:
            check(time.monotonic() < deadline, f"made smaller: {graph_fits(b, window)}")
            time.sleep(0.05)
        b.driver.find_element(By.CSS_SELECTOR, '#frame [role="dialog"] .close').click()
        choose(b, screen, MENU_ENTRIES.index("Ver gr\u00e1fica"))
        problem = graph_fits(b, window)
        check(problem is None, f"opened afresh: {problem}")
        fit = b.js(GRAPH_FIT)
        check(fit["points"][1] >= fit["canvas"][3],
              f"in a window of {window} the table at {fit['points']} is not below the graph "
              f"at {fit['canvas']}")


# Counts, in the page, the program's notices that the shown run's record changed and the lesson's
# calls for the graph: the version it asks for, the graph it has drawn. Set once the graph has
# been drawn, when each export has replaced itself with the module's own function.
COUNT_GRAPH_CALLS = """
    var counts = window.graphCalls = { notices: 0, versions: 0, draws: 0, ticks: 0 };
    var page = Module.page, changed = page.runChanged;
    page.runChanged = function () {
        counts.notices += 1;
        return changed.apply(page, arguments);
    };
    // The tick's export replaces itself at its first call: one on no control.
    Module._movarel_tick(-1);
    [['_movarel_run_version', 'versions'], ['_movarel_graph', 'draws'],
     ['_movarel_tick', 'ticks']].forEach(function (c) {
        var call = Module[c[0]];
        Module[c[0]] = function () {
            counts[c[1]] += 1;
            return call.apply(null, arguments);
        };
    });"""
GRAPH_CALLS = "return window.graphCalls;"


def test_graph_follows_record(ctx):
    """With the graph open, the lesson asks the program for it only when the program has said
    that the run's record changed: not for a bar's keys, which leave the record as it was, nor at
    a tick that adds no mark (fewer notices than ticks); every notice of a run is looked at once
    and drawn at most once, and the table ends with the desktop's marks."""
    case = next(c for c in ctx.fixture["cases"] if c["run"])
    screen = case["screen"]
    b = ctx.browser()
    b.open(ctx.serve())
    b.open_screen(screen)
    b.press(screen, case["keys"])
    choose(b, screen, 5)
    b.wait("return !document.querySelector('#frame [role=\"dialog\"]').hidden;",
           what="the graph's panel to open")
    b.js(COUNT_GRAPH_CALLS)
    # A step up and back: the same set-up, two calls that change no record.
    b.press(screen, [["HScroll1", "PageUp"], ["HScroll1", "PageDown"]])
    check(b.js(GRAPH_CALLS) == {"notices": 0, "versions": 0, "draws": 0, "ticks": 0},
          f"a bar's keys made {b.js(GRAPH_CALLS)}")
    b.js("arguments[0].focus()", b.element(screen, "Command1"))
    b.driver.switch_to.active_element.send_keys(Keys.SPACE)
    run_to_end(b, case, start=False)
    counts = b.js(GRAPH_CALLS)
    check(counts["notices"] > 0 and counts["versions"] == counts["notices"] and
          0 < counts["draws"] <= counts["notices"] and counts["notices"] < counts["ticks"],
          f"in {counts['ticks']} ticks the run gave {counts['notices']} notices, the lesson asked "
          f"for {counts['versions']} versions and drew {counts['draws']} graphs")
    expected = desktop_marks(case)
    check(graph_rows(b) == expected, f"the table's points {graph_rows(b)} are not the marks of "
                                     f"the desktop's run {expected}")


# The shown screen's title bar's caption, and its labels' and boxes' texts, as the screen shows
# them: what its worksheet sets out.
SCREEN_SHOWN = """
    var section = document.getElementById(arguments[0]), out = [];
    section.querySelectorAll('.label[data-name], input[data-name]').forEach(function (el) {
        out.push(el.tagName === 'INPUT' ? el.value : el.textContent);
    });
    return [section.querySelector(':scope > .titlebar .caption').textContent, out];"""


def test_worksheet(ctx):
    """"Imprimir hoja…" waits for a run, then hands the browser's print dialog the program's A4
    worksheet alone: one page in portrait that holds the screen's title, its labels and its
    boxes' texts as the screen shows them, the table's heads and the observations as text, and
    the picture and the graph as images of at least 200 dots per inch; the document takes the
    run's name while it prints, and the sheet goes once the dialog has closed. In the served site
    and the one-file page, under their content policies."""
    entry = MENU_ENTRIES.index("Imprimir hoja\u2026")
    case = next(c for c in ctx.fixture["cases"] if c["run"])
    screen = case["screen"]
    b = ctx.browser()
    for where, url in (("the site", ctx.serve()), ("the one-file page", ctx.file_url(b, ctx.single))):
        b.open(url)
        b.open_screen(screen)
        b.press(screen, case["keys"])
        b.js(PRINT_CAUGHT)
        choose(b, screen, entry)
        check(b.js("return movarelPrinted.length") == 0 and menu_state(b)[0],
              f"{where}: before a run the entry is disabled and prints nothing")
        b.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
        run_to_end(b, case)
        title, texts = b.js(SCREEN_SHOWN, screen)
        page_title = b.js("return document.title")
        choose(b, screen, entry)
        b.wait("return movarelPrinted.length === 1", what=f"{where}: the print dialog")
        name = case["files"]["C"][0].rsplit(".", 1)[0]
        check(b.js("return movarelPrinted[0]") == [name, True],
              f"{where}: the print dialog was opened with {b.js('return movarelPrinted[0]')}, "
              f"not the sheet titled {name!r}")
        if not ctx.lacks("print"):
            pdf = read_pdf(b.print_pdf(), f"worksheet_{ctx.engine}_{where.split()[-1]}.pdf")
            heads = [w for head in ("Tiempo (s)", "Distancia (m)", "Velocidad (m/s)", "Momento")
                     for w in head.split()]
            check_printed(pdf, 2, [title.rstrip("."), "Ajustes", "Resultados", "Observaciones",
                                   "Tabla del movimiento", "Inicio", "Fin"] + texts + heads,
                          ["Iniciar Movimiento", "Clic derecho"], where)
        b.js(PRINT_CLOSED)
        check(b.js("return [!document.getElementById('lesson-sheet'), document.title]") ==
              [True, page_title], f"{where}: the sheet stays after the dialog has closed")
        check(b.texts(screen) == case["texts"]["C"], f"{where}: printing changed the screen")
    ctx.done(b)
