#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures of the web page for the documentation, taken in any of the test engines.

    screenshots.py SITE_DIR OUTPUT_DIR [--engine chromium|firefox|webkit] [--ratio R]
                   [--phone | --window WIDTHxHEIGHT]

Saves web-title.png, web-menu.png, web-inclined.png (30 degrees, friction 0.25, half-way down),
web-horizontal.png, web-atwood.png and web-ended.png: each the panel of one screen as the page
shows it; web-series.png, the whole viewport with the series' panel open over the inclined plane
after three runs, and web-worksheet.png, the last run's worksheet as the engine prints it (not in
WebKit, whose driver cannot print), drawn from its PDF by poppler's pdftoppm. Another engine than Chromium adds its name (web-firefox-title.png), another device pixel
ratio than 1 adds -<r>x (web-inclined-2x.png). --phone takes the whole viewport of a phone,
412 x 915 CSS pixels, instead of the panel (web-phone-title.png). --window takes the whole viewport
of a browser window of that many CSS pixels, and only the inclined plane's screen
(web-chromium-1920x1080-inclined.png).
"""

import argparse
import pathlib
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import browsers  # noqa: E402

PHONE = (412, 915)


class Camera:
    def __init__(self, browser, out, engine, ratio, phone, window):
        self.b = browser
        if window:
            self.prefix = f"web-{engine}-{window[0]}x{window[1]}"
        else:
            self.prefix = "web" + ("" if engine == "chromium" else f"-{engine}") + \
                ("-phone" if phone else "")
        self.suffix = "" if ratio == 1 else f"-{ratio:g}x"
        self.out = out
        self.whole = phone or bool(window)
        self.only = "inclined" if window else None

    def save(self, selector, name):
        if self.only and name != self.only:
            return
        path = self.out / f"{self.prefix}-{name}{self.suffix}.png"
        if self.whole:
            path.write_bytes(self.b.driver.get_screenshot_as_png())
        else:
            element = self.b.driver.find_element(browsers.By.CSS_SELECTOR, selector)
            path.write_bytes(element.screenshot_as_png)
        print(path)

    def press(self, screen, name):
        # The element's own click: on a phone the page may show a button where no tap reaches.
        self.b.js("arguments[0].click()", self.b.element(screen, name))

    def run_and_save(self, menu_button, screen, keys, seconds, name):
        """Opens a simulation from the menu, sets its bars by keys, runs it for `seconds` and
        saves its panel, stopped if the run has not ended by then."""
        self.press("Form7", menu_button)
        self.b.wait_screen(screen)
        self.b.press(screen, keys)
        self.press(screen, "Command1")
        time.sleep(seconds)
        if self.b.element(screen, "Command3").is_enabled():
            self.press(screen, "Command3")
        self.save("#" + screen, name)

    def series_and_worksheet(self):
        """Three runs of the inclined plane at 10, 20 and 30 degrees without friction, each to its
        end; the series' panel, then the worksheet of the last run."""
        if self.whole:
            return
        self.press("Form7", "Command1")
        self.b.wait_screen("Form2")
        self.b.press("Form2", [["HScroll2", "Home"], ["HScroll1", "Home"]] +
                     [["HScroll1", "PageDown"]] * 2)
        for run in range(3):
            if run:
                self.b.press("Form2", [["HScroll1", "PageDown"]] * 2)
            self.press("Form2", "Command1")
            # Under way (the start disabled from the first tick), then at its end by itself.
            self.b.wait("return arguments[0].disabled", self.b.element("Form2", "Command1"),
                        what="the run under way")
            self.b.wait("return arguments[0].value !== '' && !arguments[1].disabled",
                        self.b.element("Form2", "Text5"), self.b.element("Form2", "Command1"),
                        timeout=60, what="the run's end")
        self.choose("Ver serie")
        self.b.wait("return !document.querySelector('#frame .lesson-series').hidden",
                    what="the series' panel")
        path = self.out / f"{self.prefix}-series{self.suffix}.png"
        path.write_bytes(self.b.driver.get_screenshot_as_png())
        print(path)
        self.b.js("document.querySelector('#frame .lesson-series .close').click()")
        if "print" in self.b.lacks:
            return
        # The browser's print dialog stands aside: the driver prints the page as it would.
        self.b.js("window.print = function () {};")
        self.choose("Imprimir hoja\u2026")
        self.b.wait("return !!document.getElementById('lesson-sheet')", what="the worksheet")
        path = self.out / f"{self.prefix}-worksheet{self.suffix}.png"
        with tempfile.TemporaryDirectory() as folder:
            pdf = pathlib.Path(folder) / "hoja.pdf"
            pdf.write_bytes(self.b.print_pdf())
            subprocess.run(["pdftoppm", "-r", "80", "-png", "-singlefile", str(pdf),
                            str(path.with_suffix(""))], check=True)
        self.b.js("window.dispatchEvent(new Event('afterprint'));")
        print(path)

    def choose(self, entry):
        """Opens the picture's menu by a right click and clicks the entry of that text."""
        canvas = self.b.driver.find_element(browsers.By.CSS_SELECTOR,
                                            '#Form2 [data-name="Picture1"] canvas')
        browsers.ActionChains(self.b.driver).move_to_element(canvas).context_click().perform()
        self.b.wait("return !document.querySelector('#frame [role=\"menu\"]').hidden",
                    what="the picture's menu")
        for item in self.b.driver.find_elements(browsers.By.CSS_SELECTOR,
                                                '#frame [role="menuitem"]'):
            if item.text == entry:
                item.click()
                return
        raise browsers.Failure(f"the picture's menu has no {entry}")

    def back_to_menu(self, screen):
        self.press(screen, "Command2")
        self.b.wait_screen("Form7")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site", type=pathlib.Path)
    parser.add_argument("out", type=pathlib.Path)
    parser.add_argument("--engine", choices=sorted(browsers.ENGINES), default="chromium")
    parser.add_argument("--ratio", type=float, default=1)
    parser.add_argument("--phone", action="store_true")
    parser.add_argument("--window", type=lambda text: tuple(int(n) for n in text.split("x")))
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    engine = browsers.ENGINES[args.engine]
    server = browsers.Server(args.site, engine.probe)
    b = engine(ratio=args.ratio, language="es-ES",
               viewport=PHONE if args.phone else args.window, touch=args.phone)
    camera = Camera(b, args.out, args.engine, args.ratio, args.phone, args.window)
    try:
        b.open(server.url)
        camera.save("#Form1", "title")
        camera.press("Form1", "Command2")
        b.wait_screen("Form7")
        camera.save("#Form7", "menu")
        camera.run_and_save("Command1", "Form2",
                            [["HScroll1", "PageDown"]] * 7 + [["HScroll2", "PageDown"]] * 5, 3.2,
                            "inclined")
        camera.back_to_menu("Form2")
        camera.run_and_save("Command2", "Form3",
                            [["HScroll1", "PageUp"]] * 4 + [["HScroll3", "PageDown"]] * 2, 3,
                            "horizontal")
        camera.back_to_menu("Form3")
        camera.run_and_save("Command3", "Form6", [["HScroll1", "PageDown"]] * 4, 3, "atwood")
        if not camera.whole:
            camera.back_to_menu("Form6")
            camera.series_and_worksheet()
            camera.back_to_menu("Form2")
            camera.press("Form7", "Command3")
            b.wait_screen("Form6")
        b.js("arguments[0].click()",
             b.driver.find_element(browsers.By.CSS_SELECTOR, "#Form6 .titlebar .close"))
        b.wait("return !document.getElementById('ended').hidden", what="the end notice")
        camera.save("#ended", "ended")
    finally:
        b.quit()
        server.stop()
        browsers.VirtualDisplay.close()
    for error in b.errors + server.failures:
        print(f"error: {error}")
    return 1 if b.errors or server.failures else 0


if __name__ == "__main__":
    sys.exit(main())
