#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web page in three browser engines: Chromium, Firefox and WebKit (see browsers.py).

    browser_test.py --engine ENGINE --site DIR --single FILE --texts native_texts.json
                    --trapping-site DIR TEST

Each TEST is a plain function of the test's context, the same in every engine: a
test_<name>(ctx) of a module of browser/, one module a theme (browser/__init__.py lists them),
what several share in browser/helpers.py. It starts its own server on a free port and fresh
browser profiles, and fails on any console error, failed request or content policy violation as
well as on its own checks. The expected texts come from the desktop build (tools/screen_texts);
see native_texts.json. The trapping site is the page built with a module whose buttons trap.

A test that cannot apply to an engine says why and exits with SKIP (77), which CTest shows as
skipped. A test listed in KNOWN_FAILING (browser/helpers.py) for its engine passes when it fails,
with the failure and the entry's reason printed, and fails when it passes: the entry goes once
the page is fixed.
"""

import argparse
import importlib
import json
import pathlib
import shutil
import sys
import tempfile
import time
import traceback

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from browsers import ENGINE_CRASHED, ENGINES, Server, Skip, VirtualDisplay  # noqa: E402
from common import Failure  # noqa: E402
from browser.helpers import KNOWN_FAILING, Unexpected  # noqa: E402

SKIP = 77


class Context:
    def __init__(self, args):
        self.engine = args.engine
        self.site = args.site
        self.single = args.single
        self.fixture = json.loads(args.texts.read_text(encoding="utf-8"))
        self.trapping_site = args.trapping_site
        self.axe = args.axe
        self.ink = args.ink
        self.server = None
        self.browsers = []
        self.errors = []
        self.copies = []
        self.notes = []
        self.before_scripts = ""

    def probe(self):
        """What the server writes into the page before its own scripts."""
        return ENGINES[self.engine].probe() + self.before_scripts

    def serve(self, folder=None, rule=None, headers=None):
        """Serves the folder (the site by default) on a server of its own, which replaces the
        test's last one; its address."""
        if self.server:
            self.errors += self.server.failures
            self.server.stop()
        self.server = Server(folder or self.site, self.probe, rule, headers)
        return self.server.url

    def file_url(self, b, path):
        """The address that opens a page from its file, with the probe."""
        return b.file_url(path, self.probe())

    def site_copy(self, within=""):
        """A copy of the site, in the folder `within` of a temporary root, removed at the end:
        the copy and the root."""
        root = pathlib.Path(tempfile.mkdtemp(prefix="movarel-site-"))
        self.copies.append(root)
        shutil.copytree(self.site, root / within, dirs_exist_ok=True)
        return root / within, root

    def browser(self, before_scripts=None, **options):
        """A new browser of the test's engine; `before_scripts` run in every page the test's
        server serves, before the page's own."""
        if before_scripts:
            self.before_scripts += before_scripts
        browser = ENGINES[self.engine](**options)
        self.browsers.append(browser)
        return browser

    def done(self, browser):
        """Ends a browser the test no longer needs, keeping what it reported."""
        self.browsers.remove(browser)
        browser.quit()
        self.errors += browser.errors

    def needs(self, feature):
        """Skips the test where the engine lacks what it needs."""
        reason = ENGINES[self.engine].lacks.get(feature)
        if reason:
            raise Skip(reason)

    def lacks(self, feature):
        """Whether the engine lacks what a part of the test needs: then that part is left out,
        and the note says why."""
        reason = ENGINES[self.engine].lacks.get(feature)
        if reason:
            self.note(reason)
        return bool(reason)

    def note(self, text):
        """Says once why a part of the test does not apply to this engine."""
        if text not in self.notes:
            self.notes.append(text)
            print(f"NOTE ({self.engine}): {text}")

    def close(self):
        for browser in list(self.browsers):
            self.done(browser)
        errors = self.errors
        if self.server:
            errors += self.server.failures
            self.server.stop()
        for root in self.copies:
            shutil.rmtree(root, ignore_errors=True)
        VirtualDisplay.close()
        return errors


# Every test_<name> function of a theme's module is a test (CMake reads their names from those
# files): once per engine, but those of a module's FILE_TESTS, which look at the built files alone,
# once; those of its REAL_TIME, which measure real time, with nothing beside them.
TESTS = {}
for path in sorted((HERE / "browser").glob("*.py")):
    if path.stem in ("__init__", "helpers"):
        continue
    theme = importlib.import_module(f"browser.{path.stem}")
    for name, f in vars(theme).items():
        if name.startswith("test_"):
            assert name[len("test_"):] not in TESTS, f"{name} is in two themes"
            TESTS[name[len("test_"):]] = f


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", choices=sorted(ENGINES), default="chromium")
    parser.add_argument("--site", required=True, type=pathlib.Path)
    parser.add_argument("--single", required=True, type=pathlib.Path)
    parser.add_argument("--texts", required=True, type=pathlib.Path)
    parser.add_argument("--trapping-site", required=True, type=pathlib.Path)
    # axe-core's script, as npm installs it.
    parser.add_argument("--axe", required=True, type=pathlib.Path)
    # The desktop's ink of every screen's texts (tools/screen_ink).
    parser.add_argument("--ink", required=True, type=pathlib.Path)
    parser.add_argument("test", choices=sorted(TESTS))
    args = parser.parse_args()
    name = f"{args.test} in {args.engine}"
    started = time.monotonic()
    for attempt in (1, 2):
        ctx = Context(args)
        failure = skipped = None
        unexpected = False
        try:
            TESTS[args.test](ctx)
        except Failure as error:
            failure = str(error)
            unexpected = isinstance(error, Unexpected)
        except Skip as reason:
            skipped = str(reason)
        except Exception:
            failure = traceback.format_exc()
        finally:
            errors = ctx.close()
        problems = errors + ([failure] if failure else [])
        # WebKitGTK's web process now and then dies on a loaded machine, whatever the page does
        # (its own log says so): such a run says nothing of the page, and the test runs once more
        # in a fresh browser. A second crash fails.
        if attempt == 1 and ENGINE_CRASHED in errors:
            print(f"{name}: the engine crashed ({'; '.join(problems)[:300]}), run once more")
            continue
        break
    for problem in problems:
        print(f"FAIL: {problem}")
    print(f"{name}: {time.monotonic() - started:.1f} s")
    known = KNOWN_FAILING.get((args.engine, args.test))
    if problems and known and not unexpected:
        print(f"{name}: KNOWN FAILURE, passed as such ({known}); KNOWN_FAILING lists it")
        return 0
    if problems:
        return 1
    if known:
        print(f"FAIL: {name} passed, but KNOWN_FAILING says it fails ({known}): remove the entry")
        return 1
    if skipped:
        print(f"{name}: SKIPPED: {skipped}")
        return SKIP
    print(f"{name}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
