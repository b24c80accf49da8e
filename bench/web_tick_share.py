#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page's main thread during a run, in headless Chromium, against a page that only fills a
rectangle each tick.

    web_tick_share.py SITE_DIR [RUNS] [--before SITE_DIR]

Each run traces the browser tests' run (the inclined plane at 30 degrees, 6.5 s) for SPAN_S
seconds from the click on its start button (its ticks, their repaints, the texts they write) and, in turn, a page with one canvas of the
picture's size that fills a rectangle every 100 ms: the share of the span the renderer's main
thread spent in tasks, best and median of the runs, and the layouts a script forced during the
page's run. --before adds another build of the page, measured in the same rounds.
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

RECTANGLE = """<!DOCTYPE html>
<html lang="es"><head><meta charset="utf-8"><title>rectangle</title>
<link rel="icon" href="data:,"></head>
<body><canvas id="c" width="723" height="353"></canvas>
<script src="tick.js"></script></body></html>
"""
RECTANGLE_SCRIPT = """var c = document.getElementById('c').getContext('2d'), n = 0;
function tick() {
    n += 1;
    c.fillStyle = n % 2 ? '#efefef' : '#285ac8';
    c.fillRect(100 + n % 200, 100, 60, 40);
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
    case = next(c for c in json.loads(FIXTURE.read_text(encoding="utf-8"))["cases"] if c["run"])
    screen = case["screen"]
    browser = web_trace.TracingChromium()
    try:
        browser.open(url)
        browser.open_screen(screen)
        browser.press(screen, case["keys"])
        events = span(browser, lambda: browser.click(screen, "Command1"))
    finally:
        browser.quit()
    return share(events, url)


def rectangle_run(url):
    browser = web_trace.TracingChromium()
    try:
        browser.driver.get(url)
        events = span(browser, lambda: None)
    finally:
        browser.quit()
    return share(events, url)


def line(label, shares, floor):
    p, f = statistics.median(shares), statistics.median(floor)
    print(f"{label}: page best {100 * min(shares):.2f} % median {100 * p:.2f} %, rectangle best "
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
    folder = pathlib.Path(tempfile.mkdtemp(prefix="movarel-rectangle-"))
    (folder / "index.html").write_text(RECTANGLE, encoding="utf-8")
    (folder / "tick.js").write_text(RECTANGLE_SCRIPT, encoding="utf-8")
    servers = [web_trace.browsers.Server(site), web_trace.browsers.Server(folder)]
    if before:
        servers.append(web_trace.browsers.Server(before))
    page, rectangle, older, forced = [], [], [], []
    try:
        for _ in range(runs):
            value, layouts = page_run(servers[0].url)
            page.append(value)
            forced.append(layouts)
            rectangle.append(rectangle_run(servers[1].url)[0])
            if before:
                older.append(page_run(servers[2].url)[0])
    finally:
        for server in servers:
            server.stop()
    print(f"== the main thread's share of {SPAN_S} s of a run, headless Chromium, traced")
    line("run  ", page, rectangle)
    if before:
        line("  before", older, rectangle)
    count = max(f[0] for f in forced)
    where = sorted({w for f in forced for w in f[2]})
    print(f"   layouts a script forced in the run: at most {count}"
          f"{' (in ' + ', '.join(where) + ')' if where else ''}")


if __name__ == "__main__":
    main()
