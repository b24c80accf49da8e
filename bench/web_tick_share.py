#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page's main thread during a run, in headless Chromium, against a page that does what a
tick must at the least.

    web_tick_share.py SITE_DIR [RUNS] [--before SITE_DIR]

Each run traces the browser tests' run (the inclined plane at 30 degrees, 6.5 s) for SPAN_S
seconds from the click on its start button (its ticks, their repaints, the texts they write)
and, in turn, a page with one canvas of the picture's size and five text boxes that copies a
tick's region into the canvas and writes two boxes every 100 ms (FLOOR): the share of the span
the renderer's main thread spent in tasks, best and median of the runs, and the layouts a script
forced during the page's run. --before adds another build of the page, measured in the same rounds.
"""

import json
import pathlib
import statistics
import sys
import tempfile
import time

import web_trace

SPAN_S = 4
# The settings of the browser tests' run, which the desktop build wrote (tools/screen_texts).
FIXTURE = pathlib.Path(__file__).resolve().parent.parent / "web" / "tests" / "native_texts.json"

# What a run's tick costs a page at the least: one canvas of the picture's size (its backing
# store's, in device pixels, from the query: ?w=...&h=...) and the screen's five text boxes; every
# 100 ms it copies a region of 262 x 198 device pixels, a tick's share of the picture, into the
# canvas from an image of its own and writes the time's and the distance's boxes.
FLOOR = """<!DOCTYPE html>
<html lang="es"><head><meta charset="utf-8"><title>floor</title>
<link rel="icon" href="data:,"></head>
<body><canvas id="c"></canvas>
<input id="t1" value="30"><input id="t2" value="0"><input id="t3" value="4.9000">
<input id="t4" value="0"><input id="t5" value="0">
<script src="tick.js"></script></body></html>
"""
FLOOR_SCRIPT = """var query = new URLSearchParams(location.search);
var canvas = document.getElementById('c');
canvas.width = +query.get('w');
canvas.height = +query.get('h');
var c = canvas.getContext('2d'), n = 0;
var region = c.createImageData(262, 198);
var time = document.getElementById('t4'), distance = document.getElementById('t5');
function tick() {
    n += 1;
    region.data.fill(n % 2 ? 0xef : 0x28);
    for (var i = 3; i < region.data.length; i += 4) region.data[i] = 255;
    c.putImageData(region, n % Math.max(1, canvas.width - 262), n % Math.max(1, canvas.height - 198));
    time.value = (n / 10).toFixed(1);
    distance.value = (2.45 * n * n / 100).toFixed(4);
    setTimeout(tick, 100);
}
tick();
"""


def span(browser, start):
    """Marks the span in the trace of SPAN_S seconds after `start()`; the trace."""
    start()
    browser.driver.execute_script("performance.mark('bench from')")
    time.sleep(SPAN_S)
    browser.driver.execute_script("performance.mark('bench to')")
    return web_trace.trace_events(browser)


def share(events, url):
    thread = web_trace.main_thread(events, url)
    marks = {e["name"]: e["ts"] / 1000 for e in events
             if e["name"] in ("bench from", "bench to") and (e["pid"], e["tid"]) == thread}
    begin, end = marks["bench from"], marks["bench to"]
    return (web_trace.busy_share(events, thread, begin, end),
            web_trace.forced_layouts(events, thread, begin, end))


def page_run(url):
    """The run's share and forced layouts, and the size of its picture's canvas."""
    case = next(c for c in json.loads(FIXTURE.read_text(encoding="utf-8"))["cases"] if c["run"])
    screen = case["screen"]
    browser = web_trace.TracingChromium()
    try:
        browser.open(url)
        browser.open_screen(screen)
        browser.press(screen, case["keys"])
        size = browser.js("var c = document.getElementById(arguments[0]).querySelector('canvas');"
                          "return [c.width, c.height];", screen)
        events = span(browser, lambda: browser.click(screen, "Command1"))
    finally:
        browser.quit()
    return share(events, url), size


def floor_run(url, size):
    url = f"{url}?w={size[0]}&h={size[1]}"
    browser = web_trace.TracingChromium()
    try:
        browser.driver.get(url)
        events = span(browser, lambda: None)
    finally:
        browser.quit()
    return share(events, url)


def line(label, shares, floor):
    p, f = statistics.median(shares), statistics.median(floor)
    print(f"{label}: page best {100 * min(shares):.2f} % median {100 * p:.2f} %, floor best "
          f"{100 * min(floor):.2f} % median {100 * f:.2f} %, ratio {p / f:.2f} "
          f"(best {min(shares) / min(floor):.2f}), N {len(shares)}")


def main():
    args = sys.argv[1:]
    before = None
    if "--before" in args:
        at = args.index("--before")
        before = pathlib.Path(args[at + 1])
        del args[at:at + 2]
    site = pathlib.Path(args[0])
    runs = int(args[1]) if len(args) > 1 else 5
    folder = pathlib.Path(tempfile.mkdtemp(prefix="movarel-floor-"))
    (folder / "index.html").write_text(FLOOR, encoding="utf-8")
    (folder / "tick.js").write_text(FLOOR_SCRIPT, encoding="utf-8")
    servers = [web_trace.SiteServer(site), web_trace.SiteServer(folder)]
    if before:
        servers.append(web_trace.SiteServer(before))
    page, floor, older, forced = [], [], [], []
    try:
        for _ in range(runs):
            (value, layouts), size = page_run(servers[0].url)
            page.append(value)
            forced.append(layouts)
            floor.append(floor_run(servers[1].url, size)[0])
            if before:
                older.append(page_run(servers[2].url)[0][0])
    finally:
        for server in servers:
            server.stop()
    print(f"== the main thread's share of {SPAN_S} s of a run, headless Chromium, traced")
    line("run  ", page, floor)
    if before:
        line("  before", older, floor)
    count = max(f[0] for f in forced)
    where = sorted({w for f in forced for w in f[2]})
    print(f"   layouts a script forced in the run: at most {count}"
          f"{' (in ' + ', '.join(where) + ')' if where else ''}")


if __name__ == "__main__":
    main()
