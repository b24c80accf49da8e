# SPDX-License-Identifier: GPL-3.0-or-later
"""The screens as a student finds them: the way through them, their texts and places, the
small windows, the accessibility check, the bars' value texts and the controls' states."""

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

from browsers import KEYS_RELEASED, MENU_BUTTON, check
from browser.helpers import (MOVABLE, AXE_KNOWN, Unexpected, same_texts, check_places, MAX_TEXT,
                             AXE_RUN)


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
