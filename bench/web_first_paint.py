#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web page's figures in headless Chromium, side by side with a bare page.

    web_first_paint.py SITE_DIR [RUNS]

From navigation to the title screen's first paint (the page's first contentful paint: nothing
is painted before the title screen), against a bare page with one canvas filled by a script,
both served by the same server: cold (a fresh browser profile each time) and warm (reloads, the
page then coming from its service worker). Then the bytes the page loads, gzip'd.
"""

import gzip
import pathlib
import statistics
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "web" / "tests"))
import browser_test as harness  # noqa: E402

BARE = """<!DOCTYPE html>
<html lang="es"><head><meta charset="utf-8"><title>bare</title>
<link rel="icon" href="data:,"></head>
<body><canvas id="c" width="725" height="533"></canvas>
<script>var c = document.getElementById('c').getContext('2d');
c.fillStyle = '#efefef'; c.fillRect(0, 0, 725, 533);</script></body></html>
"""

FIRST_PAINT = """
    var done = arguments[arguments.length - 1];
    function look() {
        var paint = performance.getEntriesByName('first-contentful-paint')[0];
        if (paint) done(paint.startTime); else setTimeout(look, 5);
    }
    look();"""


def first_paint(browser, url):
    browser.driver.get(url)
    return browser.driver.execute_async_script(FIRST_PAINT)


def cold(url, runs):
    times = []
    for _ in range(runs):
        browser = harness.Browser()
        try:
            times.append(first_paint(browser, url))
        finally:
            browser.quit()
    return times


def warm(url, runs, worker):
    browser = harness.Browser()
    try:
        first_paint(browser, url)
        if worker:
            # Let the service worker install and take over, as on a second visit.
            browser.wait("return navigator.serviceWorker.controller !== null", timeout=15,
                         what="the service worker")
        return [first_paint(browser, url) for _ in range(runs)]
    finally:
        browser.quit()


def line(label, page, bare):
    p, b = statistics.median(page), statistics.median(bare)
    print(f"{label}: page {p:.1f} ms (best {min(page):.1f}), bare canvas {b:.1f} ms "
          f"(best {min(bare):.1f}), ratio {p / b:.2f}")


def main():
    site = pathlib.Path(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    page_server = harness.Server(site)
    bare_dir = tempfile.mkdtemp(prefix="movarel-bare-")
    (pathlib.Path(bare_dir) / "index.html").write_text(BARE, encoding="utf-8")
    bare_server = harness.Server(bare_dir)
    try:
        print(f"== navigation to first paint, headless Chromium, median of {runs}")
        line("cold (fresh profile)", cold(page_server.url, runs), cold(bare_server.url, runs))
        line("warm (reload)       ", warm(page_server.url, 2 * runs, True),
             warm(bare_server.url, 2 * runs, False))
    finally:
        page_server.stop()
        bare_server.stop()
    total = sum(len(gzip.compress(p.read_bytes(), 9)) for p in site.rglob("*") if p.is_file())
    print(f"== everything the page loads, gzip'd: {total / 1024:.1f} KB")


if __name__ == "__main__":
    main()
