#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web page's builder, web/make_site.py, run on the build's own inputs:

    site_test.py --source web/ --js movarel.js --wasm movarel.wasm
                 --fonts DIR --icons DIR --node NODE --readme README.md

Two runs on the same inputs give the same bytes. Any input changed by a byte gives the service
worker a new cache name, so returning visitors get the new build. The worker lists every other
file of the site once with its SHA-256 (none of the compressed copies, which decode to their file),
and both pages carry a strict content policy, which the README gives to servers as a header, and
name each element by an id once at most.
"""

import argparse
import gzip
import hashlib
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

import brotli

from common import Failure, check, make_site


def build(inputs, out):
    """Runs the builder into out/site and out/movarel.html: the worker's cache version."""
    subprocess.run([sys.executable, str(inputs["source"] / "make_site.py"),
                    "--source", inputs["source"], "--js", inputs["js"], "--wasm", inputs["wasm"],
                    "--fonts", inputs["fonts"],
                    "--icons", inputs["icons"], "--site", out / "site",
                    "--single", out / "movarel.html", "--node", inputs["node"]], check=True)
    worker = (out / "site" / "sw.js").read_text(encoding="utf-8")
    return re.search(r"const VERSION = '([0-9a-f]{16})';", worker).group(1)


# The compressed copies the builder writes beside a file, for servers.
COPIES = (".br", ".gz")


def site_files(site):
    """The site's own files, by their paths, without the compressed copies."""
    return [p for p in sorted(site.rglob("*")) if p.is_file() and p.suffix not in COPIES]


def contents(out):
    return {p.relative_to(out).as_posix(): p.read_bytes()
            for p in sorted(out.rglob("*")) if p.is_file()}


# A custom section, named "x" and empty, that a module may end with: the program still runs
# (the builder runs it to write the title screen), with the module's bytes changed.
CUSTOM_SECTION = b"\x00\x02\x01x"


def with_one_change(inputs, key, name, work):
    """The inputs with one file changed: key names the input, name the file within a folder
    input (None for a file input). A file changes by one byte, but the program, which the builder
    runs: its script gets a byte more at its end, its module a section more."""
    changed = dict(inputs)
    if name is None:
        target = work / inputs[key].name
        shutil.copyfile(inputs[key], target)
        changed[key] = target
    else:
        shutil.copytree(inputs[key], work / key)
        target = work / key / name
        changed[key] = work / key
    data = bytearray(target.read_bytes())
    if key == "wasm":
        target.write_bytes(bytes(data) + CUSTOM_SECTION)
        return changed
    if key == "js":
        target.write_bytes(bytes(data) + b"\n")
        return changed
    # The middle byte, or the first after it outside the template's markers, which the builder
    # needs whole.
    at = len(data) // 2
    for marker in re.finditer(rb"<!--@[A-Z_]+@-->", data):
        if marker.start() <= at < marker.end():
            at = marker.end()
    data[at] ^= 0x01
    target.write_bytes(bytes(data))
    return changed


def check_worker(site):
    """sw.js lists every other file once, with its SHA-256; the page once, as index.html."""
    worker = (site / "sw.js").read_text(encoding="utf-8")
    listed = dict(re.findall(r'"([^"]+)": "([0-9a-f]{64})"', worker))
    files = {p.relative_to(site).as_posix(): hashlib.sha256(p.read_bytes()).hexdigest()
             for p in site_files(site) if p.name != "sw.js"}
    check(listed == files, f"sw.js lists {sorted(listed)}, the site has {sorted(files)}")
    check('"./"' not in worker, "sw.js keeps the folder's address beside index.html")


def check_compressed(site):
    """Every file but the faces and the icons, compressed already, has a brotli and a gzip copy
    that decode to it and are smaller; the gzip header names no file and no time, so that a
    build's bytes do not depend on when or where it ran. No copy is left without its file."""
    for path in site_files(site):
        br, gz = path.with_name(path.name + ".br"), path.with_name(path.name + ".gz")
        if path.suffix in (".woff2", ".png"):
            check(not br.exists() and not gz.exists(), f"{path.name} is compressed again")
            continue
        data = path.read_bytes()
        check(br.is_file() and gz.is_file(), f"{path.name} has no brotli or no gzip copy")
        check(brotli.decompress(br.read_bytes()) == data, f"{br.name} is not {path.name}")
        packed = gz.read_bytes()
        check(gzip.decompress(packed) == data, f"{gz.name} is not {path.name}")
        # The header: magic, method, flags (FNAME is 8), four bytes of time.
        check(packed[3] & 0x08 == 0 and packed[4:8] == bytes(4),
              f"{gz.name} carries a file name or a time: {packed[:10].hex()}")
        check(len(br.read_bytes()) < len(data) and len(packed) < len(data),
              f"{path.name}'s copies are not smaller")
    for copy in sorted(site.rglob("*")):
        if copy.suffix in COPIES:
            check(copy.with_suffix("").is_file(), f"{copy.name} has no file beside it")


def policy_of(page):
    match = re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]+)">', page)
    check(match, "the page carries no content security policy")
    at = page.index(match.group(0))
    check(all(page.find(tag) < 0 or at < page.find(tag) for tag in ("<link", "<style", "<script")),
          "the policy comes after something the page loads")
    return dict((d.split()[0], d.split()[1:]) for d in match.group(1).split("; "))


def check_strict(policy, where):
    check(policy.get("default-src") == ["'none'"], f"{where}: default-src {policy}")
    check("'wasm-unsafe-eval'" in policy.get("script-src", []),
          f"{where}: the module may not compile: {policy}")
    for directive, sources in policy.items():
        for source in sources:
            check(source not in ("'unsafe-inline'", "'unsafe-eval'", "*", "http:", "https:") and
                  "://" not in source, f"{where}: {directive} allows {source}")


def check_ids(page, where):
    """Every id names one element, and the early title's copy names none."""
    ids = re.findall(r'\sid="([^"]*)"', page)
    twice = sorted({i for i in ids if ids.count(i) > 1})
    check(not twice, f"{where}: {twice} name more than one element")
    early = page.split('<div class="prerendered"', 1)[1].split("</section></div>", 1)[0]
    kept = re.findall(r'\s((?:id|aria-labelledby)="[^"]*")', early)
    check(not kept, f"{where}: the early title keeps the program's {kept}")


def inline_hash(page, tag):
    """The hash of the page's first inline element of that tag, whatever its attributes."""
    return make_site.source_hash(re.search(f"<{tag}(?:\\s[^>]*)?>(.*?)</{tag}>", page, re.S)[1])


def check_early_title_alone(page, where):
    """The early title paints with the page alone: its style and faces are inline before it,
    and nothing the page asks for (a style sheet, a face, the script) comes before it."""
    head, body = page.split("</head>", 1)
    check("<style>" in head and "@font-face" in head.split("<style>", 1)[1] and
          "data:font/woff2;base64," in head,
          f"{where}: the head carries no style with its faces inside")
    before = head + body.split('<div class="prerendered"', 1)[0]
    asked = re.findall(r'<link rel="(?:stylesheet|preload)" href="(?!movarel\.wasm)[^"]*"[^>]*>|'
                       r'<script src[^>]*>|url\("(?!data:)[^"]*"\)', before)
    check(not asked, f"{where}: the early title waits for {asked}")
    # The rest of the style, after the early title and before the program's script, which the
    # browser runs once that style is in; not inside the template, which is never shown.
    shown = re.sub(r"<template.*?</template>", "", body, flags=re.S)
    title_end = shown.index("</section></div></main>")
    later = max(shown.find('<link rel="stylesheet" href="page.css">'), shown.rfind("<style>"))
    script = min(at for at in (shown.find("<script src"), shown.find("<script>")) if at >= 0)
    check(title_end < later < script,
          f"{where}: the rest of the style is not between the early title and the script")


def main():
    parser = argparse.ArgumentParser()
    for name in ("source", "js", "wasm", "fonts", "icons", "node", "readme"):
        parser.add_argument(f"--{name}", required=True, type=pathlib.Path)
    args = parser.parse_args()
    inputs = {key: getattr(args, key) for key in
              ("source", "js", "wasm", "fonts", "icons", "node")}
    work = pathlib.Path(tempfile.mkdtemp(prefix="movarel-site-test-"))
    try:
        version = build(inputs, work / "first")
        check(build(inputs, work / "again") == version and
              contents(work / "first") == contents(work / "again"),
              "two builds from the same inputs differ")
        check_worker(work / "first" / "site")
        check_compressed(work / "first" / "site")
        # One change to each kind of input: the page's sources, the module, its script, a font,
        # an icon.
        for key, name in [("source", "page.css"), ("source", "index.html"), ("source", "sw.js"),
                          ("wasm", None), ("js", None), ("fonts", "DejaVuSans.woff2"),
                          ("icons", "icon-512.png")]:
            where = work / f"{key}-{name}"
            where.mkdir()
            changed = build(with_one_change(inputs, key, name, where), where / "out")
            check(changed != version,
                  f"{name or inputs[key].name} changed: the cache name stays {version}")
            check_worker(where / "out" / "site")

        site_page = (work / "first" / "site" / "index.html").read_text(encoding="utf-8")
        site_policy = policy_of(site_page)
        check_strict(site_policy, "index.html")
        check(site_page.count("<style") == 1 and
              site_policy["style-src"] == ["'self'", inline_hash(site_page, "style")],
              f"index.html's policy does not name its one inline style: {site_policy}")
        check_ids(site_page, "index.html")
        single = (work / "first" / "movarel.html").read_text(encoding="utf-8")
        check_ids(single, "movarel.html")
        for page, where in ((site_page, "index.html"), (single, "movarel.html")):
            check_early_title_alone(page, where)
        single_policy = policy_of(single)
        check_strict(single_policy, "movarel.html")
        check(inline_hash(site_page, "script") in site_policy["script-src"],
              f"index.html's policy does not name its start-up guard: {site_policy}")
        # The guard and the line that asks for the faces: every inline script, by its hash.
        inline = [make_site.source_hash(text) for text in
                  re.findall(r"<script(?:\s[^>]*)?>(.+?)</script>", site_page, re.S)]
        check(len(inline) == 2 and all(h in site_policy["script-src"] for h in inline),
              f"index.html's policy does not name its {len(inline)} inline scripts: {site_policy}")
        # The guard asks for the module, once; nothing preloads it for the program to ask again.
        check('<script data-module="movarel.wasm">' in site_page and
              'href="movarel.wasm"' not in site_page,
              "index.html's guard does not name its module, or a link asks for it too")
        scripts = [make_site.source_hash(text)
                   for text in re.findall(r"<script>(.*?)</script>", single, re.S)]
        styles = [make_site.source_hash(text)
                  for text in re.findall(r"<style>(.*?)</style>", single, re.S)]
        check(len(scripts) == 3 and single_policy["script-src"][:3] == scripts and
              len(styles) == 2 and single_policy["style-src"] == styles,
              f"movarel.html's policy does not name its own scripts and style: {single_policy}")
        readme = args.readme.read_text(encoding="utf-8")
        header = re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]+)">',
                           site_page).group(1)
        check(f"Content-Security-Policy: {header}" in readme,
              f"the README does not give servers the site's policy as a header: {header}")
        # The README tells a school's administrator how many files to copy.
        counted = re.search(r"Copie su contenido \((\w+) archivos:", readme)
        numbers = {"nueve": 9, "diez": 10, "once": 11, "doce": 12, "trece": 13, "catorce": 14}
        own = [p for p in (work / "first" / "site").rglob("*")
               if p.is_file() and p.suffix not in (".br", ".gz")]
        check(counted and numbers.get(counted.group(1)) == len(own),
              f"the README counts {counted and counted.group(1)} files to copy, the site has "
              f"{len(own)} of its own")
    except Failure as error:
        print(f"FAIL: {error}")
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("site builder: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
