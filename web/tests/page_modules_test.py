#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page's script as modules, under node with no browser: the join (web/join_modules.py) and
the bridge's one way into the module (web/bridge.js).

    page_modules_test.py --source web/ --node NODE

The join: each module in a scope of its own, seeing only what it imports from modules before it,
in strict mode; and a table of modules it must refuse, each with the words of its refusal. The
bridge, joined with a module of the test's that subscribes to its events and logs what runs
when, under a stand-in for the runtime: a call made while another is handled (from within the
call, from an `after` listener) runs after it and everything raised before it, never within it,
and is never dropped; an event raised within a call is handled after the call's `after`
listeners; a trap, in a call or a listener, fails the page once, and nothing waiting runs after
the program's end.
"""

import argparse
import json
import pathlib
import subprocess
import sys
import tempfile

from common import Failure, check

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import join_modules  # noqa: E402

# Two modules that each keep a `count` of their own; the second sees the first's export only.
SCOPES = [
    ("first", """var count = 1;
var hidden = 'first';
export function counted() { return count; }
export var shared = { items: [] };
"""),
    ("second", """import { counted, shared } from './first.js';
var count = 2;
shared.items.push(counted(), count, typeof hidden);
var strict = (function () { return this === undefined; })();
shared.items.push(strict);
console.log(JSON.stringify(shared.items));
"""),
]

# Modules the join must refuse, and a piece of what it says.
REFUSED = [
    ("an import of a module named after it",
     [("a", "import { b } from './b.js';\n"), ("b", "export var b = 1;\n")],
     "not named before it"),
    ("an import of a name its module does not export",
     [("a", "var a = 1;\n"), ("b", "import { a } from './a.js';\n")], "exports no a"),
    ("a renamed import",
     [("a", "export var a = 1;\n"), ("b", "import { a as c } from './a.js';\n")],
     "not a plain name"),
    ("a default export", [("a", "export default 1;\n")], "an export the join does not take"),
    ("a whole module's import",
     [("a", "export var a = 1;\n"), ("b", "import * as a from './a.js';\n")],
     "an import the join does not take"),
    ("an export assigned again",
     [("a", "export var a = 1;\nfunction later() { a = 2; }\n")], "assigns its export a again"),
    ("an exported counter counted up",
     [("a", "export var a = 1;\na += 1;\n")], "assigns its export a again"),
    ("a module named twice", [("a", "var a = 1;\n"), ("a", "var a = 2;\n")], "named twice"),
]

# A stand-in for the runtime, then the test's module after the bridge: each `call(name, inner)`
# logs its start and end, and `inner` runs within it.
STAND_IN = """
var Module = {};
var log = [];
function UTF8ToString() { return '{}'; }
var console = { error: function () { log.push('console.error'); }, log: globalThis.console.log };
"""
PROBE = r"""import { dispatch, on, raise, run } from './bridge.js';
on('after', function (what) {
  log.push('after ' + what);
  if (what === 'a') dispatch(function () { log.push('call c'); }, 'c');
  if (what === 'trapping listener') throw new Error('a listener trapped');
});
on('record', function () { log.push('record'); });
on('failed', function () { log.push('failed'); run.ended = true; });

function step(name, f) {
  log.length = 0;
  var result = f();
  return [name, log.slice(), result === undefined ? null : result];
}
var steps = [];
steps.push(step('a call in a call, one in a listener', function () {
  return dispatch(function () {
    log.push('call a');
    var inner = dispatch(function () {
      log.push('call b');
      dispatch(function () { log.push('call d'); }, 'd');
      return 'b';
    }, 'b');
    log.push('inner gave ' + inner);
    raise('record');
    log.push('a ends');
    return 'a';
  }, 'a');
}));
steps.push(step('an event at rest', function () { raise('record'); }));
steps.push(step('a call at rest', function () {
  return dispatch(function () { log.push('call e'); return 5; }, 'e');
}));
steps.push(step('a trap', function () {
  return dispatch(function () {
    dispatch(function () { log.push('waiting call ran'); }, 'w');
    raise('record');
    throw new Error('trap');
  }, 't');
}));
steps.push(step('a call after the end', function () {
  return dispatch(function () { log.push('call after the end'); }, 'x');
}));
var unknown = false;
try { on('nothing', function () {}); } catch (error) { unknown = true; }
steps.push(['an unknown event', [], unknown]);
run.ended = false;
run.failed = false;
steps.push(step('a listener that traps', function () {
  dispatch(function () { log.push('call l'); }, 'trapping listener');
  return dispatch(function () { log.push('next call'); }, 'n');
}));
console.log(JSON.stringify(steps));
"""

# What the log of each step must be, and what the first call returned.
EXPECTED = [
    ["a call in a call, one in a listener",
     ["call a", "inner gave undefined", "a ends", "after a", "call b", "after b", "record",
      "call c", "after c", "call d", "after d"], "a"],
    ["an event at rest", ["record"], None],
    ["a call at rest", ["call e", "after e"], 5],
    ["a trap", ["console.error", "failed"], None],
    ["a call after the end", [], None],
    ["an unknown event", [], True],
    ["a listener that traps",
     ["call l", "after trapping listener", "console.error", "failed"], None],
]


def run_node(node, script):
    with tempfile.TemporaryDirectory(prefix="movarel-modules-") as folder:
        path = pathlib.Path(folder) / "joined.js"
        path.write_text(script, encoding="utf-8")
        result = subprocess.run([str(node), str(path)], capture_output=True, text=True,
                                timeout=60)
    check(result.returncode == 0, f"node failed: {result.stderr}")
    return json.loads(result.stdout)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, type=pathlib.Path)
    parser.add_argument("--node", required=True, type=pathlib.Path)
    args = parser.parse_args()
    failures = []

    def test(what, f):
        try:
            f()
        except (Failure, join_modules.JoinError) as error:
            failures.append(f"{what}: {error}")

    def scopes():
        items = run_node(args.node, join_modules.join(SCOPES))
        check(items == [1, 2, "undefined", True],
              f"the second module saw [the first's count, its own, the first's hidden name's "
              f"type, strict mode] as {items}")
    test("scopes", scopes)

    for what, modules, words in REFUSED:
        def refused():
            try:
                join_modules.join(modules)
            except join_modules.JoinError as error:
                check(words in str(error), f"the join refused it saying {error}")
                return
            raise Failure("the join took it")
        test(what, refused)

    def bridge():
        bridge_source = (args.source / "bridge.js").read_text(encoding="utf-8")
        script = STAND_IN + join_modules.join([("bridge", bridge_source), ("probe", PROBE)])
        steps = run_node(args.node, script)
        for step, expected in zip(steps, EXPECTED):
            check(step == expected, f"{expected[0]}: ran {step[1]} and gave {step[2]}, "
                                    f"not {expected[1]} and {expected[2]}")
        check(len(steps) == len(EXPECTED), f"{len(steps)} steps ran")
    test("the bridge", bridge)

    for failure in failures:
        print(f"FAIL: {failure}")
    print("page modules: " + ("failed" if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
