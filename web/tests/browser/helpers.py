# SPDX-License-Identifier: GPL-3.0-or-later
"""What the browser tests of several themes share: the common checks, the page's pieces they
reach (the picture's canvas and menu), and the lists of what fails today."""

import base64
import io
import os
import pathlib
import re
import subprocess
import tempfile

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


# Stands in for the browser's print dialog, which no driver answers: the page's call to print is
# counted, and the sheet it made stays until the test says the dialog has closed (afterprint).
PRINT_CAUGHT = """
    window.movarelPrinted = [];
    window.print = function () {
        var sheet = document.getElementById('lesson-sheet');
        movarelPrinted.push([document.title, !!sheet && sheet.isConnected]);
    };"""
PRINT_CLOSED = "window.dispatchEvent(new Event('afterprint'));"


def poppler(tool, *arguments):
    done = subprocess.run([tool, *arguments], capture_output=True, text=True, check=False)
    check(done.returncode == 0, f"{tool} failed (poppler-utils, scripts/test-web): {done.stderr}")
    return done.stdout


def read_pdf(data, name=None):
    """A PDF read back as a reader of it would, by poppler's tools: its pages' count and size in
    points, its text with every run of white space one space, and for each image its width and
    height in pixels, its encoding and its dots per inch each way."""
    # A copy to look at, when asked for.
    if name and os.environ.get("TEST_OUTPUT_DIR"):
        (pathlib.Path(os.environ["TEST_OUTPUT_DIR"]) / name).write_bytes(data)
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "hoja.pdf"
        path.write_bytes(data)
        info = poppler("pdfinfo", str(path))
        text = " ".join(poppler("pdftotext", str(path), "-").split())
        listed = poppler("pdfimages", "-list", str(path)).splitlines()[2:]
    pages = int(re.search(r"^Pages: +(\d+)$", info, re.M).group(1))
    size = [float(n) for n in re.search(r"^Page size: +([\d.]+) x ([\d.]+) pts", info,
                                          re.M).groups()]
    # pdfimages -list: a line an image, its type (column 3), width and height (4 and 5), encoding
    # (9) and dots per inch (13 and 14); a soft mask is a line of its own.
    images = [(cells[3], cells[4], cells[8], cells[12], cells[13]) for cells in
              (line.split() for line in listed) if cells[2] == "image"]
    return {"pages": pages, "size": size, "text": text,
            "images": [(int(w), int(h), encoding, float(x), float(y))
                       for w, h, encoding, x, y in images]}


def check_printed(pdf, images, pieces, absent, where):
    """One A4 page in portrait holding each of `pieces` as text and none of `absent` (the page
    around the sheet), and `images` images of at least 200 dots per inch each way."""
    check(pdf["pages"] == 1, f"{where}: the PDF has {pdf['pages']} pages")
    check(abs(pdf["size"][0] - 595.3) < 1.5 and abs(pdf["size"][1] - 841.9) < 1.5,
          f"{where}: the page is {pdf['size']} points, not A4 in portrait")
    # Without white space: an engine may write a glyph of a word as a text run of its own, which
    # pdftotext sets apart ("m/ s²").
    flat = "".join(pdf["text"].split())
    missing = [p for p in pieces if "".join(p.split()) not in flat]
    check(not missing, f"{where}: the PDF's text lacks {missing}: {pdf['text']!r}")
    shown = [p for p in absent if p in pdf["text"]]
    check(not shown, f"{where}: the PDF holds {shown} of the page around the sheet")
    check(len(pdf["images"]) == images, f"{where}: the PDF has the images {pdf['images']}")
    low = [i for i in pdf["images"] if min(i[3], i[4]) < 200]
    check(not low, f"{where}: images under 200 dots per inch: {low}")
