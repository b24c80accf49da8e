#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures of the web page for the documentation, taken in headless Chromium.

    screenshots.py SITE_DIR OUTPUT_DIR [RATIO]

Saves web-title.png, web-menu.png, web-inclined.png (30 degrees, friction 0.25, half-way down),
web-horizontal.png, web-atwood.png and web-ended.png: each the panel of one screen as the page
shows it, at the device pixel ratio given (1 by default; at another ratio, r, each name ends in
-<r>x, as web-inclined-2x.png).
"""

import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import browser_test as harness  # noqa: E402


def save(browser, selector, path):
    if browser.ratio != 1:
        path = path.with_name(f"{path.stem}-{browser.ratio:g}x{path.suffix}")
    element = browser.driver.find_element(harness.By.CSS_SELECTOR, selector)
    path.write_bytes(element.screenshot_as_png)
    print(path)


def run_and_save(browser, menu_button, screen, keys, seconds, path):
    """Opens a simulation from the menu, sets its bars by keys, runs it for `seconds` and saves
    its panel, stopped if the run has not ended by then."""
    browser.click("Form7", menu_button)
    browser.wait_screen(screen)
    browser.press(screen, keys)
    browser.click(screen, "Command1")
    time.sleep(seconds)
    if browser.element(screen, "Command3").is_enabled():
        browser.click(screen, "Command3")
    save(browser, "#" + screen, path)


def main():
    site, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    ratio = float(sys.argv[3]) if len(sys.argv) > 3 else 1
    out.mkdir(parents=True, exist_ok=True)
    server = harness.Server(site)
    b = harness.Browser(ratio=ratio, language="es-ES")
    b.ratio = ratio
    try:
        b.open(server.url)
        save(b, "#Form1", out / "web-title.png")
        b.click("Form1", "Command2")
        b.wait_screen("Form7")
        save(b, "#Form7", out / "web-menu.png")

        run_and_save(b, "Command1", "Form2",
                     [["HScroll1", "PageDown"]] * 7 + [["HScroll2", "PageDown"]] * 5, 3.2,
                     out / "web-inclined.png")
        b.click("Form2", "Command2")
        b.wait_screen("Form7")
        run_and_save(b, "Command2", "Form3",
                     [["HScroll1", "PageUp"]] * 4 + [["HScroll3", "PageDown"]] * 2, 3,
                     out / "web-horizontal.png")
        b.click("Form3", "Command2")
        b.wait_screen("Form7")
        run_and_save(b, "Command3", "Form6", [["HScroll1", "PageDown"]] * 4, 3,
                     out / "web-atwood.png")

        b.driver.find_element(harness.By.CSS_SELECTOR, "#Form6 .titlebar .close").click()
        b.wait("return !document.getElementById('ended').hidden", what="the end notice")
        save(b, "#ended", out / "web-ended.png")
    finally:
        b.quit()
        server.stop()
    for error in b.errors:
        print(f"error: {error}")
    return 1 if b.errors else 0


if __name__ == "__main__":
    sys.exit(main())
