#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Where a tick's task goes on the page's main thread, untraced, against the floor page's.

    web_tick_parts.py SITE_DIR [RUNS]

Both pages are served cross-origin isolated (COOP and COEP), so that `performance.now()` counts in
5 us steps instead of 100 us. On the page, the browser tests' run (the inclined plane at 30
degrees): each tick's timeout task, and within it the program's calls to the page that write the
DOM or the canvas (`Module.page.setText`, `paint`, `setEnabled`, `setDescription`), wrapped; the
rest of the task is the module's own work and the page's listeners. On the floor page of
web_tick_share.py: its tick, and its putImageData and its two box writes. Medians over the ticks
after the third of RUNS runs of SPAN_S seconds, in microseconds, and the ratio of the tasks.
"""

import http.server
import json
import pathlib
import statistics
import sys
import tempfile
import threading
import time

import web_trace
import web_tick_share

SPAN_S = 4
WRAPPED = ["setText", "paint", "setEnabled", "setDescription"]

# Times each timeout's task and, within one, each wrapped call of the program to the page, in the
# order of the task's calls: the first box written, the second, and so on.
PAGE_PROBE = """
var ticks = window.tickParts = [], task = null;
function wrap(name) {
  var call = Module.page[name];
  Module.page[name] = function () {
    var from = performance.now();
    try { return call.apply(this, arguments); }
    finally { if (task) task.push([name, performance.now() - from]); }
  };
}
var later = window.setTimeout;
window.setTimeout = function (callback, ms) {
  return later(function () {
    var from = performance.now();
    task = [];
    try { callback(); }
    finally { task.push(['task', performance.now() - from]); ticks.push(task); task = null; }
  }, ms);
};
""" + "".join(f"wrap('{name}');\n" for name in WRAPPED)

# The floor's tick, timed part by part.
FLOOR_PARTS = (web_tick_share.FLOOR_SCRIPT
               .replace("function tick() {", "var ticks = window.tickParts = [];\n"
                        "function tick() {\n    var at = [performance.now()];")
               .replace("region.data[i] = 255;", "region.data[i] = 255;\n    at.push(performance.now());")
               .replace("198));", "198));\n    at.push(performance.now());")
               .replace("toFixed(1);", "toFixed(1);\n    at.push(performance.now());")
               .replace("toFixed(4);", "toFixed(4);\n    at.push(performance.now());")
               .replace("setTimeout(tick, 100);", "ticks.push(at);\n    setTimeout(tick, 100);"))


class Isolated(web_trace.Quiet):
    plain = False

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()


class IsolatedServer(web_trace.SiteServer):
    def __init__(self, folder):
        self.httpd = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), lambda *a, **k: Isolated(*a, directory=str(folder), **k))
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()


def page_parts(url):
    """{part: [us, ...]} over the run's ticks after the third, and the picture's canvas size."""
    case = next(c for c in json.loads(web_tick_share.FIXTURE.read_text(encoding="utf-8"))["cases"]
                if c["run"])
    screen = case["screen"]
    browser = web_trace.browsers.ChromiumBrowser()
    try:
        browser.open(url)
        browser.open_screen(screen)
        browser.press(screen, case["keys"])
        if not browser.js("return crossOriginIsolated"):
            raise RuntimeError("the page is not cross-origin isolated: its timer is coarse")
        size = browser.js("var c = document.getElementById(arguments[0]).querySelector('canvas');"
                          "return [c.width, c.height];", screen)
        browser.js(PAGE_PROBE)
        browser.click(screen, "Command1")
        time.sleep(SPAN_S)
        ticks = browser.js("return window.tickParts")
    finally:
        browser.quit()
    parts = {}
    for tick in ticks[3:]:
        seen = {}
        for name, ms in tick:
            seen[name] = seen.get(name, 0) + 1
            key = name if name == "task" else f"{name} {seen[name]}"
            parts.setdefault(key, []).append(1000 * ms)
    return parts, size


def floor_parts(url, size):
    browser = web_trace.browsers.ChromiumBrowser()
    try:
        browser.driver.get(f"{url}?w={size[0]}&h={size[1]}")
        time.sleep(SPAN_S)
        ticks = browser.js("return window.tickParts")
    finally:
        browser.quit()
    names = ["its own region made", "putImageData", "box write 1", "box write 2"]
    parts = {"task": [1000 * (t[-1] - t[0]) for t in ticks[3:]]}
    for i, name in enumerate(names):
        parts[name] = [1000 * (t[i + 1] - t[i]) for t in ticks[3:]]
    return parts


def main():
    site = pathlib.Path(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    folder = pathlib.Path(tempfile.mkdtemp(prefix="movarel-floor-"))
    (folder / "index.html").write_text(web_tick_share.FLOOR, encoding="utf-8")
    (folder / "tick.js").write_text(FLOOR_PARTS, encoding="utf-8")
    servers = [IsolatedServer(site), IsolatedServer(folder)]
    page, floor = {}, {}
    try:
        for _ in range(runs):
            parts, size = page_parts(servers[0].url)
            for key, values in parts.items():
                page.setdefault(key, []).extend(values)
            for key, values in floor_parts(servers[1].url, size).items():
                floor.setdefault(key, []).extend(values)
    finally:
        for server in servers:
            server.stop()
    print(f"== a tick's task on the main thread, untraced, medians of {runs} runs' ticks (us)")
    for label, parts in (("page ", page), ("floor", floor)):
        shown = [f"task {statistics.median(parts['task']):.0f}"]
        shown += [f"{key} {statistics.median(v):.0f}" for key, v in sorted(parts.items())
                  if key != "task" and len(v) * 2 >= len(parts["task"])]
        print(f"{label}: " + ", ".join(shown) + f", N {len(parts['task'])}")
    print(f"page / floor, a tick's task: "
          f"{statistics.median(page['task']) / statistics.median(floor['task']):.2f}")


if __name__ == "__main__":
    main()
