#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Assembles the web page from its parts.

The site folder gets index.html (the fonts inside it), its style sheet, the script and the
WebAssembly module, the icons, the web app manifest and the service worker, which keeps every
one of them, checked against its SHA-256, under a name made from their contents. The single file
gets the same page with the style, the script, the module (as base64 in a data block, which
page.js reads), the fonts and the icon inside it, and no manifest or service worker: a page
opened from file:// can use neither. Both pages carry the title screen as the program itself shows it (web/prerender.js,
with node), which the browser paints before the module has arrived; its elements' styles become
rules of the style sheet. What that early title needs of the style sheet (page.css above its
/*@LATER@*/ line) and the faces, as data, are inline in both pages' heads, so that it paints with
the page alone; the rest of the style comes after it, and right after the style a line of script
(FACES) asks for the faces, which a browser would decode only when a layout first needs them.
Each page carries its content security policy, and first the start-up guard (web/guard.js),
inline, which shows the failure notice when the program cannot start.
"""

import argparse
import base64
import gzip
import hashlib
import json
import pathlib
import shutil
import subprocess

import brotli
from fontTools.ttLib import TTFont

# macStyle's italic bit in a font's head table.
ITALIC = 2
# What the site may load: its own files and its module's compilation; nothing from elsewhere, no
# other script, no other inline style, no plug-in, no form. A server may send the same as a
# header. The start-up guard (guard.js), inline first in both pages, and the line that asks for
# the faces (FACES) are let run by their hashes, the early title's style in the head by its own;
# the faces are data inside that style.
SITE_POLICY = ("default-src 'none'; script-src 'self' {guard} {faces} 'wasm-unsafe-eval'; "
               "style-src 'self' {style}; font-src data:; img-src 'self'; connect-src 'self'; "
               "manifest-src 'self'; worker-src 'self'; base-uri 'none'; form-action 'none'")
# The single file: only its own scripts and styles by their hashes, its fonts and icon as data;
# its module is read from the page itself.
SINGLE_POLICY = ("default-src 'none'; script-src {guard} {faces} {script} 'wasm-unsafe-eval'; "
                 "style-src {early} {later}; font-src data:; img-src data:; base-uri 'none'; "
                 "form-action 'none'")
# The line of page.css that ends what the early title needs.
LATER = "/*@LATER@*/"


# The icons' sizes, pixels: the tab's, and the installed app's that the manifest lists. The tab's is
# a file of its own: a browser asks for the tab's icon and for the app's each on its own terms,
# and one file named by both would be asked for twice where nothing may be kept (no-store).
TAB_ICON = 32
ICON_SIZES = (TAB_ICON, 192, 512)


def faces_in(folder):
    """The faces the program carries (canvas/fonts/make_faces.py), each with the weight and style
    it answers for, read from the font itself."""
    faces = []
    for path in sorted(folder.glob("*.woff2")):
        font = TTFont(path)
        style = "italic" if font["head"].macStyle & ITALIC else "normal"
        faces.append((path.name, font["OS/2"].usWeightClass, style))
    return faces


def font_faces(family, faces, url_of):
    """The faces as the family the program names (canvas/web/web_host.h), which the style sheet
    takes as --face."""
    # No rule names a local font, so none installed can stand in for the program's own.
    rules = [f':root {{ --face: "{family}"; }}']
    for name, weight, style in faces:
        rules.append(
            f'@font-face {{ font-family: "{family}"; font-style: {style}; '
            f"font-weight: {weight}; font-display: block; "
            f'src: url("{url_of(name)}") format("woff2"); }}')
    return "\n".join(rules)


def data_url(mime, data):
    return f"data:{mime};base64,{base64.b64encode(data).decode('ascii')}"


def source_hash(text):
    """The policy's source for one inline element's text."""
    digest = base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii")
    return f"'sha256-{digest}'"


def guard_script(path):
    """The start-up guard's text as the pages carry it inline: its licence comment stays in the
    source file."""
    lines = path.read_text(encoding="utf-8").splitlines()
    return "\n" + "\n".join(line for line in lines if "SPDX-License-Identifier" not in line) + "\n"


GUARD = guard_script(pathlib.Path(__file__).with_name("guard.js"))
# Inline right after the early title's style: asks for its faces at once. A browser decodes a face
# only when a layout first needs it, and would lay the title out first with a stand-in and then
# again once they are in; asked for here, they are decoded while the rest of the page is read.
# A face that cannot be read leaves its text to the stand-in, as it would have.
FACES = "document.fonts.forEach(function (face) { face.load().catch(function () {}); });"
SITE_POLICY = SITE_POLICY.replace("{guard}", source_hash(GUARD)).replace("{faces}",
                                                                         source_hash(FACES))


def site_policy(early_style):
    """The site's policy for the page whose head carries `early_style`, the inline style's text."""
    return SITE_POLICY.replace("{style}", source_hash(early_style))


def split_style(css):
    """page.css as (what the early title needs, the rest), at its /*@LATER@*/ line."""
    if css.count(LATER) != 1:
        raise SystemExit(f"make_site: page.css needs one {LATER} line")
    early, later = css.split(LATER)
    return early, later.lstrip("\n")


def write_worker(site, template):
    """Writes site/sw.js from its template with the SHA-256 of every other file of the site and a
    version made from those and the template, which names the worker's cache. Returns the
    version."""
    worker = site / "sw.js"
    files = {p.relative_to(site).as_posix(): hashlib.sha256(p.read_bytes()).hexdigest()
             for p in sorted(site.rglob("*")) if p.is_file() and p != worker}
    listed = json.dumps(files, indent=2, sort_keys=True)
    version = hashlib.sha256((template + listed).encode("utf-8")).hexdigest()[:16]
    worker.write_text(template.replace("@VERSION@", version).replace("@FILES@", listed),
                      encoding="utf-8")
    return version


def emblem_markup(emblem):
    """The emblem's SVG as the page's template holds it; its own licence comment stays in the
    source file, not in every page."""
    svg = emblem[emblem.index("<svg"):]
    return "\n".join(line for line in svg.splitlines() if "SPDX-License-Identifier" not in line)


def prerendered(node, script, module, svg):
    """The title screen's markup as the program shows it, in an inert copy that names nothing,
    the style sheet's rules for its elements, and the family the program sets its texts in."""
    result = subprocess.run([str(node), str(pathlib.Path(__file__).with_name("prerender.js")),
                             str(script), str(module)], input=svg.encode("utf-8"), check=True,
                            capture_output=True)
    made = json.loads(result.stdout)
    if not made.get("face"):
        raise SystemExit("make_site: the program's script names no face (movarel_page_words)")
    markup = f'<div class="prerendered" inert>{made["markup"]}</div>'
    rules = "\n".join(f".prerendered .{name} {{ {declarations}; }}"
                      for name, declarations in made["rules"])
    return markup, rules, made["face"]


def page(template, policy, style, later_style, svg, links, script, title, module=None):
    """A page from the template. A module named here is downloaded by the guard as soon as the
    page is read, and the program takes that download (page.js)."""
    out = template
    meta = f'<meta http-equiv="Content-Security-Policy" content="{policy}">'
    guard = f'<script data-module="{module}">' if module else "<script>"
    for marker, text in (("<!--@POLICY@-->", meta),
                         ("<!--@GUARD@-->", f"{guard}{GUARD}</script>"), ("<!--@LINKS@-->", links),
                         ("<!--@STYLE@-->", f"<style>{style}</style><script>{FACES}</script>"),
                         ("<!--@LATER_STYLE@-->", later_style),
                         ("<!--@EMBLEM@-->", svg), ("<!--@TITLE@-->", title),
                         ("<!--@SCRIPT@-->", script)):
        if marker not in out:
            raise SystemExit(f"make_site: {marker} missing from the page template")
        out = out.replace(marker, text)
    return out


def write_compressed(site):
    """Writes NAME.br and NAME.gz beside every file of the site, for a server that sends a file's
    compressed copy to a browser that accepts it (scripts/web, or nginx, Apache, Caddy as the
    README says). Both are the same bytes on every build: brotli at its highest quality, gzip
    with no name and no time in its header. The faces (woff2) and the icons (PNG) are compressed
    already and get none. The worker lists none of them: the browser hands it the file decoded."""
    for path in sorted(p for p in site.rglob("*") if p.is_file()):
        if path.suffix in (".woff2", ".png"):
            continue
        data = path.read_bytes()
        path.with_name(path.name + ".br").write_bytes(brotli.compress(data, quality=11))
        path.with_name(path.name + ".gz").write_bytes(gzip.compress(data, 9, mtime=0))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, type=pathlib.Path)
    parser.add_argument("--js", required=True, type=pathlib.Path)
    parser.add_argument("--wasm", required=True, type=pathlib.Path)
    parser.add_argument("--fonts", required=True, type=pathlib.Path)
    parser.add_argument("--icons", required=True, type=pathlib.Path)
    parser.add_argument("--site", required=True, type=pathlib.Path)
    parser.add_argument("--single", required=True, type=pathlib.Path)
    parser.add_argument("--node", required=True, type=pathlib.Path)
    args = parser.parse_args()

    src = args.source
    template = (src / "index.html").read_text(encoding="utf-8")
    emblem = emblem_markup((src / "emblem.svg").read_text(encoding="utf-8"))
    title, title_rules, family = prerendered(args.node, args.js, args.wasm, emblem)
    early_css, later_css = split_style(
        (src / "page.css").read_text(encoding="utf-8").replace("/*@TITLE@*/", title_rules))
    icons = {size: (args.icons / f"icon-{size}.png").read_bytes() for size in ICON_SIZES}

    site = args.site
    if site.exists():
        shutil.rmtree(site)
    site.mkdir(parents=True)
    faces = faces_in(args.fonts)
    fonts = {name: data_url("font/woff2", (args.fonts / name).read_bytes())
             for name, _, _ in faces}
    # The early title's style, its faces inside as data: the first paint needs nothing but the
    # page. Both pages carry the same.
    faces_css = font_faces(family, faces, lambda name: fonts[name])
    early_style = "\n" + early_css.replace("/*@FONTS@*/", faces_css) + "\n"
    for size, data in icons.items():
        (site / f"icon-{size}.png").write_bytes(data)
    shutil.copyfile(args.js, site / "movarel.js")
    shutil.copyfile(args.wasm, site / "movarel.wasm")
    # The manifest is JSON, kept as .json in the sources; browsers know it by .webmanifest.
    shutil.copyfile(src / "manifest.json", site / "manifest.webmanifest")

    # The title screen the page comes with needs only the page: its style and faces are inline.
    # The module downloads at a low priority while the page and its script are still being read,
    # after them: the guard asks for it. The rest of the style, after the early title, holds back
    # neither its paint nor the parsing before it; the script, after it, runs once it is in.
    links = "\n".join(
        ['<link rel="manifest" href="manifest.webmanifest">',
         f'<link rel="icon" type="image/png" sizes="{TAB_ICON}x{TAB_ICON}" '
         f'href="icon-{TAB_ICON}.png">'])
    (site / "page.css").write_text(later_css, encoding="utf-8")
    (site / "index.html").write_text(
        page(template, site_policy(early_style), early_style,
             '<link rel="stylesheet" href="page.css">', emblem, links,
             '<script src="movarel.js"></script>', title, module="movarel.wasm"),
        encoding="utf-8")
    write_worker(site, (src / "sw.js").read_text(encoding="utf-8"))

    script = args.js.read_text(encoding="utf-8")
    if "</script" in script.lower():
        raise SystemExit("make_site: the script cannot be inlined, it contains </script")
    single_links = (f'<link rel="icon" type="image/png" '
                    f'href="{data_url("image/png", icons[TAB_ICON])}">')
    later_style = "\n" + later_css
    single_script = f"\n{script}\n"
    policy = SINGLE_POLICY.format(guard=source_hash(GUARD), faces=source_hash(FACES),
                                  script=source_hash(single_script),
                                  early=source_hash(early_style), later=source_hash(later_style))
    args.single.write_text(
        page(template, policy, early_style, f"<style>{later_style}</style>", emblem, single_links,
             # The module before the script that reads it; a data block is never run.
             f'<script type="application/octet-stream" id="movarel-module">'
             f'{base64.b64encode(args.wasm.read_bytes()).decode("ascii")}</script>\n'
             f"<script>{single_script}</script>", title),
        encoding="utf-8")
    write_compressed(site)


if __name__ == "__main__":
    main()
