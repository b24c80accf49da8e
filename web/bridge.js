// SPDX-License-Identifier: GPL-3.0-or-later
// The bridge to the module: every call into it goes through `dispatch`, one at a time; text
// crosses as UTF-8 in its heap; what the program hands the page at its start (`words`) comes from
// it. The page's events are raised here, where the calls are, and handed to whoever subscribed
// (`on`): the page (page.js) and the lesson's tools (lesson.js).

// The module trapped or could not start: nothing of it runs again in this page (failed). The
// program has ended (ended): nothing of it runs until it is started again.
export var run = { ended: false, failed: false };

// The page's events, and who listens to each, in the order they subscribed:
//   after (what)  a call the program has handled, with dispatch's `what` ('tick' for a timer's
//                 tick, which moves a run and never changes a setting or a screen);
//   record        the shown simulation's run record has changed (a start, the first tick, a
//                 mark), as the program tells it (canvas/web/web_host.cpp), handled once the call
//                 that changed it is done;
//   failed        the module trapped or could not start;
//   ended         the program has ended or failed; its screens are gone (page.js raises it).
var listeners = { after: [], record: [], failed: [], ended: [] };

export function on(name, listener) {
  if (!listeners[name]) throw new Error('the page has no event ' + name);
  listeners[name].push(listener);
}

function emit(name, argument) {
  listeners[name].forEach(function (listener) { listener(argument); });
}

// What is being handled, and what was raised meanwhile: calls and events, in their order, each
// handled once the one before is done. Nothing is handled within another, and nothing is dropped
// but what waits past the program's end (the end itself excepted).
var handling = false;
var waiting = [];

// Runs one call into the module and its `after` listeners (which may read the module, as the
// call's own continuation); a trap in either stops the module. What the call returns.
function handle(call, what) {
  if (run.ended) return undefined;
  try {
    var result = call();
    emit('after', what);
    return result;
  } catch (error) {
    fail(error);
    return undefined;
  }
}

function drain() {
  while (waiting.length) {
    var next = waiting.shift();
    if (next.event) {
      // What the module's state was is no news once the program has ended: only the end is.
      if (run.ended && next.event !== 'ended') continue;
      try {
        emit(next.event);
      } catch (error) {
        fail(error);
      }
    } else {
      handle(next.call, next.what);
    }
  }
}

// Every call into the module goes through here: what the call returns, or undefined when it
// cannot run now. A call made while another is handled (from a listener, or from an event the
// browser raises within it) waits until that one and everything raised before it are done, and
// returns undefined.
export function dispatch(call, what) {
  if (handling) {
    waiting.push({ call: call, what: what });
    return undefined;
  }
  handling = true;
  try {
    var result = handle(call, what);
    drain();
    return result;
  } finally {
    waiting = [];
    handling = false;
  }
}

// Raises an event: at once when nothing is handled, else after what is.
export function raise(event) {
  if (handling) {
    waiting.push({ event: event });
    return;
  }
  handling = true;
  try {
    waiting.push({ event: event });
    drain();
  } finally {
    waiting = [];
    handling = false;
  }
}

export function fail(error) {
  if (run.failed) return;
  run.failed = true;
  console.error('Movarel se ha detenido:', error);
  emit('failed');
}

// ---- Text and bytes in the module's heap.

// Text crosses into the module as UTF-8 with a closing zero in its heap, never on its small
// stack; call(address, bytes) runs while it is there.
var encoder = new TextEncoder();
export function inHeap(value, call) {
  var bytes = encoder.encode(value);
  var at = Module._malloc(bytes.length + 1);
  if (!at) throw new Error('no room in the module for ' + bytes.length + ' bytes');
  Module.HEAPU8.set(bytes, at);
  Module.HEAPU8[at + bytes.length] = 0;
  try {
    return call(at, bytes.length);
  } finally {
    Module._free(at);
  }
}

// A text of the program, valid until the same request is made again.
export function text(pointer) {
  return pointer ? UTF8ToString(pointer) : '';
}

// The bytes of a text of the program up to its closing zero, as they are.
export function bytesAt(pointer) {
  return HEAPU8.slice(pointer, HEAPU8.indexOf(0, pointer));
}

// An RGBA rectangle of the module's heap, as the canvas takes it.
export function imageAt(pointer, width, height) {
  return new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4),
                       width, height);
}

// The same, kept from one call to the next: `kept` (what this returned before, or null) while it
// still views the heap at `pointer` in that size (a heap that grows leaves every view of it
// empty), else a new view.
export function imageKept(kept, pointer, width, height) {
  if (kept && kept.pointer === pointer && kept.image.width === width &&
      kept.image.height === height && kept.image.data.buffer === HEAPU8.buffer) {
    return kept;
  }
  return { pointer: pointer, image: imageAt(pointer, width, height) };
}

// What the program hands the page once, before its start (web/main.cpp, movarel_page_words):
// the face's family, the page's own words, the picture menu's entries in their order with their
// texts and flags. Read when the runtime is ready.
export var words = {};

export function readWords() {
  Object.assign(words, JSON.parse(text(Module._movarel_page_words())));
}
