#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web page's first paint in headless Chromium, side by side with a page that shows the
title in the program's faces.

    web_first_paint.py SITE_DIR ONE_FILE [RUNS] [--before SITE_DIR ONE_FILE]

Two figures from navigation: the first paint (the page's first contentful paint: nothing is
painted before the title screen) and when the title is readable (the first paint of its text,
which waits for the faces it is written in). The yardstick is a static page with the title screen's
texts in the same two faces and nothing else (no script, no picture): cold (a fresh browser
profile each time) served as scripts/web serves the page, and the one-file page and that page
with its faces inside opened from file://, the runs of each interleaved; warm, reloads, the page
then coming from its service worker. Then where a cold start goes (download, compile, start,
first paint, medians) and, from a traced cold start, the layouts a script forced before the first
paint. --before adds another build of the page (an older commit), measured in the same runs.
"""

import base64
import pathlib
import re
import statistics
import sys
import tempfile

import web_trace
from common import make_site

# The faces the title screen is written in, by their weight.
TITLE_WEIGHT = 700
# When the title is readable: the first frame whose layout has the title's faces (those of its
# weight) in, at the start of that frame's work on the main thread (its animation frame's
# callback; the callback's timestamp is the frame's beginning, which may come long before). The
# first largest-contentful-paint of a text says it only when the browser lays the title out first
# with its faces: a text first laid out while its face is still loading (font-display: block) is
# not painted then, and Chromium does not always report its later paint in the face (traced: the
# page's early title painted in its faces at 54 ms, and no candidate before the program's own
# screen at 104 ms). A face's load ends in a task of its own, so the first animation frame that
# finds every one loaded is the first laid out with them. Set before the page's own script runs,
# by the DevTools protocol, which the page's content policy does not govern; the same for the
# page and the floor.
READABLE = """window.movarelReadable = null;
(function () {
    function ready() {
        if (!document.querySelector('h1')) return false;
        var faces = [];
        document.fonts.forEach(function (face) {
            if (String(face.weight) === '%d') faces.push(face);
        });
        return faces.length > 0 &&
               faces.every(function (face) { return face.status === 'loaded'; });
    }
    function frame() {
        if (ready()) window.movarelReadable = performance.now();
        else requestAnimationFrame(frame);
    }
    requestAnimationFrame(frame);
})();""" % TITLE_WEIGHT

TITLE = """<!DOCTYPE html>
<html lang="es"><head><meta charset="utf-8"><title>title</title>
<link rel="icon" href="data:,">
{preloads}
<style>
{faces}
body {{ margin: 0; background: #56657c; }}
h1 {{ margin: 0; padding: 4px 10px; background: #2b4a7e; color: #fff; font: bold 13px "T"; }}
p {{ margin: 8px 10px; font: italic bold 29px "T"; }}
</style></head>
<body><h1>{caption}</h1>{lines}</body></html>
"""

# The first paint, when the title is readable, the page's marks (web/page.js; a page with a program
# is looked at once it has started) and when each file was in, from navigation.
FIRST_PAINT = """
    var done = arguments[arguments.length - 1];
    function look() {
        var paint = performance.getEntriesByName('first-contentful-paint')[0];
        // A page with a program waits for its start too (the floor has no script).
        var started = document.scripts.length === 0 ||
                      performance.getEntriesByName('movarel started').length > 0;
        if (!paint || window.movarelReadable === null || !started) { setTimeout(look, 5); return; }
        var marks = {};
        performance.getEntriesByType('mark').forEach(function (m) { marks[m.name] = m.startTime; });
        var files = performance.getEntriesByType('resource').map(function (r) {
            return [r.name, r.startTime, r.responseEnd, r.transferSize];
        });
        var page = performance.getEntriesByType('navigation')[0];
        done({paint: paint.startTime, readable: window.movarelReadable, marks: marks,
              files: files, page: page.responseEnd, bytes: page.transferSize +
              files.reduce(function (sum, f) { return sum + f[3]; }, 0)});
    }
    look();"""


# A face as the page's head carries it: its style, its weight and the woff2 file as base64.
FACE_RULE = re.compile(r'@font-face \{[^}]*font-style: (\w+); font-weight: (\d+);[^}]*'
                       r'src: url\("data:font/woff2;base64,([A-Za-z0-9+/=]+)"\)')


def title_faces(site):
    """The faces the title screen is written in, as the page carries them: {file name: (style,
    the woff2 file)}."""
    index = (site / "index.html").read_text(encoding="utf-8")
    return {f"title-{style}.woff2": (style, base64.b64decode(data))
            for style, weight, data in FACE_RULE.findall(index) if int(weight) == TITLE_WEIGHT}


def title_page(site, url_of):
    """The static page with the title screen's texts, read from the built page, in its faces;
    each face's address from `url_of(name)`."""
    index = (site / "index.html").read_text(encoding="utf-8")
    caption = re.search(r'<h1 class="caption">(.*?)</h1>', index).group(1)
    texts = re.findall(r'<span class="glyphs [^"]*">(.*?)</span>', index)
    faces = title_faces(site)
    preloads = "\n".join(f'<link rel="preload" href="{url_of(name)}" as="font" type="font/woff2" '
                          f'crossorigin>' for name in faces if not url_of(name).startswith("data:"))
    rules = "\n".join(f'@font-face {{ font-family: "T"; font-style: {style}; font-weight: '
                       f'{TITLE_WEIGHT}; font-display: block; src: url("{url_of(name)}") '
                       f'format("woff2"); }}' for name, (style, _) in faces.items())
    return TITLE.format(preloads=preloads, faces=rules, caption=caption,
                        lines="".join(f"<p>{text}</p>" for text in texts))


def title_folder(site):
    """A folder with the title page served (index.html, its faces, their compressed copies as
    the site has them) and the one-file title page (title.html, its faces inside)."""
    folder = pathlib.Path(tempfile.mkdtemp(prefix="movarel-title-"))
    faces = title_faces(site)
    for name, (_, data) in faces.items():
        (folder / name).write_bytes(data)
    (folder / "index.html").write_text(title_page(site, lambda name: name), encoding="utf-8")
    make_site.write_compressed(folder)
    inline = {name: make_site.data_url("font/woff2", data) for name, (_, data) in faces.items()}
    (folder / "title.html").write_text(title_page(site, inline.get), encoding="utf-8")
    return folder


def fresh(browser):
    browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": READABLE})
    return browser


def load(browser, url):
    browser.driver.get(url)
    return browser.driver.execute_async_script(FIRST_PAINT)


def cold(url):
    browser = fresh(web_trace.browsers.ChromiumBrowser())
    try:
        return load(browser, url)
    finally:
        browser.quit()


def warm(url, runs, worker):
    browser = fresh(web_trace.browsers.ChromiumBrowser())
    try:
        load(browser, url)
        if worker:
            # Let the service worker install and take over, as on a second visit.
            browser.wait("return navigator.serviceWorker.controller !== null", timeout=15,
                         what="the service worker")
        return [load(browser, url) for _ in range(runs)]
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


def figures(label, page, floor, floor_name):
    """The first paint and the readable title of the page's results against the floor's."""
    for what, key in (("first paint", "paint"), ("readable   ", "readable")):
        figure(f"{label} {what}", [r[key] for r in page], [r[key] for r in floor], floor_name)


def breakdown(results):
    """Medians over the cold starts: the last file the start needed in, the script's running and
    the module's compiling from the later of their last bytes to the runtime's start, the
    program's start, the first paint (the title screen the page comes with) and the end of the
    program's start, when its own screen has taken that one's place."""
    download, compile_, start, paint, started = [], [], [], [], []
    for r in results:
        marks = r["marks"]
        needed = [end for name, begin, end, _ in r["files"] if begin <= marks["movarel start"]]
        program = [end for name, begin, end, _ in r["files"] if name.endswith((".wasm", ".js"))]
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
    # The first paint is the early title's when it comes before the program's screen took its
    # place; else the program's own screen was the first painted.
    early = sum(1 for p, s in zip(paint, started) if p < s)
    print(f"  the early title the first paint: {early} of {len(results)} cold starts")


def forced(url):
    browser = fresh(web_trace.TracingChromium())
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
    floor = title_folder(site)
    servers = [web_trace.SiteServer(site), web_trace.SiteServer(floor)]
    if before:
        servers.append(web_trace.SiteServer(before[0]))
    page_url, floor_url = servers[0].url, servers[1].url
    file_url, floor_file_url = one_file.resolve().as_uri(), (floor / "title.html").as_uri()
    try:
        print(f"== navigation to first paint and to the title readable in its faces, headless "
              f"Chromium, {runs} cold starts of each, interleaved")
        served = interleaved([s.url for s in servers], runs)
        figures("cold, served  ", served[page_url], served[floor_url], "title page")
        if before:
            figures("  before      ", served[servers[2].url], served[floor_url], "title page")
        files = [file_url, floor_file_url] + ([before[1].resolve().as_uri()] if before else [])
        local = interleaved(files, runs)
        figures("cold, one file", local[file_url], local[floor_file_url], "title file")
        if before:
            figures("  before      ", local[files[2]], local[floor_file_url], "title file")
        figures("warm (reload) ", warm(page_url, runs, True), warm(floor_url, runs, False),
                "title page")
        print("== where a cold start goes, served, medians")
        breakdown(served[page_url])
        print(f"== layouts a script forced before the first paint, one traced cold start: "
              f"{forced(page_url)}")
        if before:
            print(f"  before: {forced(servers[2].url)}")
    finally:
        for server in servers:
            server.stop()
    files = [p for p in site.rglob("*") if p.is_file() and p.suffix not in (".br", ".gz")]
    plain = sum(p.stat().st_size for p in files)
    # What scripts/web sends: a file's brotli copy where it has one.
    sent = sum((p.with_name(p.name + ".br") if p.with_name(p.name + ".br").exists() else p)
               .stat().st_size for p in files)
    print(f"== every file of the site: {plain / 1024:.1f} KB, {sent / 1024:.1f} KB as scripts/web "
          f"sends them (brotli)")


if __name__ == "__main__":
    main()
