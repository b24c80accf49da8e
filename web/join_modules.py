#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Joins the page's ES modules into the one classic script that the program's script carries
(linked with --pre-js, which takes no `import`), so that the page keeps to its content policy
(only its own script, no module loading).

    join_modules.py --out FILE MODULE.js...

The modules come in the order given; each is wrapped in a scope of its own, in strict mode as a
module is, and hands on only what it exports. What a module may write, one statement a line:

    import { a, b } from './bridge.js';   (a module named before it; no default, no renaming;
                                          the names may go on over the lines after it)
    export function a(...) { ... }
    export var b = ...;                   (also const or let)
    export { c, d };

An importer holds a copy of each name it imports, not a live binding: an exported name is never
assigned again after its declaration (its object's properties may change), and the join refuses a
module that does. It refuses anything else that starts with `import` or `export` too, an import
of a module named later (so there are no cycles) and of a name its module does not export.
"""

import argparse
import pathlib
import re
import sys

IMPORT = re.compile(r"^import \{([^}]*)\} from '\./([A-Za-z_][A-Za-z0-9_]*)\.js';\s*$")
EXPORT_DECLARATION = re.compile(r"^export (function|var|const|let) ([A-Za-z_$][A-Za-z0-9_$]*)")
EXPORT_LIST = re.compile(r"^export \{([^}]*)\};\s*$")
NAME = re.compile(r"^[A-Za-z_$][A-Za-z0-9_$]*$")


class JoinError(Exception):
    pass


def names_of(listed, where):
    names = [name.strip() for name in listed.split(",") if name.strip()]
    for name in names:
        if not NAME.match(name):
            raise JoinError(f"{where}: {name!r} is not a plain name (no renaming)")
    return names


def scope_name(module):
    """The variable that holds a module's exports in the joined script."""
    return "movarelModule_" + module


def join(modules):
    """modules: [(name, text)] in order; the joined script."""
    exported = {}
    out = ["// The page's modules, joined by web/join_modules.py: " +
           ", ".join(f"{name}.js" for name, _ in modules) + "."]
    for name, text in modules:
        if name in exported:
            raise JoinError(f"{name}.js is named twice")
        own = []
        body = []
        lines = text.splitlines()
        number = 0
        while number < len(lines):
            line = lines[number]
            number += 1
            where = f"{name}.js:{number}"
            # An import's list of names may go on over the lines after it.
            while line.startswith("import {") and "}" not in line and number < len(lines):
                line += " " + lines[number].strip()
                number += 1
            if line.startswith("import"):
                found = IMPORT.match(line)
                if not found:
                    raise JoinError(f"{where}: an import the join does not take: {line}")
                source = found.group(2)
                if source not in exported:
                    raise JoinError(f"{where}: imports {source}.js, which is not named before it")
                imported = names_of(found.group(1), where)
                for imported_name in imported:
                    if imported_name not in exported[source]:
                        raise JoinError(f"{where}: {source}.js exports no {imported_name}")
                body.append(" ".join(f"var {n} = {scope_name(source)}.{n};" for n in imported))
            elif line.startswith("export"):
                declaration = EXPORT_DECLARATION.match(line)
                listed = EXPORT_LIST.match(line)
                if declaration:
                    own.append(declaration.group(2))
                    body.append(line[len("export "):])
                elif listed:
                    own += names_of(listed.group(1), where)
                else:
                    raise JoinError(f"{where}: an export the join does not take: {line}")
            else:
                body.append(line)
        source_text = "\n".join(body)
        for exported_name in own:
            # An assignment to the name itself (not to one of its properties, not a comparison),
            # other than its declaration's.
            for assigned in re.finditer(r"(?<![.\w$])" + re.escape(exported_name) +
                                        r"\s*(=(?![=>])|\+=|-=|\+\+|--)", source_text):
                if not re.search(r"\b(var|let|const)\s+$", source_text[:assigned.start()]):
                    raise JoinError(f"{name}.js assigns its export {exported_name} again; "
                                    "its importers would keep the old one")
        if len(set(own)) != len(own):
            raise JoinError(f"{name}.js exports a name twice")
        exported[name] = set(own)
        out.append(f"var {scope_name(name)} = (function () {{\n'use strict';\n{source_text}\n"
                   "return {" + ", ".join(f"{n}: {n}" for n in own) + "};\n})();")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True, type=pathlib.Path)
    parser.add_argument("modules", nargs="+", type=pathlib.Path)
    args = parser.parse_args()
    try:
        joined = join([(path.stem, path.read_text(encoding="utf-8")) for path in args.modules])
    except JoinError as error:
        print(f"join_modules: {error}", file=sys.stderr)
        return 1
    args.out.parent.mkdir(parents=True, exist_ok=True)
    args.out.write_text(joined, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
