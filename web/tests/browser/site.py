# SPDX-License-Identifier: GPL-3.0-or-later
"""The site and its worker: offline, a new build, a cold load, offline under no-store, a partial
upload, two copies, redirects, a removed site, no worker, the single file and everything the page
loads."""

import base64
import gzip
import re
import shutil
import time

from browsers import Skip, check
# The tests of new builds seal their sites with the builder's own worker.
from common import WEB_SOURCE, make_site
from browser.helpers import same_texts, failure_shown


# The tests that look at the built files alone, run once rather than once per engine.
FILE_TESTS = ["size"]
# Everything the page loads, gzip'd, stays under this many bytes.
SIZE_LIMIT = 300 * 1024


def test_offline(ctx):
    """After one visit the page opens with the server stopped, from the service worker."""
    b = ctx.browser()
    url = ctx.serve()
    b.open(url)
    b.wait("return navigator.serviceWorker.controller !== null", timeout=15,
           what="the service worker to take control of the page")
    try:
        errors = b.installability_errors()
        check(not errors, f"Chromium would not install the page: {errors}")
    except Skip as reason:
        ctx.note(f"the installability check does not apply: {reason}")
    b.driver.set_script_timeout(15)
    manifest = b.driver.execute_async_script("""
        var done = arguments[0];
        fetch(document.querySelector('link[rel=manifest]').href)
            .then(function (r) { return r.json(); }).then(done);""")
    check(manifest["name"] == "Movarel" and manifest["display"] == "standalone" and
          manifest["lang"] == "es" and
          {i["sizes"] for i in manifest["icons"]} >= {"192x192", "512x512"},
          f"the manifest: {manifest}")
    ctx.server.stop()
    b.open(url)
    b.open_screen("Form3")
    pixels = base64.b64decode(b.picture("Form3")[2])
    check(pixels[:3] == b"\x00\xff\xff", "the picture is drawn offline")


SETTLE_WORKER = """
    // Asks for an update of the page's worker unless told not to, and waits until no worker is
    // installing or waiting and one is active: the caches of the site's origin, then.
    var update = arguments[0], done = arguments[arguments.length - 1];
    navigator.serviceWorker.getRegistration().then(function (registration) {
        if (!registration) return done(null);
        var asked = update ? registration.update().catch(function () {}) : Promise.resolve();
        return asked.then(function () {
            var calm = 0;
            (function look() {
                var active = registration.active;
                var settled = !registration.installing && !registration.waiting && active &&
                              active.state === 'activated';
                calm = settled ? calm + 1 : 0;
                if (calm < 3) return setTimeout(look, 100);
                caches.keys().then(function (keys) { done(keys.sort()); });
            })();
        });
    });"""


def settle_worker(b, update=True):
    """The cache names once the page's worker has taken any new build there is."""
    return b.js_async(SETTLE_WORKER, update, timeout=30)


def wait_worker(b, update=True):
    b.wait("return navigator.serviceWorker.controller !== null", timeout=15,
           what="the service worker to take control of the page")
    return settle_worker(b, update)


def cache_of(folder, url):
    """The cache name of the build in folder, served at url."""
    version = (folder / "sw.js").read_text(encoding="utf-8").split("const VERSION = '")[1][:16]
    return f"movarel {url} {version}"


def new_version(folder, mark):
    """Makes the site in folder a new build, as the next upload would be: the page marked,
    one more (custom) section in the module, and the worker listing them. The module's bytes."""
    page = (folder / "index.html").read_text(encoding="utf-8")
    (folder / "index.html").write_text(
        page.replace('<html lang="es">', f'<html lang="es" data-build="{mark}">'),
        encoding="utf-8")
    name, payload = b"movarel-test", mark.encode("utf-8")
    section = bytes([len(name)]) + name + payload
    check(len(section) < 128, "the test section's size fits one byte")
    module = (folder / "movarel.wasm").read_bytes() + bytes([0, len(section)]) + section
    (folder / "movarel.wasm").write_bytes(module)
    make_site.write_worker(folder, (WEB_SOURCE / "sw.js").read_text(encoding="utf-8"))
    return module


def build_of(b):
    """The mark of the build the page shows (new_version), or "" for the first build. The tab's
    title is the shown screen's caption, so the mark is on the page's root element."""
    return b.js("return document.documentElement.getAttribute('data-build') || ''")


def test_new_build(ctx):
    """A new build replaces the old one: its service worker installs under a new cache name,
    removes the old cache, and the next visit shows the new page."""
    copy, _ = ctx.site_copy()
    b = ctx.browser()
    url = ctx.serve(copy)
    b.open(url)
    old_cache = wait_worker(b)
    check(old_cache == [cache_of(copy, url)], f"the caches after the first visit: {old_cache}")
    new_version(copy, "nueva")
    b.open(url)
    keys = settle_worker(b)
    check(keys == [cache_of(copy, url)] and keys != old_cache,
          f"the caches after a new build: {keys}, before {old_cache}")
    b.open(url)
    check(build_of(b) == "nueva", f"the page after a new build: {build_of(b)!r}")


WORKER_KEEPS = """
    // The paths the worker's cache holds, relative to the page's folder.
    var done = arguments[arguments.length - 1], folder = arguments[0];
    caches.open(arguments[1]).then(function (cache) { return cache.keys(); })
        .then(function (requests) {
            done(requests.map(function (r) { return r.url.slice(folder.length); }).sort());
        });"""


def until(condition, what, seconds=15):
    """Returns once condition() holds, looked at every tenth of a second."""
    for _ in range(seconds * 10):
        if condition():
            return
        time.sleep(0.1)
    check(condition(), f"timed out waiting for {what}")


def site_files(folder):
    """The files of the site that the page and its worker ask for, by their paths in folder: the
    compressed copies beside them are the server's."""
    return sorted(str(p.relative_to(folder)) for p in folder.rglob("*")
                  if p.is_file() and p.suffix not in (".br", ".gz"))


def test_cold_load(ctx):
    """A first visit asks the server for each file once, the worker's install included, and the
    worker keeps each file once, the page under index.html alone."""
    b = ctx.browser()
    url = ctx.serve()
    b.open(url)
    keys = wait_worker(b, update=False)
    time.sleep(0.5)
    asked = ["index.html" if path == "/" else path.lstrip("/") for path in ctx.server.requests]
    files = site_files(ctx.site)
    # The tab's icon is the browser's own request, made on its own terms: Firefox ESR 140 asks
    # for it twice as the page loads. Every file the page and its worker ask for goes once.
    tab_icon = re.findall(r'<link rel="icon"[^>]* href="([^"]+)"',
                          (ctx.site / "index.html").read_text(encoding="utf-8"))
    twice = sorted({path for path in asked
                    if asked.count(path) > (2 if path in tab_icon else 1)})
    check(not twice or ctx.lacks("http_cache"), f"asked for more than once: {twice} in {asked}")
    check(set(asked) <= set(files), f"asked for what the site does not have: {asked}")
    kept = b.js_async(WORKER_KEEPS, url, keys[0])
    check(kept == [name for name in files if name != "sw.js"], f"the worker keeps {kept}")


def test_no_store_offline(ctx):
    """Under Cache-Control: no-store, where the browser keeps nothing to give the worker, a first
    visit asks the server for each file once, the worker's install included; the second visit
    fills the worker's cache, and the third opens with the server stopped."""
    b = ctx.browser()
    url = ctx.serve(headers={"Cache-Control": "no-store"})
    b.open(url)
    keys = wait_worker(b, update=False)
    # The page's last requests: its worker, and the installed app's icon, which Chromium asks for
    # once it has read the manifest.
    last = {"/sw.js"} | ({"/icon-192.png"} if ctx.engine == "chromium" else set())
    until(lambda: last <= set(ctx.server.requests), f"the page's last requests {last}")
    # Time for a request that would come again.
    time.sleep(0.5)
    asked = ["index.html" if path == "/" else path.lstrip("/") for path in ctx.server.requests]
    twice = sorted({path for path in asked if asked.count(path) > 1})
    check(not twice or ctx.lacks("http_cache"), f"asked for more than once: {twice} in {asked}")
    files = [name for name in site_files(ctx.site) if name != "sw.js"]
    b.open(url)
    until(lambda: b.js_async(WORKER_KEEPS, url, keys[0]) == files,
          "the worker to keep every file on the second visit")
    ctx.server.stop()
    b.open(url)
    b.open_screen("Form3")
    pixels = base64.b64decode(b.picture("Form3")[2])
    check(pixels[:3] == b"\x00\xff\xff", "the picture is drawn offline")


def upload_half(ctx):
    """A visit during the upload of a new build: the module on the server half copied. The site's
    folder, its address, the old build's cache and the new module's bytes."""
    copy, _ = ctx.site_copy()
    b = ctx.browser()
    url = ctx.serve(copy)
    b.open(url)
    old = wait_worker(b)
    module = new_version(copy, "nueva")
    (copy / "movarel.wasm").write_bytes(module[:len(module) // 2])
    b.open(url)
    keys = settle_worker(b)
    check(keys == old, f"the caches after a visit during an upload: {keys}, before {old}")
    b.open(url)
    check(build_of(b) == "", f"the page during an upload: {build_of(b)!r}")
    b.open_screen("Form2")
    return b, copy, url, module


def test_partial_upload(ctx):
    """A visit while a new build is half uploaded keeps the old build, which goes on working."""
    upload_half(ctx)


def test_upload_after_partial(ctx):
    """Once the upload is complete, the next visits take the new build."""
    b, copy, url, module = upload_half(ctx)
    (copy / "movarel.wasm").write_bytes(module)
    b.open(url)
    keys = settle_worker(b)
    check(keys == [cache_of(copy, url)], f"the caches after the upload: {keys}")
    b.open(url)
    check(build_of(b) == "nueva", f"the page after the upload: {build_of(b)!r}")
    b.open_screen("Form6")


def test_two_copies(ctx):
    """Two copies of the page in two folders of one site keep their own offline copies, also when
    one of them gets a new build."""
    first, root = ctx.site_copy("a")
    shutil.copytree(first, root / "b")
    second = root / "b"
    url = ctx.serve(root)
    b = ctx.browser()
    b.open(url + "a/")
    wait_worker(b)
    b.open(url + "b/")
    wait_worker(b)
    new_version(second, "nueva")
    b.open(url + "b/")
    keys = settle_worker(b)
    expected = sorted([cache_of(first, url + "a/"), cache_of(second, url + "b/")])
    check(keys == expected, f"the caches of two copies: {keys}, not {expected}")
    ctx.server.stop()
    b.open(url + "a/")
    check(build_of(b) == "", f"the first copy offline: {build_of(b)!r}")
    b.open(url + "b/")
    check(build_of(b) == "nueva", f"the second copy offline: {build_of(b)!r}")


def redirected_site(ctx, rule, first, headers=None):
    """The page on a server whose rule redirects one of the index's two addresses to the other:
    it opens at both, a second time and offline."""
    b = ctx.browser()
    url = ctx.serve(rule=rule, headers=headers)
    b.open(url + first)
    keys = wait_worker(b)
    for address in ("", "index.html", ""):
        b.open(url + address)
    # Where nothing is kept in the HTTP cache, the worker takes the files as they pass, the
    # page's through the redirect too.
    files = [name for name in site_files(ctx.site) if name != "sw.js"]
    until(lambda: b.js_async(WORKER_KEEPS, url, keys[0]) == files,
          "the worker to keep every file")
    ctx.server.stop()
    for address in ("", "index.html"):
        b.open(url + address)


def test_redirect_to_folder(ctx):
    """A server that sends index.html to the folder's address; nothing kept in the browser's HTTP
    cache, so that the worker takes the page through the redirect."""
    redirected_site(ctx, lambda path: (301, {"Location": "./"}, b"")
                    if path == "/index.html" else None, "index.html",
                    headers={"Cache-Control": "no-store"})


def test_redirect_to_index(ctx):
    """A server that sends the folder's address to index.html."""
    redirected_site(ctx, lambda path: (302, {"Location": "/index.html"}, b"")
                    if path == "/" else None, "")


def test_removed_site(ctx):
    """A site removed from its server keeps opening from the worker's copy for its visitors."""
    gone = {"removed": False}
    b = ctx.browser()
    url = ctx.serve(rule=lambda path: (404, {}, b"") if gone["removed"] else None)
    b.open(url)
    wait_worker(b)
    gone["removed"] = True
    b.open(url)
    b.open_screen("Form3")
    settle_worker(b)
    b.open(url)


def test_no_worker(ctx):
    """Without its worker (sw.js missing, or sent as a web page) the page works on and says once in
    the console that it is not kept for offline use."""
    # How sw.js is answered, and the browser's own word on it.
    for answer, reported in [
            ((404, {}, b""), "A bad HTTP response code (404) was received when fetching"),
            ((200, {"Content-Type": "text/html"}, b"<p>sw.js</p>"), "unsupported MIME type")]:
        b = ctx.browser()
        url = ctx.serve(rule=lambda path, answer=answer: answer if path == "/sw.js" else None)
        b.open(url)
        b.open_screen("Form2")

        def said():
            b.collect()
            return [e for e in b.console if "Movarel no se guarda" in e["message"]]
        waited = 0
        while not said() and waited < 100:
            time.sleep(0.1)
            waited += 1
        time.sleep(0.5)
        check(len(said()) == 1 and said()[0]["level"] == "WARNING",
              f"sw.js answered {answer[0]}: the console said {said()}")
        errors = b.collect()
        b.errors = [e for e in errors if "sw.js" not in e and reported not in e]
        ctx.server.stop()


def test_single_file(ctx):
    """movarel.html opens from file:// with no server and shows the desktop's texts."""
    b = ctx.browser()
    b.open(ctx.file_url(b, ctx.single))
    case = next(c for c in ctx.fixture["cases"] if not c["run"])
    b.open_screen(case["screen"])
    b.press(case["screen"], case["keys"])
    same_texts(b.texts(case["screen"]), case["texts"]["C"], "the single file")
    check(b.js("return document.fonts.check('bold 13px \"DejaVu Sans\"')"),
          "the bundled fonts load from data URLs")


def test_damaged_single_file(ctx):
    """A copy of movarel.html whose module has been damaged says that something went wrong
    rather than staying on its title screen."""
    page = ctx.single.read_text(encoding="utf-8")
    block = '<script type="application/octet-stream" id="movarel-module">'
    check(block in page, "movarel.html carries no module block")
    at = page.index(block) + len(block)
    # The module's first bytes, its magic number among them, no longer those of a module.
    damaged = page[:at] + "A" * 40 + page[at + 40:]
    folder, _ = ctx.site_copy()
    (folder / "movarel.html").write_text(damaged, encoding="utf-8")
    b = ctx.browser()
    b.driver.get(ctx.file_url(b, folder / "movarel.html"))
    failure_shown(b, "with the module damaged")
    errors = b.collect()
    check(any("CompileError" in e or "WebAssembly" in e for e in errors),
          f"the page reported no failed compilation: {errors}")
    said = ("console:", "unhandled rejection:", "uncaught ")
    b.errors = [e for e in errors if not e.startswith(said)]


def test_size(ctx):
    """Everything the page loads, gzip'd, stays under 300 KB; nothing comes from elsewhere."""
    total = 0
    # The compressed copies beside the files are for servers; the page loads each file once.
    for path in sorted(ctx.site.rglob("*")):
        if path.is_file() and path.suffix not in (".br", ".gz"):
            size = len(gzip.compress(path.read_bytes(), 9))
            total += size
            print(f"{path.relative_to(ctx.site)}: {path.stat().st_size} bytes, {size} gzip'd")
    print(f"total gzip'd: {total} bytes")
    check(total < SIZE_LIMIT, f"the page is {total} bytes gzip'd, over {SIZE_LIMIT}")
    page = (ctx.site / "index.html").read_text(encoding="utf-8")
    for attribute in ("src=\"http", "href=\"http", "url(http"):
        for at in [i for i in range(len(page)) if page.startswith(attribute, i)]:
            check(page[at - 20:at].rstrip().endswith('rel="license"'),
                  f"index.html loads from another origin: {page[at - 20:at + 60]}")
