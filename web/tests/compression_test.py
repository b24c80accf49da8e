#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page served with its compressed copies, as scripts/web serves it, in headless Chromium:

    compression_test.py --site build-web/site

Once with the brotli copies only and once with the gzip copies only, a first visit gets every
file that has a copy compressed (Content-Encoding, with Vary), and yet the program starts, the
service worker installs, the files it keeps are byte for byte the site's own (their SHA-256 read
from the files on disk, which the worker also checks as it installs) and carry no
Content-Encoding, and the page opens from them with the server stopped.
"""

import argparse
import hashlib
import http.server
import pathlib
import sys
import threading

import browsers
from common import Failure, check

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent.parent / "scripts"))
import serve_site  # noqa: E402

# Every file the worker keeps, its body's SHA-256 in hex and the headers it keeps.
KEPT = """var done = arguments[arguments.length - 1];
    caches.keys().then(function (keys) {
        if (keys.length !== 1) return done({keys: keys});
        return caches.open(keys[0]).then(function (cache) { return cache.keys()
            .then(function (requests) { return Promise.all(requests.map(function (request) {
                return cache.match(request).then(function (response) {
                    return response.arrayBuffer().then(function (body) {
                        return crypto.subtle.digest('SHA-256', body); })
                    .then(function (digest) {
                        return [request.url, Array.from(new Uint8Array(digest), function (b) {
                            return b.toString(16).padStart(2, '0'); }).join(''),
                            response.headers.get('Content-Encoding')]; }); }); })); }); })
            .then(function (files) { done({keys: keys, files: files}); });
    });"""
# The worker has installed, activated and taken the page.
ACTIVE = """return navigator.serviceWorker.controller !== null &&
    navigator.serviceWorker.controller.state === 'activated'"""


class Recorded(serve_site.Handler):
    """scripts/web's handler, limited to one kind of copy, recording what it sent for each path."""

    def log_message(self, *args):
        pass

    def send_header(self, keyword, value):
        if keyword.lower() in ("content-encoding", "vary"):
            self.server.sent.setdefault(self.path, {})[keyword.lower()] = value
        super().send_header(keyword, value)


def serve(folder, coding):
    codings = tuple(c for c in serve_site.CODINGS if c[0] == coding)
    handler = type("One", (Recorded,), {"codings": codings})
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), lambda *a, **k: handler(*a, directory=str(folder), **k))
    server.sent = {}
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


def visit(site, coding):
    server, url = serve(site, coding)
    b = browsers.ChromiumBrowser()
    try:
        b.open(url)
        b.wait(ACTIVE, timeout=30, what="the service worker to install and take the page")
        kept = b.js_async(KEPT, timeout=30)
        sent = dict(server.sent)
        for path, file in [("/", "index.html"), ("/movarel.wasm", "movarel.wasm"),
                           ("/movarel.js", "movarel.js"), ("/page.css", "page.css"),
                           ("/sw.js", "sw.js")]:
            got = sent.get(path, {})
            check(got.get("content-encoding") == coding and got.get("vary") == "Accept-Encoding",
                  f"{coding}: {file} was sent with {got or 'no coding'}")
        for path in ("/icon-32.png", "/icon-192.png"):
            check("content-encoding" not in sent.get(path, {}),
                  f"{coding}: {path}, compressed already, went as {sent.get(path)}")
        check(len(kept.get("keys", [])) == 1, f"{coding}: the worker's caches: {kept}")
        want = {url + p.relative_to(site).as_posix(): hashlib.sha256(p.read_bytes()).hexdigest()
                for p in site.rglob("*")
                if p.is_file() and p.suffix not in (".br", ".gz") and p.name != "sw.js"}
        files = {name: digest for name, digest, _ in kept["files"]}
        check(files == want, f"{coding}: the worker keeps {sorted(files.items())}, "
                             f"the site has {sorted(want.items())}")
        encoded = [name for name, _, encoding in kept["files"] if encoding]
        check(not encoded, f"{coding}: kept with a Content-Encoding: {encoded}")
        server.shutdown()
        server.server_close()
        server = None
        b.open(url)
        b.open_screen("Form2")
    finally:
        if server:
            server.shutdown()
            server.server_close()
        b.quit()
    check(not b.errors, f"{coding}: the page's errors: {b.errors}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True, type=pathlib.Path)
    args = parser.parse_args()
    try:
        for coding in ("br", "gzip"):
            visit(args.site.resolve(), coding)
    except Failure as error:
        print(f"FAIL: {error}")
        return 1
    print("compressed answers: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
