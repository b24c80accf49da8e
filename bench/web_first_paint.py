#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web page's first paint in headless Chromium, side by side with a bare page.

    web_first_paint.py SITE_DIR ONE_FILE [RUNS] [--before SITE_DIR ONE_FILE]

From navigation to the title screen's first paint (the page's first contentful paint: nothing
is painted before the title screen), against a bare page with one canvas filled by a script:
cold (a fresh browser profile each time) served by the same local server, and the one-file page
and the bare page opened from file://, the runs of each interleaved; warm, reloads, the page then
coming from its service worker. Then where a cold start goes (download, compile, start, first
paint, medians) and, from a traced cold start, the layouts a script forced before the first
paint. --before adds another build of the page (an older commit), measured in the same runs.
"""

import gzip
import pathlib
import statistics
import sys
import tempfile

import web_trace

BARE = """<!DOCTYPE html>
<html lang="es"><head><meta charset="utf-8"><title>bare</title>
<link rel="icon" href="data:,"></head>
<body><canvas id="c" width="725" height="533"></canvas>
<script>var c = document.getElementById('c').getContext('2d');
c.fillStyle = '#efefef'; c.fillRect(0, 0, 725, 533);</script></body></html>
"""

# The first paint, the page's marks (web/page.js) and when each file was in, from navigation.
FIRST_PAINT = """
    var done = arguments[arguments.length - 1];
    function look() {
        var paint = performance.getEntriesByName('first-contentful-paint')[0];
        if (!paint) { setTimeout(look, 5); return; }
        var marks = {};
        performance.getEntriesByType('mark').forEach(function (m) { marks[m.name] = m.startTime; });
        var files = performance.getEntriesByType('resource').map(function (r) {
            return [r.name, r.startTime, r.responseEnd];
        });
        var page = performance.getEntriesByType('navigation')[0];
        done({paint: paint.startTime, marks: marks, files: files, page: page.responseEnd});
    }
    look();"""


def load(browser, url):
    browser.driver.get(url)
    return browser.driver.execute_async_script(FIRST_PAINT)


def cold(url):
    browser = web_trace.browsers.ChromiumBrowser()
    try:
        return load(browser, url)
    finally:
        browser.quit()


def warm(url, runs, worker):
    browser = web_trace.browsers.ChromiumBrowser()
    try:
        load(browser, url)
        if worker:
            # Let the service worker install and take over, as on a second visit.
            browser.wait("return navigator.serviceWorker.controller !== null", timeout=15,
                         what="the service worker")
        return [load(browser, url)["paint"] for _ in range(runs)]
    finally:
        browser.quit()


def interleaved(urls, runs):
    """Cold loads of each URL in turn, `runs` rounds: {url: [result, ...]}."""
    out = {url: [] for url in urls}
    for _ in range(runs):
        for url in urls:
            out[url].append(cold(url))
    return out


def figure(label, page, floor, floor_name):
    p, f = statistics.median(page), statistics.median(floor)
    print(f"{label}: page best {min(page):.1f} median {p:.1f} ms, {floor_name} best "
          f"{min(floor):.1f} median {f:.1f} ms, ratio {p / f:.2f} (best {min(page) / min(floor):.2f}),"
          f" N {len(page)}")


def breakdown(results):
    """Medians over the cold starts: the last file the start needed in, the script's running and
    the module's compiling from the later of their last bytes to the runtime's start, the
    program's start, the first paint (the title screen the page comes with) and the end of the
    program's start, when its own screen has taken that one's place."""
    download, compile_, start, paint, started = [], [], [], [], []
    for r in results:
        marks = r["marks"]
        needed = [end for name, begin, end in r["files"] if begin <= marks["movarel start"]]
        program = [end for name, begin, end in r["files"] if name.endswith((".wasm", ".js"))]
        download.append(max(needed + [r["page"]]))
        if program:
            compile_.append(marks["movarel runtime"] - max(program))
        start.append(marks["movarel started"] - marks["movarel start"])
        started.append(marks["movarel started"])
        paint.append(r["paint"])
    m = statistics.median
    text = f"download {m(download):.1f} ms (the last file in)"
    if compile_:
        text += (f", compile {m(compile_):.1f} ms (the script run and the module compiled, from "
                 f"their last byte to the runtime's start)")
    print(f"  {text}, start {m(start):.1f} ms (the program's), first paint {m(paint):.1f} ms "
          f"(from navigation; the page's own title screen), the program's screen in its place "
          f"{m(started):.1f} ms (from navigation), N {len(results)}")


def forced(url):
    browser = web_trace.TracingChromium()
    try:
        browser.driver.get(url)
        browser.driver.execute_async_script(FIRST_PAINT)
        events = web_trace.trace_events(browser)
    finally:
        browser.quit()
    thread = web_trace.main_thread(events, url)
    count, ms, where = web_trace.forced_layouts(events, thread, 0,
                                                web_trace.first_paint_ms(events, thread))
    return f"{count} ({ms:.2f} ms{', in ' + ', '.join(where) if where else ''})"


def main():
    args = sys.argv[1:]
    before = None
    if "--before" in args:
        at = args.index("--before")
        before = (pathlib.Path(args[at + 1]), pathlib.Path(args[at + 2]))
        del args[at:at + 3]
    site, one_file = pathlib.Path(args[0]), pathlib.Path(args[1])
    runs = int(args[2]) if len(args) > 2 else 15
    servers = [web_trace.browsers.Server(site)]
    bare_dir = pathlib.Path(tempfile.mkdtemp(prefix="movarel-bare-"))
    (bare_dir / "index.html").write_text(BARE, encoding="utf-8")
    servers.append(web_trace.browsers.Server(bare_dir))
    if before:
        servers.append(web_trace.browsers.Server(before[0]))
    page_url, bare_url = servers[0].url, servers[1].url
    file_url, bare_file_url = one_file.resolve().as_uri(), (bare_dir / "index.html").as_uri()
    try:
        print(f"== navigation to first paint, headless Chromium, {runs} cold starts of each, "
              f"interleaved")
        served = interleaved([s.url for s in servers], runs)
        paints = {url: [r["paint"] for r in results] for url, results in served.items()}
        figure("cold, served      ", paints[page_url], paints[bare_url], "bare canvas")
        if before:
            figure("  before (served) ", paints[servers[2].url], paints[bare_url], "bare canvas")
        files = [file_url, bare_file_url] + ([before[1].resolve().as_uri()] if before else [])
        local = interleaved(files, runs)
        paints = {url: [r["paint"] for r in results] for url, results in local.items()}
        figure("cold, one file    ", paints[file_url], paints[bare_file_url], "bare from file")
        if before:
            figure("  before (file)   ", paints[files[2]], paints[bare_file_url], "bare from file")
        figure("warm (reload)     ", warm(page_url, runs, True), warm(bare_url, runs, False),
               "bare canvas")
        print("== where a cold start goes, served, medians")
        breakdown(served[page_url])
        print(f"== layouts a script forced before the first paint, one traced cold start: "
              f"{forced(page_url)}")
        if before:
            print(f"  before: {forced(servers[2].url)}")
    finally:
        for server in servers:
            server.stop()
    total = sum(len(gzip.compress(p.read_bytes(), 9)) for p in site.rglob("*") if p.is_file())
    print(f"== everything the page loads, gzip'd: {total / 1024:.1f} KB")


if __name__ == "__main__":
    main()
