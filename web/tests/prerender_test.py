#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The early title's writer, web/prerender.js, on a stand-in program whose screen holds what the
writer must carry over: a caption and a box's name with markup characters and quotes, styles, an
element the program hides, and the ids and labels by id the program's own screen keeps.

    prerender_test.py --source web/ --node NODE

The markup it writes is read back by Python's own HTML parser and compared with what the stand-in
made: the same texts and attribute values, the hidden element still hidden, no id nor label by
id, and each element's declarations as a rule of its own, every one !important.
"""

import argparse
import html.parser
import json
import pathlib
import subprocess
import sys
import tempfile

from common import Failure, check

CAPTION = 'Masa 1 <b>&amp; "2"</b> > 0'
NAME = 'Tiempo "t" <s> & \'más\''
# A stand-in for the program's script: it shows one screen in the page's stage, as the program
# does at its start, and leaves a second one hidden.
PROGRAM = """
var stage = document.getElementById('movarel');
var hidden = document.createElement('section');
hidden.id = 'Form7';
hidden.hidden = true;
stage.appendChild(hidden);
var screen = document.createElement('section');
screen.id = 'Form1';
screen.className = 'screen';
screen.setAttribute('aria-labelledby', 'Form1-caption');
var caption = document.createElement('h1');
caption.id = 'Form1-caption';
caption.textContent = CAPTION;
screen.appendChild(caption);
var box = document.createElement('input');
box.setAttribute('aria-label', NAME);
box.maxLength = 7;
box.style.left = '10px';
box.style.fontFamily = '"DejaVu Sans", sans-serif';
screen.appendChild(box);
var note = document.createElement('div');
note.hidden = true;
note.disabled = true;
note.style.backgroundColor = 'rgb(1, 2, 3)';
note.textContent = 'oculto';
screen.appendChild(note);
stage.appendChild(screen);
"""


class Tree(html.parser.HTMLParser):
    """Each element as (tag, attributes, text directly inside it), in document order."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.elements = []
        self.open = []

    def handle_starttag(self, tag, attrs):
        element = (tag, dict(attrs), [])
        self.elements.append(element)
        if tag != "input":
            self.open.append(element)

    def handle_endtag(self, tag):
        check(self.open and self.open[-1][0] == tag, f"</{tag}> closes {self.open[-1:]}")
        self.open.pop()

    def handle_data(self, data):
        check(self.open, f"text {data!r} outside every element")
        self.open[-1][2].append(data)


def written(node, source, work):
    script = work / "program.js"
    script.write_text(f"var CAPTION = {json.dumps(CAPTION)}, NAME = {json.dumps(NAME)};\n" +
                      PROGRAM, encoding="utf-8")
    module = work / "module.wasm"
    module.write_bytes(b"")
    result = subprocess.run([str(node), str(source / "prerender.js"), str(script), str(module)],
                            input=b"<svg></svg>", capture_output=True, check=True, timeout=60)
    return json.loads(result.stdout)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, type=pathlib.Path)
    parser.add_argument("--node", required=True, type=pathlib.Path)
    args = parser.parse_args()
    try:
        with tempfile.TemporaryDirectory(prefix="movarel-prerender-test-") as work:
            made = written(args.node, args.source, pathlib.Path(work))
        tree = Tree()
        tree.feed(made["markup"])
        tree.close()
        check(not tree.open, f"{[e[0] for e in tree.open]} left open")
        tags = [tag for tag, _, _ in tree.elements]
        check(tags == ["section", "h1", "input", "div"],
              f"the shown screen alone, whole: {tags} in {made['markup']}")
        (_, section, _), (_, caption, text), (_, box, _), (_, note, shown) = tree.elements
        check("".join(text) == CAPTION, f"the caption reads {text}")
        check(box.get("aria-label") == NAME, f"the box is named {box.get('aria-label')!r}")
        check(box.get("maxlength") == "7", f"the box's length is {box.get('maxlength')!r}")
        check("hidden" in note and "disabled" in note and "".join(shown) == "oculto",
              f"the hidden element is written as {note}, {shown}")
        check("hidden" not in section, "the screen is written hidden")
        for tag, attributes, _ in tree.elements:
            check(not {"id", "aria-labelledby"} & attributes.keys(),
                  f"the copy's {tag} keeps the program's {attributes}")
        # Each element with a style has a class of its own with its declarations.
        rules = dict(made["rules"])
        styled = {tag: set(attributes.get("class", "").split()) & rules.keys()
                  for tag, attributes, _ in tree.elements}
        check(styled == {"section": set(), "h1": set(), "input": {"pre0"}, "div": {"pre1"}},
              f"the classes of the styles: {styled}")
        check(section.get("class") == "screen", f"the screen's classes: {section.get('class')}")
        expected = {
            "pre0": 'left: 10px !important; font-family: "DejaVu Sans", sans-serif !important',
            "pre1": "background-color: rgb(1, 2, 3) !important",
        }
        check(rules == expected, f"the rules are {rules}")
    except (Failure, subprocess.SubprocessError) as error:
        print(f"FAIL: {error}")
        return 1
    print("early title writer: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
