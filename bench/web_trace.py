# SPDX-License-Identifier: GPL-3.0-or-later
"""Headless Chromium for the web page's benchmarks, with its trace when asked for.

The browser is the browser tests' (web/tests/browsers.py); a traced one records the timeline's
trace events, which come through chromium-driver's performance log, to be read once the page has
been left. Times are milliseconds.
"""

import http.server
import json
import pathlib
import sys
import threading

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "web" / "tests"))
sys.path.insert(0, str(ROOT / "scripts"))
import browsers  # noqa: E402
import serve_site  # noqa: E402

# The main thread's tasks, and the stack of script that forced a layout or a style update.
CATEGORIES = ",".join(["devtools.timeline", "disabled-by-default-devtools.timeline",
                       "disabled-by-default-devtools.timeline.stack", "blink.user_timing",
                       "loading", "v8.wasm"])


class TracingChromium(browsers.ChromiumBrowser):
    trace_categories = CATEGORIES


class Quiet(serve_site.Handler):
    def log_message(self, *args):
        pass


class SiteServer:
    """A folder served as scripts/web serves the page (scripts/serve_site.py): each file as its
    compressed copy when there is one, or every file as it is when `plain`."""

    def __init__(self, folder, plain=False):
        handler = type("Handler", (Quiet,), {"plain": plain})
        self.httpd = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), lambda *a, **k: handler(*a, directory=str(folder), **k))
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def trace_events(browser):
    """Every trace event since the browser started; leaves the page first, so that its trace is
    complete."""
    browser.driver.get("about:blank")
    events = []
    for entry in browser.driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Tracing.dataCollected":
            events.append(message["params"])
    return events


def main_thread(events, url):
    """The (pid, tid) of the renderer's main thread that ran the page at `url`."""
    for event in events:
        data = (event.get("args") or {}).get("data") or {}
        if event["name"] == "navigationStart" and data.get("documentLoaderURL") == url:
            return event["pid"], event["tid"]
    raise RuntimeError(f"no navigation to {url} in the trace")


def tasks(events, thread, start_ms, end_ms):
    """The main thread's top-level tasks that begin within [start_ms, end_ms], as (begin, ms)."""
    out = []
    for event in events:
        if (event["pid"], event["tid"]) != thread or event.get("ph") != "X":
            continue
        if event["name"] != "RunTask":
            continue
        begin = event["ts"] / 1000
        if start_ms <= begin <= end_ms:
            out.append((begin, event.get("dur", 0) / 1000))
    return out


def busy_share(events, thread, start_ms, end_ms):
    """The share of [start_ms, end_ms] that the main thread spent in tasks."""
    busy = sum(ms for _, ms in tasks(events, thread, start_ms, end_ms))
    return busy / (end_ms - start_ms)


def forced_layouts(events, thread, start_ms, end_ms):
    """Layouts and style updates that a script forced (they carry its stack) within the span:
    (count, ms, the script's innermost functions)."""
    count, ms, where = 0, 0.0, set()
    for event in events:
        if (event["pid"], event["tid"]) != thread or event["name"] not in ("Layout",
                                                                           "UpdateLayoutTree"):
            continue
        if not start_ms <= event["ts"] / 1000 <= end_ms:
            continue
        args = event.get("args") or {}
        data = args.get("beginData") or args.get("data") or {}
        stack = data.get("stackTrace")
        if not stack:
            continue
        count += 1
        ms += event.get("dur", 0) / 1000
        where.add(stack[0].get("functionName") or "(anonymous)")
    return count, ms, sorted(where)


def first_paint_ms(events, thread):
    """The trace's time of the page's first contentful paint."""
    paints = [e["ts"] / 1000 for e in events
              if e["name"] == "firstContentfulPaint" and (e["pid"], e["tid"]) == thread]
    return min(paints)


def navigation_ms(events, thread):
    return min(e["ts"] / 1000 for e in events
               if e["name"] == "navigationStart" and (e["pid"], e["tid"]) == thread)
