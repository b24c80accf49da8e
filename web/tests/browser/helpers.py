# SPDX-License-Identifier: GPL-3.0-or-later
"""What the browser tests of several themes share: the common checks, the page's pieces they
reach (the picture's canvas and menu), and the lists of what fails today."""

import base64
import io

from PIL import Image
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

from browsers import ENGINES, check
from common import Failure


TICK_S = 0.1
# Keys that make a screen at rest a set-up that moves: the plane tilted, the masses unequal.
MOVABLE = {"Form2": [["HScroll1", "PageDown"]] * 6, "Form3": [],
           "Form6": [["HScroll1", "PageDown"]]}

# (engine, test) -> why it fails today. Such a failure passes with a notice; a pass fails.
KNOWN_FAILING = {}
# The accessibility check's rules that the page breaks today, and why; any other rule broken is a
# failure that KNOWN_FAILING does not cover.
AXE_KNOWN = {}
for engine in ENGINES:
    if AXE_KNOWN:
        KNOWN_FAILING[(engine, "axe")] = "axe-core finds " + "; ".join(
            f"{rule} ({why})" for rule, why in AXE_KNOWN.items())


class Unexpected(Failure):
    """A failure that no KNOWN_FAILING entry covers, in a test that has one."""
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


def open_run_case(ctx):
    """A new browser on the fixture's case with a run, its bars set: the browser and the case."""
    case = next(c for c in ctx.fixture["cases"] if c["run"])
    b = ctx.browser()
    b.open(ctx.serve())
    b.open_screen(case["screen"])
    b.press(case["screen"], case["keys"])
    return b, case


def differing(width, a, b):
    """How many pixels two RGBA images of one width differ in, and from where to where."""
    differ = [i // 4 for i in range(0, min(len(a), len(b)), 4) if a[i:i + 4] != b[i:i + 4]]
    xs, ys = [i % width for i in differ], [i // width for i in differ]
    return len(differ), (f"from ({min(xs, default=0)}, {min(ys, default=0)}) to "
                         f"({max(xs, default=0)}, {max(ys, default=0)})")


def check_same_picture(picture, fresh, what):
    """Two pictures of the same size have the same pixels; else how many differ, and where."""
    if picture[2] == fresh[2]:
        return
    count, where = differing(picture[0], base64.b64decode(picture[2]),
                             base64.b64decode(fresh[2]))
    raise Failure(f"{what} differs from a fresh page's in {count} pixels, {where}")


# The desktop's longest text in a box, which the page takes too (canvas/controls.h).
MAX_TEXT = 32767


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


# The zoom a teacher sets before a projector, as a factor.
ZOOM = 1.5


# The rules axe-core runs: its default set (WCAG 2 A and AA, and best practices), and one of its
# experimental rules: a control's accessible name holds the text it shows.
AXE_RUN = """
    var done = arguments[arguments.length - 1];
    axe.run(document, { rules: { 'label-content-name-mismatch': { enabled: true } } })
        .then(function (results) {
            done(results.violations.map(function (v) {
                return [v.id, v.help, v.nodes.map(function (n) { return n.target.join(' '); })];
            }));
        }, function (error) { done(String(error)); });"""

MENU_SHOWN = "return !document.querySelector('#frame [role=\"menu\"]').hidden;"


def png_pixels(data):
    """A PNG's width, height and RGBA bytes, decoded by Pillow (in C: a window's screenshot at a
    ratio of 2 has millions of pixels)."""
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "the file is no PNG")
    image = Image.open(io.BytesIO(data)).convert("RGBA")
    return image.width, image.height, image.tobytes()


def picture_canvas(b, screen):
    return b.driver.find_element(By.CSS_SELECTOR, f'#{screen} [data-name="Picture1"] canvas')


def right_click(b, screen, dx=0, dy=0):
    ActionChains(b.driver).move_to_element_with_offset(picture_canvas(b, screen), dx, dy) \
        .context_click().perform()


def choose(b, screen, entry):
    """Opens the picture's menu by a right click and clicks an entry."""
    right_click(b, screen)
    b.wait(MENU_SHOWN, what="the picture's menu")
    b.driver.find_elements(By.CSS_SELECTOR, '#frame [role="menuitem"]')[entry].click()
