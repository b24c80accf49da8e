#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Serves the web page's folder over HTTP, each file compressed when the build wrote its copy.

    serve_site.py FOLDER PORT [--plain]

A file NAME that has NAME.br or NAME.gz beside it (web/make_site.py writes them) goes as that
copy to a browser whose Accept-Encoding takes it, brotli first, with Content-Encoding and the
file's own Content-Type; every answer for such a file says `Vary: Accept-Encoding`, so that a
cache between keeps the two apart. --plain sends every file as it is. Python's server sends
application/wasm, which the browser's streaming compilation needs. scripts/web runs it;
bench/run-web serves the page with it, both ways.
"""

import email.utils
import functools
import http.server
import os
import sys

# The copies a browser may get, in the order they are preferred: (coding, suffix).
CODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The codings an Accept-Encoding header takes (q above 0), lower case."""
    taken = set()
    for item in (header or "").split(","):
        name, _, params = item.strip().partition(";")
        q = 1.0
        for param in params.split(";"):
            key, _, value = param.strip().partition("=")
            if key.strip().lower() == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            taken.add(name.strip().lower())
    return taken


class Handler(http.server.SimpleHTTPRequestHandler):
    plain = False
    codings = CODINGS
    vary = False

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?", 1)[0].endswith("/"):
            # The folder's address is its index.html, as the plain server answers it.
            path = os.path.join(path, "index.html")
        if self.plain or not os.path.isfile(path):
            return super().send_head()
        copies = [(coding, path + suffix) for coding, suffix in self.codings
                  if os.path.isfile(path + suffix)]
        if not copies:
            return super().send_head()
        taken = accepted(self.headers.get("Accept-Encoding"))
        chosen = next(((coding, copy) for coding, copy in copies if coding in taken), None)
        if chosen is None:
            self.vary = True
            return super().send_head()
        coding, copy = chosen
        if self.unchanged(path):
            self.send_response(304)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        body = open(copy, "rb")  # noqa: SIM115  # the caller copies it out and closes it
        size = os.fstat(body.fileno()).st_size
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", coding)
        self.send_header("Content-Length", str(size))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Last-Modified", self.date_time_string(os.stat(path).st_mtime))
        self.end_headers()
        return body

    def unchanged(self, path):
        """Whether the request's If-Modified-Since is no older than the file, as the plain
        server answers it (If-None-Match, which it does not send, is not asked)."""
        since = self.headers.get("If-Modified-Since")
        if not since or self.headers.get("If-None-Match"):
            return False
        try:
            when = email.utils.parsedate_to_datetime(since)
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        if when.tzinfo is None:
            return False
        return int(os.stat(path).st_mtime) <= when.timestamp()

    def end_headers(self):
        # An uncompressed answer for a file that has copies says so too.
        if self.vary:
            self.send_header("Vary", "Accept-Encoding")
            self.vary = False
        super().end_headers()


def handler(folder, plain=False):
    """The request handler for FOLDER, sending compressed copies unless `plain`."""
    return functools.partial(type("SiteHandler", (Handler,), {"plain": plain}),
                             directory=str(folder))


def main():
    args = sys.argv[1:]
    plain = "--plain" in args
    args = [a for a in args if a != "--plain"]
    folder, port = args[0], int(args[1])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler(folder, plain))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
