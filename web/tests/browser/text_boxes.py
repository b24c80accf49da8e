# SPDX-License-Identifier: GPL-3.0-or-later
"""The text boxes: long texts typed, pasted or dropped, and those over the desktop's length."""

from selenium.webdriver.common.by import By

from browsers import Skip, check
from browser.helpers import TICK_S, same_texts, open_run_case, MAX_TEXT


# What a student might leave on a box: typed, pasted or dropped.
LONG_TEXT = 2_000_000


BY_INPUT_EVENTS = """
    // Puts text into the box as the editing a script does would, past the length the browser
    // keeps to, with an input event each time: the chunks of a long typing, or all at once.
    var el = arguments[0], total = arguments[1], chunk = arguments[2], kind = arguments[3];
    var piece = 'ñ'.repeat(chunk);
    for (var given = 0; given < total; given += chunk) {
        el.value += piece;
        el.dispatchEvent(new InputEvent('input', { inputType: kind, data: piece }));
    }
    return el.value.length;"""


def empty_box(b, box):
    b.js("arguments[0].select(); document.execCommand('delete');", box)
    check(b.js("return arguments[0].value", box) == "", "the box is emptied by the user")


def fill_box(ctx, b, box, where):
    """2 million characters typed, pasted and dropped into the box; after each it holds the
    desktop's longest text."""
    def holds(how):
        length = b.js("return arguments[0].value.length", box)
        check(length == MAX_TEXT, f"{where} after {how}: {length} characters")

    box.click()
    box.send_keys("x" * 200)
    check(b.js("return arguments[0].value.length", box) >= 200, f"{where}: typing shows")
    b.js(BY_INPUT_EVENTS, box, LONG_TEXT, 2000, "insertText")
    holds("typing")
    empty_box(b, box)
    b.js("arguments[0].focus();"
         "document.execCommand('insertText', false, 'p'.repeat(arguments[1]));", box, LONG_TEXT)
    holds("pasting")
    empty_box(b, box)
    b.js(BY_INPUT_EVENTS, box, LONG_TEXT, LONG_TEXT, "insertFromPaste")
    holds("pasting past the browser's limit")
    empty_box(b, box)
    x, y = b.js("var r = arguments[0].getBoundingClientRect();"
                "return [r.left + r.width / 2, r.top + r.height / 2];", box)
    try:
        b.drop_text(x, y, "d" * LONG_TEXT)
        holds("dropping")
    except Skip as reason:
        # The drop's input events below still reach the page as a drop's.
        ctx.note(f"no text dropped from another program: {reason}")
    b.js(BY_INPUT_EVENTS, box, LONG_TEXT, LONG_TEXT, "insertFromDrop")
    holds("dropping past the browser's limit")


def test_long_text(ctx):
    """2 million characters typed, pasted and dropped into every text box of every screen leave
    the program working: the boxes hold the desktop's longest text, a run then ends with the
    desktop's texts, and the module has the memory it had."""
    b = ctx.browser()
    b.open(ctx.serve())
    memory = b.js("return Module.HEAPU8.length")
    for screen in ctx.fixture["screens"]:
        b.open_screen(screen)
        boxes = b.driver.find_elements(By.CSS_SELECTOR, f"#{screen} input")
        check(boxes, f"{screen} has text boxes")
        for box in boxes:
            fill_box(ctx, b, box, f"{screen} {box.get_attribute('data-name')}")
        b.click(screen, "Command2")
        b.wait_screen("Form7")
        b.click("Form7", "Command4")
        b.wait_screen("Form1")
    case = next(c for c in ctx.fixture["cases"] if c["run"])
    screen = case["screen"]
    b.open_screen(screen)
    # Every bar changes once and back, which writes its box afresh; the run writes the others.
    wiggle = [[name, key] for name in ctx.fixture["screens"][screen]["bars"]
              for key in ("ArrowRight", "ArrowLeft")]
    b.press(screen, wiggle + case["keys"])
    b.click(screen, "Command1")
    b.wait("return arguments[0].disabled", b.element(screen, "Command3"),
           timeout=case["ticks"] * TICK_S + 10, what="the end of the run")
    same_texts(b.texts(screen), case["texts"]["C"], f"{screen} after long texts and a run")
    # Each box the program wrote after it was typed into shows its text from the start again.
    scrolled = b.js("""
        return Array.prototype.filter.call(
            document.querySelectorAll('#' + arguments[0] + ' input'),
            function (box) { return box.scrollLeft !== 0; }).map(
            function (box) { return box.getAttribute('data-name'); });""", screen)
    check(not scrolled, f"{screen}: {scrolled} still scrolled from the start of their text")
    check(b.js("return Module.HEAPU8.length") == memory,
          f"the module's memory grew from {memory} to {b.js('return Module.HEAPU8.length')}")


def test_over_limit(ctx):
    """Texts over the limit handed straight to the module's edit (one unit too long, two million
    characters, a length past its memory) are refused without harm, on every control."""
    b, case = open_run_case(ctx)
    refused = b.js("""
        function edit(bytes, length) {
            var at = Module._malloc(bytes.length + 1);
            Module.HEAPU8.set(bytes, at);
            Module.HEAPU8[at + bytes.length] = 0;
            for (var id = -1; id < 200; id++) Module._movarel_edit(id, at, length);
            Module._free(at);
        }
        var encoder = new TextEncoder();
        var over = encoder.encode('x'.repeat(arguments[0] + 1));
        edit(over, over.length);
        var long = encoder.encode('é'.repeat(arguments[1]));
        edit(long, long.length);
        edit(encoder.encode('x'), 0x7fffffff);
        return true;""", MAX_TEXT, LONG_TEXT)
    check(refused, "the edits returned")
    screen = case["screen"]
    b.click(screen, "Command1")
    b.wait("return arguments[0].disabled", b.element(screen, "Command3"),
           timeout=case["ticks"] * TICK_S + 10, what="the end of the run")
    same_texts(b.texts(screen), case["texts"]["C"], f"{screen} after edits over the limit")
