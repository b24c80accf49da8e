# SPDX-License-Identifier: GPL-3.0-or-later
"""The series of runs on the page: its panel against the desktop's numbers, its copy and file,
the page's storage that keeps it over a reload and a screen switch, emptying it, damaged and
refused storage."""

import base64
import csv
import decimal
import io
import math

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from browsers import check
from browser.helpers import (AXE_RUN, MENU_SHOWN, PRINT_CAUGHT, PRINT_CLOSED, check_printed, choose,
                             read_pdf)
from browser.lesson import BLOB_BYTES, CATCH, MENU_ENTRIES, SAID, SAYS, menu_state

SCREEN = "Form2"
# The picture menu's entries of the series, by their places.
SHOW, COPY, SAVE, CLEAR = (MENU_ENTRIES.index(e) for e in
                           ("Ver serie", "Copiar serie", "Guardar serie\u2026", "Vaciar serie"))
# Where the page keeps the inclined plane's series, and another screen's.
KEY = "movarel serie Form2"
OTHER_KEY = "movarel serie Form6"
G = 9.8
# The program's pi, as the desktop takes it: an angle in degrees times pi, over 180.
PI = 3.1416


def acceleration(angle):
    """The block's acceleration without friction, m/s²."""
    return G * math.sin(angle * PI / 180)

# The series' columns on the inclined plane, as the desktop's table heads them.
HEADS = ["\u00c1ngulo de Inclinaci\u00f3n (grados)", "Coeficiente de Fricci\u00f3n",
         "Aceleraci\u00f3n del Bloque (m/s\u00b2)", "Tiempo final (s)", "Distancia final (m)"]
# A hash of a canvas's pixels.
PIXELS_HASH = """
    var c = arguments[0], data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    var hash = 0;
    for (var i = 0; i < data.length; i++) hash = (Math.imul(hash, 31) + data[i]) | 0;
    return hash;"""

# The series panel as it shows: open, its title, note, the choices' labels and chosen options,
# the graph's description, the table's heads and rows, and whether it holds the focus.
PANEL = """
    var p = document.querySelector('#frame .lesson-series');
    var texts = function (list) {
        return Array.prototype.map.call(list, function (el) { return el.textContent; });
    };
    var chosen = function (name) {
        var s = p.querySelector('select[data-name="' + name + '"]');
        return [s.labels[0].textContent, s.selectedOptions[0] ? s.selectedOptions[0].textContent
                                                             : null];
    };
    return {
        shown: !p.hidden, title: document.getElementById(p.getAttribute('aria-labelledby'))
            .textContent, note: p.querySelector('.note').textContent,
        up: chosen('SeriesUp'), across: chosen('SeriesAcross'),
        description: p.querySelector('.description').textContent,
        heads: texts(p.querySelectorAll('thead th')),
        rows: Array.prototype.map.call(p.querySelectorAll('tbody tr'),
                                       function (tr) { return texts(tr.cells); }),
        focused: p.contains(document.activeElement)
    };"""


def panel(b):
    return b.js(PANEL)


def shown_value(number):
    """A value as the series' panel shows it: three decimals, no trailing zeros, the Spanish
    decimal comma."""
    text = str(decimal.Decimal(repr(number)).quantize(decimal.Decimal("0.001"),
                                                      rounding=decimal.ROUND_HALF_EVEN))
    return text.rstrip("0").rstrip(".").replace(".", ",")


def box_value(text):
    """A box's number ("1,09") as the series shows it ("1,09"; "1,00" as "1")."""
    return shown_value(float(text.replace(",", ".")))


def set_up(b, url, angle, load):
    """The inclined plane at an angle without friction, from its address: in a fresh load, or
    as a new address of the page shown."""
    address = f"#plano-inclinado?angulo={angle}"
    if load:
        b.driver.get("about:blank")
        b.driver.get(url + address)
    else:
        b.js("location.hash = arguments[0]", address)
    b.wait("var s = document.getElementById(arguments[0]);"
           "if (!s || s.hidden) return false;"
           "var value = function (name) {"
           "  return s.querySelector('[data-name=\"' + name + '\"]').value; };"
           "return value('Text1') === String(arguments[1]) && value('Text2') === '0' &&"
           "value('Text4') === '';", SCREEN, angle,
           what=f"the plane at {angle} degrees, before its run")


def reload(b):
    """Loads the page afresh, at the address it shows, as a student who opens the link again in
    a new tab and closes the old one. (Going away from the page and back, or its own
    location.reload(), made WebKitGTK's web process crash now and then under load.)"""
    url = b.driver.current_url
    old = b.driver.current_window_handle
    b.driver.switch_to.new_window("tab")
    opened = b.driver.current_window_handle
    b.driver.switch_to.window(old)
    b.driver.close()
    b.driver.switch_to.window(opened)
    b.driver.get(url)
    b.wait_screen(SCREEN)


def run_to_end(b, by_key=False):
    """Starts the shown plane's run and waits for its end by itself: the time and distance
    written and the start free again; the boxes' texts then."""
    start = b.element(SCREEN, "Command1")
    if by_key:
        # A panel may lie over the screen: the keyboard starts the run.
        b.js("arguments[0].focus()", start)
        b.driver.switch_to.active_element.send_keys(Keys.SPACE)
    else:
        start.click()
    b.wait("return arguments[0].value !== '' && !arguments[1].disabled",
           b.element(SCREEN, "Text5"), start, timeout=60, what="the run's end by itself")
    return b.texts(SCREEN)


def expected_row(angle, texts):
    """A run's row as the panel should show it: the angle, no friction, 9.8 sin θ, and the end
    time and distance as the boxes show them."""
    return [str(angle), "0", shown_value(acceleration(angle)),
            box_value(texts["Text4"]), box_value(texts["Text5"])]


def open_series(b):
    choose(b, SCREEN, SHOW)
    b.wait("return !document.querySelector('#frame .lesson-series').hidden",
           what="the series' panel to open")


def stored(b, key=KEY):
    return b.js("return localStorage.getItem(arguments[0])", key)


def test_series(ctx):
    """Five runs of the plane at 10 to 50 degrees without friction: "Ver serie" shows a row for
    each with 9.8 sin θ and the end time and distance the boxes showed, and follows the series
    as a run ends with the panel open; the graph is drawn at the device pixel ratio, its choices
    change what it shows; Escape closes the panel and gives the focus back. "Copiar serie" hands
    the clipboard every digit of the same rows, "Guardar serie…" the same table as a CSV file
    under the program's name. axe-core finds nothing with the panel open."""
    url = ctx.serve()
    b = ctx.browser(language="es-ES")
    expected = []
    for i, angle in enumerate((10, 20, 30, 40)):
        set_up(b, url, angle, load=i == 0)
        expected.append(expected_row(angle, run_to_end(b)))
    set_up(b, url, 50, load=False)
    open_series(b)
    shown = panel(b)
    check(shown["shown"] and shown["focused"] and shown["title"] == "Serie: Plano Inclinado",
          f"Ver serie opens the panel, titled and focused: {shown}")
    check(shown["rows"] == expected, f"after four runs the panel shows {shown['rows']}, "
                                     f"not {expected}")
    # Each head's unit on a line of its own, under its name.
    check(shown["heads"] == [head.replace(" (", "(") for head in HEADS],
          f"the table's heads are {shown['heads']}")
    check(shown["up"] == ["Eje vertical:", "Aceleraci\u00f3n del Bloque (m/s\u00b2)"] and
          shown["across"] == ["Eje horizontal:", "\u00c1ngulo de Inclinaci\u00f3n (grados)"],
          f"the graph's choices are {shown['up']} and {shown['across']}")

    # The panel follows the series: the fifth run ends with it open.
    expected.append(expected_row(50, run_to_end(b, by_key=True)))
    b.wait("return document.querySelectorAll('#frame .lesson-series tbody tr').length === 5",
           what="the fifth run's row in the open panel")
    shown = panel(b)
    check(shown["rows"] == expected, f"the panel shows {shown['rows']}, not {expected}")
    check(shown["note"] == "La serie tiene 5 corridas que llegaron al final; guarda las 200 "
                           "m\u00e1s recientes.", f"the note says {shown['note']!r}")
    points = "; ".join(f"{row[0]}, {row[2]}" for row in expected)
    check(shown["description"] == "Aceleraci\u00f3n del Bloque (m/s\u00b2) contra \u00c1ngulo de "
                                  f"Inclinaci\u00f3n (grados) en 5 corridas: {points}.",
          f"the graph's description is {shown['description']!r}")
    canvas = b.driver.find_element(By.CSS_SELECTOR, '#frame [data-name="SeriesPicture"]')
    size = b.js("var c = arguments[0]; return [c.width, c.height, c.clientWidth, c.clientHeight,"
                "devicePixelRatio];", canvas)
    check(size[2:4] == [640, 360] and
          size[:2] == [math.ceil(640 * size[4]), math.ceil(360 * size[4])],
          f"the series' graph has {size[:2]} device pixels for {size[2:4]} CSS pixels")
    before = b.js(PIXELS_HASH, canvas)
    # Chosen as a choice of the list does it (Marionette has no command for selenium's Select).
    b.js("""var s = document.querySelector('#frame [data-name="SeriesUp"]'), head = arguments[0];
            s.value = Array.prototype.filter.call(s.options, function (o) {
                return o.textContent === head; })[0].value;
            s.dispatchEvent(new Event('change', { bubbles: true }));""", "Tiempo final (s)")
    times = "; ".join(f"{row[0]}, {row[3]}" for row in expected)
    b.wait("return document.querySelector('#frame .lesson-series .description').textContent"
           "=== arguments[0]", "Tiempo final (s) contra \u00c1ngulo de Inclinaci\u00f3n (grados) "
                               f"en 5 corridas: {times}.", what="the graph of the end times")
    check(b.js(PIXELS_HASH, canvas) != before,
          "the graph of the end times is drawn as that of the accelerations")

    b.js(ctx.axe.read_text(encoding="utf-8") + "\n;window.axe = axe;")
    violations = b.js_async(AXE_RUN, timeout=60)
    check(violations == [], f"axe-core with the series' panel open: {violations}")
    bar = b.element(SCREEN, "HScroll1")
    b.js("arguments[0].focus()", bar)
    ActionChains(b.driver).key_down(Keys.SHIFT).send_keys(Keys.F10).key_up(Keys.SHIFT).perform()
    for _ in range(SHOW):
        b.driver.switch_to.active_element.send_keys(Keys.ARROW_DOWN)
    b.driver.switch_to.active_element.send_keys(Keys.ENTER)
    check(panel(b)["focused"], "Ver serie by the keyboard gives the panel the focus")
    b.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
    check(not panel(b)["shown"] and b.js("return document.activeElement") == bar,
          "Escape closes the panel and gives the focus back to the bar")

    b.js(CATCH)
    choose(b, SCREEN, COPY)
    b.wait("return lessonCaught.texts.length === 1", what="the series on the clipboard")
    check(b.js(SAID) == ["Serie copiada.", True], f"the page says {b.js(SAID)}")
    copied = b.js("return lessonCaught.texts[0]")
    lines = [line.split("\t") for line in copied.split("\n") if line]
    check(lines[0] == ["Plano Inclinado"] and lines[1] == [shown["note"]],
          f"the copied series begins {lines[:2]}")
    check(lines[-6] == HEADS, f"the copied heads are {lines[-6]}")
    for row, want, angle in zip(lines[-5:], expected, (10, 20, 30, 40, 50)):
        numbers = [float(cell.replace(",", ".")) for cell in row]
        check(row[:3] == [str(angle), "0", f"{acceleration(angle):.15g}".replace(".", ",")] and
              [shown_value(n) for n in numbers[3:]] == want[3:],
              f"the copied row {row} is not the run at {angle} degrees ({want}) with every digit")

    choose(b, SCREEN, SAVE)
    b.wait("return lessonCaught.files.length === 1", what="the series' file")
    name, href = b.js("return lessonCaught.files[0]")
    check(name == "Serie Plano Inclinado.csv", f"the series' file is named {name!r}")
    out = io.StringIO()
    csv.writer(out, delimiter=";", lineterminator="\r\n").writerows(
        [line.split("\t") for line in copied.split("\n") if line])
    saved = base64.b64decode(b.js_async(BLOB_BYTES, href))
    check(saved == b"\xef\xbb\xbf" + out.getvalue().encode("utf-8"),
          f"the series' CSV file is not the copied table: {saved[:200]!r}")


def test_series_print(ctx):
    """"Imprimir serie…" of the panel waits for a run in the series, then hands the browser's
    print dialog the program's sheet of the series alone: one A4 page that holds its title, its
    note, its table's heads and every run's row as the panel shows it as text, and its graph as an
    image of at least 200 dots per inch; the document takes the series' name while it prints,
    and the sheet goes once the dialog has closed. Tab skips the button while it waits."""
    url = ctx.serve()
    b = ctx.browser(language="es-ES")
    set_up(b, url, 10, load=True)
    b.js(PRINT_CAUGHT)
    open_series(b)
    button = b.driver.find_element(By.CSS_SELECTOR, '#frame [data-name="SeriesPrint"]')
    check(b.js("return [arguments[0].textContent, arguments[0].disabled]", button) ==
          ["Imprimir serie\u2026", True], "the empty series' panel has a disabled print button")
    b.js("document.querySelector('#frame [data-name=\"SeriesAcross\"]').focus()")
    b.driver.switch_to.active_element.send_keys(Keys.TAB)
    check(b.js("return document.activeElement.getAttribute('data-name')") != "SeriesPrint",
          "Tab stops at the disabled print button")
    b.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
    expected = []
    for angle in (10, 30, 50):
        set_up(b, url, angle, load=False)
        expected.append(expected_row(angle, run_to_end(b)))
    page_title = b.js("return document.title")
    open_series(b)
    shown = panel(b)
    check(shown["rows"] == expected, f"the panel shows {shown['rows']}, not {expected}")
    check(not b.js("return arguments[0].disabled", button), "the print button waits on")
    button.click()
    b.wait("return movarelPrinted.length === 1", what="the print dialog")
    check(b.js("return movarelPrinted[0]") == ["Serie Plano Inclinado", True],
          f"the print dialog was opened with {b.js('return movarelPrinted[0]')}")
    if not ctx.lacks("print"):
        pdf = read_pdf(b.print_pdf(), f"series_{ctx.engine}.pdf")
        words = [w for head in HEADS for w in head.split()]
        cells = [cell for row in expected for cell in row]
        check_printed(pdf, 1, ["Serie: Plano Inclinado", shown["note"], "Tabla de la serie",
                               "Observaciones"] + words + cells,
                      ["Iniciar Movimiento", "Eje vertical", "Cerrar"],
                      "the series' sheet")
    b.js(PRINT_CLOSED)
    check(b.js("return [!document.getElementById('lesson-sheet'), document.title]") ==
          [True, page_title], "the sheet stays after the dialog has closed")
    check(panel(b)["shown"], "printing closed the panel")


def menu_disabled(b, screen):
    """Which of the series' entries are disabled, the menu opened by the keyboard (a panel may
    lie over the picture)."""
    b.js("arguments[0].focus()", b.element(screen, "HScroll1"))
    ActionChains(b.driver).key_down(Keys.SHIFT).send_keys(Keys.F10).key_up(Keys.SHIFT).perform()
    b.wait(MENU_SHOWN, what="the picture's menu")
    disabled = menu_state(b)[2]
    b.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
    return [disabled[i] for i in (SHOW, COPY, SAVE, CLEAR)]


def test_series_kept(ctx):
    """The series in the page's storage: a run stopped by hand adds nothing; the series
    survives a reload and a switch to another screen, whose own series is empty; a stored series
    with a damaged row and another screen's that is no series at all: the page says what was
    dropped and refused, and keeps the sound rows and the other entry; "Vaciar serie" empties
    the series and its storage, and the series' entries wait for a row again."""
    url = ctx.serve()
    b = ctx.browser(language="es-ES")
    set_up(b, url, 40, load=True)
    check(menu_disabled(b, SCREEN) == [False, True, True, True],
          "before a run ends, only Ver serie of the series' entries is free")
    check(stored(b) is None, "the page stored a series before any run")
    expected = [expected_row(40, run_to_end(b))]
    set_up(b, url, 10, load=False)
    b.click(SCREEN, "Command1")
    b.wait("return arguments[0].value !== ''", b.element(SCREEN, "Text4"),
           what="the run stopped by hand to be under way")
    b.click(SCREEN, "Command3")
    b.wait("return !arguments[0].disabled", b.element(SCREEN, "Command1"),
           what="the run to stop")
    set_up(b, url, 50, load=False)
    expected.append(expected_row(50, run_to_end(b)))
    kept = stored(b)
    check(kept and len([line for line in kept.split("\n") if line.startswith("fila\t")]) == 2,
          f"the page stores {kept!r}")

    for where in ("a reload", "a switch to the horizontal plane and back"):
        if where == "a reload":
            reload(b)
        else:
            b.click(SCREEN, "Command2")
            b.wait_screen("Form7")
            b.click("Form7", "Command2")
            b.wait_screen("Form3")
            check(menu_disabled(b, "Form3") == [False, True, True, True],
                  "the horizontal plane's series is not empty")
            b.click("Form3", "Command2")
            b.wait_screen("Form7")
            b.click("Form7", "Command1")
            b.wait_screen(SCREEN)
        open_series(b)
        check(panel(b)["rows"] == expected, f"after {where} the panel shows {panel(b)['rows']}, "
                                            f"not {expected}")
        check(stored(b) == kept, f"after {where} the storage holds {stored(b)!r}")
        b.driver.switch_to.active_element.send_keys(Keys.ESCAPE)

    # The first row damaged, and another screen's entry that is no series.
    lines = kept.split("\n")
    first = next(i for i, line in enumerate(lines) if line.startswith("fila\t40\t"))
    lines[first] = lines[first].replace("\t40\t", "\t4x0\t")
    b.js("localStorage.setItem(arguments[0], arguments[1]);"
         "localStorage.setItem(arguments[2], 'Ángulo 30, aceleración 4,9');",
         KEY, "\n".join(lines), OTHER_KEY)
    reload(b)
    said = ("De la serie guardada de Plano Inclinado se descart\u00f3 la fila da\u00f1ada 1; "
            "las dem\u00e1s (1) se conservan. La serie guardada no es una serie de corridas de "
            "este programa y no se puede leer; la serie empieza vac\u00eda.")
    b.wait(f"return {SAYS}[0] === arguments[0]", said, what="the page to say what it dropped")
    check(b.js(SAID) == [said, True], f"the page says {b.js(SAID)}")
    open_series(b)
    check(panel(b)["rows"] == expected[1:], f"the damaged storage leaves {panel(b)['rows']}")
    check(stored(b, OTHER_KEY) == "Ángulo 30, aceleración 4,9",
          "the entry that is no series was lost")

    # Emptied with the panel open.
    b.js("arguments[0].focus()", b.element(SCREEN, "HScroll1"))
    ActionChains(b.driver).key_down(Keys.SHIFT).send_keys(Keys.F10).key_up(Keys.SHIFT).perform()
    b.driver.find_elements(By.CSS_SELECTOR, '#frame [role="menuitem"]')[CLEAR].click()
    b.wait("return document.querySelectorAll('#frame .lesson-series tbody tr').length === 0",
           what="Vaciar serie to empty the open panel")
    check(panel(b)["note"].startswith("La serie est\u00e1 vac\u00eda"),
          f"the emptied series' note is {panel(b)['note']!r}")
    check(stored(b) is None, f"the emptied series is still stored: {stored(b)!r}")
    check(menu_disabled(b, SCREEN) == [False, True, True, True],
          "the emptied series' copy, save and empty entries are free")
    reload(b)
    open_series(b)
    check(panel(b)["rows"] == [], "the emptied series came back with a reload")
    # The panel lies over the screen's buttons: the keyboard presses Regresar.
    b.js("arguments[0].focus()", b.element(SCREEN, "Command2"))
    b.driver.switch_to.active_element.send_keys(Keys.SPACE)
    b.wait_screen("Form7")
    check(not panel(b)["shown"], "the panel stayed open when its screen went")


# Storage that the browser refuses: every write, as a full quota refuses it, or the whole of it,
# as a private window or a file:// page may.
REFUSED = {
    "full": "Storage.prototype.setItem = function () {"
            "  throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };",
    "denied": "Object.defineProperty(window, 'localStorage', { configurable: true,"
              "  get: function () { throw new DOMException('Access is denied.', 'SecurityError');"
              "  } });",
}


def test_series_storage_refused(ctx):
    """Where the browser refuses the page's storage, a write of it or the whole of it, the page
    goes on: the run's row is in the series, the page says nothing of the storage, and no error
    reaches the console."""
    for how, script in REFUSED.items():
        url = ctx.serve()
        b = ctx.browser(before_scripts=script, language="es-ES")
        set_up(b, url, 50, load=True)
        texts = run_to_end(b)
        open_series(b)
        check(panel(b)["rows"] == [expected_row(50, texts)],
              f"with the storage {how} the panel shows {panel(b)['rows']}")
        check(b.js(SAID)[0] == "", f"with the storage {how} the page says {b.js(SAID)}")
        b.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
        choose(b, SCREEN, CLEAR)
        open_series(b)
        check(panel(b)["rows"] == [], f"with the storage {how} Vaciar serie leaves "
                                      f"{panel(b)['rows']}")
        ctx.done(b)
