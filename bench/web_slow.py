#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page on a school's connection, in headless Chromium: served compressed (as scripts/web
serves it) and as plain files.

    web_slow.py SITE_DIR [RUNS]

A cold start (fresh browser profile) under Chromium's own throttling, set through the DevTools
protocol before the navigation: 1.6 Mbit/s each way, 150 ms round trip, the processor four times
slower. From navigation: the first paint (the title screen the page comes with), when the page
is ready (the program's own screen in its place: the `movarel started` mark of web/page.js), and
the bytes that came over the network for the page and everything it loaded. The two servers'
starts are interleaved, RUNS rounds (5 by default); best, median and N of each, and the ratio of
the compressed page's medians to the plain one's. In the same rounds, the title readable in its
faces (bench/web_first_paint.py's measure) on the compressed page against that of the static page
of the title's texts in the same faces (bench/web_first_paint.py's floor), served compressed too.
"""

import pathlib
import statistics
import sys

import web_first_paint
import web_trace

# 1.6 Mbit/s in bytes per second, the round trip in milliseconds, the processor's slowdown.
THROUGHPUT = 1.6e6 / 8
ROUND_TRIP_MS = 150
CPU_SLOWDOWN = 4

READY = """var done = arguments[arguments.length - 1];
    function look() {
        var paint = performance.getEntriesByName('first-contentful-paint')[0];
        var ready = performance.getEntriesByName('movarel started')[0];
        if (!paint || window.movarelReadable === null || (!ready && !window.movarelFloor)) {
            setTimeout(look, 20);
            return;
        }
        var page = performance.getEntriesByType('navigation')[0];
        var bytes = performance.getEntriesByType('resource').reduce(function (sum, r) {
            return sum + r.transferSize; }, page.transferSize);
        done({paint: paint.startTime, readable: window.movarelReadable,
              ready: ready ? ready.startTime : null, bytes: bytes});
    }
    look();"""


def slow_start(url, floor=False):
    """One cold start; the floor page has no program, and is done once its title is readable."""
    browser = web_first_paint.fresh(web_trace.browsers.ChromiumBrowser())
    try:
        cdp = browser.driver.execute_cdp_cmd
        if floor:
            cdp("Page.addScriptToEvaluateOnNewDocument", {"source": "window.movarelFloor = true;"})
        cdp("Network.enable", {})
        cdp("Network.emulateNetworkConditions",
            {"offline": False, "latency": ROUND_TRIP_MS, "downloadThroughput": THROUGHPUT,
             "uploadThroughput": THROUGHPUT})
        cdp("Emulation.setCPUThrottlingRate", {"rate": CPU_SLOWDOWN})
        browser.driver.set_page_load_timeout(120)
        browser.driver.get(url)
        browser.driver.set_script_timeout(120)
        return browser.driver.execute_async_script(READY)
    finally:
        browser.quit()


def main():
    site = pathlib.Path(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    servers = {"compressed": web_trace.SiteServer(site),
               "plain": web_trace.SiteServer(site, plain=True),
               "title page": web_trace.SiteServer(web_first_paint.title_folder(site))}
    results = {name: [] for name in servers}
    try:
        for _ in range(runs):
            for name, server in servers.items():
                results[name].append(slow_start(server.url, floor=name == "title page"))
    finally:
        for server in servers.values():
            server.stop()
    print(f"== a school's connection ({THROUGHPUT * 8 / 1e6:.1f} Mbit/s, {ROUND_TRIP_MS} ms round "
          f"trip, processor {CPU_SLOWDOWN} times slower), headless Chromium, cold, interleaved")
    m = statistics.median
    floor = results.pop("title page")
    for name, got in results.items():
        paint, ready = [r["paint"] for r in got], [r["ready"] for r in got]
        print(f"{name:10}: first paint best {min(paint):.0f} median {m(paint):.0f} ms, ready best "
              f"{min(ready):.0f} median {m(ready):.0f} ms, {m(r['bytes'] for r in got) / 1000:.1f}"
              f" KB over the network, N {len(got)}")
    c, p = results["compressed"], results["plain"]
    print(f"compressed / plain, medians: first paint "
          f"{m(r['paint'] for r in c) / m(r['paint'] for r in p):.2f}, ready "
          f"{m(r['ready'] for r in c) / m(r['ready'] for r in p):.2f} (best "
          f"{min(r['ready'] for r in c) / min(r['ready'] for r in p):.2f}), bytes "
          f"{m(r['bytes'] for r in c) / m(r['bytes'] for r in p):.2f}")
    web_first_paint.figure("readable, compressed", [r["readable"] for r in c],
                           [r["readable"] for r in floor], "title page")


if __name__ == "__main__":
    main()
