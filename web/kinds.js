// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of control: one object of `kinds` for each, which makes its element and answers the
// calls of the program that apply to it (page.js hands each call to its control's kind), and
// what they share with the page: the screens and controls made, how the window shows them, what
// the program configured. Every number the program decides (places, sizes, a bar's layout, key
// names, repeat delays) arrives from it in CSS pixels and milliseconds, and nothing here computes
// one of its own (a caption's line is only brought to the length the program measured where the
// engine lays it out at another).

import { dispatch, inHeap, imageKept, run, words } from './bridge.js';

// From the program (configure): the DOM's names of the keys a bar answers, in its order, and
// the longest text a box takes, in UTF-16 code units.
export var config = { barKeys: [], maxLength: 0 };

export var panels = {};      // screen id -> { el, client, caption, lastFocus }
export var controls = {};    // control id -> { id, kind, name, screenId, el, ... }
// A control whose own handler disabled it while it had the focus (from), which then goes on to
// the next enabled one (page.js).
export var handOn = { from: null };

// How the screens are shown: scaled down to fit a smaller window, never up, and the device
// pixels a CSS pixel of a screen takes then, which the pictures are drawn at.
export var view = { size: null, scale: 1, ratio: window.devicePixelRatio || 1, query: null,
                    firstFocus: null };

export function byId(id) {
  return document.getElementById(id);
}

export function px(value) {
  return value + 'px';
}

export function place(el, geometry) {
  el.style.left = px(geometry[0]);
  el.style.top = px(geometry[1]);
  el.style.width = px(geometry[2]);
  el.style.height = px(geometry[3]);
}

// A control's font in the face the page carries, whose family the program names.
export function fontOf(font) {
  return (font[2] ? 'italic ' : '') + (font[1] ? 'bold ' : '') + px(font[0]) + ' "' +
         words.face + '"';
}

// An element of the page, the one way every module makes one.
export function make(tag, className, parent) {
  var el = document.createElement(tag);
  if (className) el.className = className;
  if (parent) parent.appendChild(el);
  return el;
}

function noContextMenu(event) {
  event.preventDefault();
}

// Where an event's pointer is on an element, in the element's own CSS pixels, however the
// screen is scaled.
function pointOn(el, event) {
  var box = el.getBoundingClientRect();
  return [(event.clientX - box.left) / view.scale, (event.clientY - box.top) / view.scale];
}

// `base` answers for every kind with an element.
var base = {
  // The program says a control's state whenever anything of it changes (a box's text each
  // tick): the element is touched only when the state is new.
  setEnabled: function (record, enabled) {
    var el = record.el;
    if (el.disabled === !enabled) return;
    if (!enabled && document.activeElement === el) handOn.from = el;
    el.disabled = !enabled;
  },
  setAccessibleName: function (record, name) {
    if (name) record.el.setAttribute('aria-label', name);
  },
  setDescription: function () {}
};

function kind(methods) {
  return Object.assign(Object.create(base), methods);
}

// A line that the engine lays out longer or shorter than the core measured it (WebKitGTK
// rounds each glyph's advance to a whole pixel) is squeezed or stretched across to the core's
// length about its centre, so that its ink lies where the core fitted it. Within this many CSS
// pixels of it a line is left as laid out: Chromium and Firefox lay out to a 64th and a 60th of
// a pixel. Each line's length is read as layout delivers it, so nothing here forces a layout;
// a transform takes no room, so a squeezed line keeps the length observed and is not observed
// again.
var LINE_SLACK_PX = 0.25;
var lineLengths = typeof ResizeObserver === 'function' ? new ResizeObserver(function (entries) {
  entries.forEach(function (entry) {
    var line = entry.target, length = entry.contentRect.width;
    line.style.transform = length && Math.abs(length - line.advance) > LINE_SLACK_PX
                               ? 'scaleX(' + line.advance / length + ')' : '';
  });
}) : null;

// A caption as the core fitted it (canvas/caption.h): an element for each line, as long as its
// text and centred across the lines' block, at the core's size and line height, the block at
// the core's place in the control. The pieces keep the spaces between the lines, so the
// caption's text stays whole; `advances` are the core's lengths of the lines. A line's glyphs
// stand on the baseline the core puts `baseline` below the line's top: an engine would place
// it by the face's ascent and descent rounded its own way (Chromium's and WebKitGTK's a pixel
// higher at some sizes), so the line itself has no height of type (page.css), its baseline lies
// halfway down its line box, and the glyphs are lowered from there by the core's difference.
function setCaption(record, pieces, advances, sizePx, lineHeightPx, block, baseline) {
  var shown = [pieces.join('\n'), advances.join(' '), sizePx, lineHeightPx, block.join(' '),
               baseline].join('|');
  if (record.shown === shown) return;
  record.shown = shown;
  var text = record.text;
  text.style.fontSize = px(sizePx);
  text.style.lineHeight = px(lineHeightPx);
  text.style.left = px(block[0]);
  text.style.top = px(block[1]);
  text.style.width = px(block[2]);
  if (lineLengths) {
    Array.prototype.forEach.call(text.children, function (line) { lineLengths.unobserve(line); });
  }
  text.textContent = '';
  pieces.forEach(function (piece, i) {
    var line = make('span', 'line', text);
    var glyphs = make('span', 'glyphs', line);
    glyphs.textContent = piece;
    glyphs.style.fontSize = px(sizePx);
    line.style.height = px(lineHeightPx);
    glyphs.style.verticalAlign = px(-baseline);
    line.advance = advances[i];
    if (lineLengths) lineLengths.observe(line);
  });
}

export var kinds = {};

kinds.button = kind({
  make: function (record) {
    var el = record.el = make('button');
    el.type = 'button';
    el.setAttribute('data-focusable', '');
    record.text = make('span', 'text', el);
    el.addEventListener('click', function () {
      dispatch(function () { Module._movarel_click(record.id); });
    });
    // Enter does not press a button that is not the window's default one; Space does.
    el.addEventListener('keydown', function (event) {
      if (event.key === 'Enter') event.preventDefault();
    });
  },
  setCaption: setCaption
});

kinds.label = kind({
  make: function (record) {
    record.el = make('div');
    record.text = make('span', 'text', record.el);
  },
  setCaption: setCaption,
  setColour: function (record, colour) {
    record.el.style.color = colour;
  }
});

kinds.textbox = kind({
  make: function (record) {
    var el = record.el = make('input');
    el.type = 'text';
    el.spellcheck = false;
    el.autocomplete = 'off';
    el.maxLength = config.maxLength;
    el.setAttribute('data-focusable', '');
    // Whether the box's text may have been scrolled from its start (setText).
    record.scrolled = false;
    var scrolled = function () { record.scrolled = true; };
    el.addEventListener('focus', scrolled);
    el.addEventListener('scroll', scrolled);
    // No context menu, as on the desktop.
    el.addEventListener('contextmenu', noContextMenu);
    el.addEventListener('input', function () {
      // A script's edit can pass the length the browser keeps to: it is cut as typing is.
      if (el.value.length > config.maxLength) el.value = el.value.slice(0, config.maxLength);
      var value = el.value;
      dispatch(function () {
        inHeap(value, function (at, bytes) { Module._movarel_edit(record.id, at, bytes); });
      });
    });
  },
  // The text shows from its start. Scrolling it there makes the browser lay the page out at
  // once, so it is done only while the box has the focus and once after it had it or was
  // scrolled; a box written while it has neither (as each tick writes them) stays at its start.
  setText: function (record, text) {
    var el = record.el;
    if (el.value === text) return;
    el.value = text;
    var focused = document.activeElement === el;
    if (!focused && !record.scrolled) return;
    el.scrollLeft = 0;
    record.scrolled = focused;
    if (focused) el.setSelectionRange(0, 0);
  }
});

// Our own element, since the browser's own bars cannot be styled or stepped alike. The pointer
// on it, the repeats of a held arrow or track, the wheel and the keys go to the program, which
// lays the bar out (canvas/scroll_bar.h) and sends the layout back.
kinds.scrollbar = kind({
  make: function (record) {
    var el = record.el = make('div');
    el.setAttribute('role', 'scrollbar');
    el.setAttribute('aria-orientation', 'horizontal');
    el.setAttribute('data-focusable', '');
    el.tabIndex = 0;
    record.left = make('div', 'arrow left', el);
    make('div', 'track', el);
    record.thumb = make('div', 'thumb', el);
    record.right = make('div', 'arrow right', el);
    record.enabled = true;
    record.pointer = null;
    record.repeat = null;
    var bar = kinds.scrollbar;

    el.addEventListener('contextmenu', noContextMenu);
    el.addEventListener('pointerdown', function (event) {
      if (event.button !== 0 || record.pointer !== null) return;
      event.preventDefault();
      if (!record.enabled || run.ended) return;
      el.focus();
      el.setPointerCapture(event.pointerId);
      record.pointer = event.pointerId;
      var at = pointOn(el, event);
      var delay = dispatch(function () {
        return Module._movarel_bar_press(record.id, at[0], at[1],
                                         event.pointerType === 'touch' ? 1 : 0);
      });
      if (delay > 0) bar.repeatAfter(record, delay);
    });
    el.addEventListener('pointermove', function (event) {
      if (event.pointerId !== record.pointer) return;
      var at = pointOn(el, event);
      dispatch(function () { Module._movarel_bar_move(record.id, at[0], at[1]); });
    });
    el.addEventListener('pointerup', function (event) {
      if (event.pointerId !== record.pointer) return;
      bar.letGo(record);
      var at = pointOn(el, event);
      dispatch(function () { Module._movarel_bar_release(record.id, at[0], at[1]); });
    });
    var taken = function (event) {
      if (event.pointerId !== record.pointer) return;
      bar.letGo(record);
      dispatch(function () { Module._movarel_bar_cancel(record.id); });
    };
    el.addEventListener('pointercancel', taken);
    el.addEventListener('lostpointercapture', taken);

    el.addEventListener('keydown', function (event) {
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      // Space does nothing on a bar; it must not scroll the page either.
      if (event.key === ' ') event.preventDefault();
      var code = config.barKeys.indexOf(event.key);
      if (code < 0) return;
      event.preventDefault();
      if (record.enabled) dispatch(function () { Module._movarel_bar_key(record.id, code); });
    });
    el.addEventListener('wheel', function (event) {
      event.preventDefault();
      if (!record.enabled) return;
      // deltaMode first: Firefox gives a wheel's lines as pixels to a page that reads a delta
      // before it.
      var mode = event.deltaMode;
      var x = event.deltaX, y = event.deltaY;
      dispatch(function () { Module._movarel_bar_wheel(record.id, x, y, mode); });
    }, { passive: false });
  },

  repeatAfter: function (record, delay) {
    record.repeat = setTimeout(function () {
      record.repeat = null;
      var next = dispatch(function () { return Module._movarel_bar_repeat(record.id); });
      if (next > 0 && record.pointer !== null) kinds.scrollbar.repeatAfter(record, next);
    }, delay);
  },

  // The press is over for the page: no more repeats, the pointer free.
  letGo: function (record) {
    record.pointer = null;
    if (record.repeat !== null) clearTimeout(record.repeat);
    record.repeat = null;
  },

  setBar: function (record, value, layout, pressed) {
    var el = record.el;
    el.setAttribute('aria-valuemin', value[0]);
    el.setAttribute('aria-valuemax', value[1]);
    el.setAttribute('aria-valuenow', value[2]);
    record.left.style.width = px(layout[0]);
    record.right.style.width = px(layout[0]);
    record.thumb.style.left = px(layout[1]);
    record.thumb.style.width = px(layout[2]);
    record.left.classList.toggle('pressed', pressed[0]);
    record.thumb.classList.toggle('pressed', pressed[1]);
    record.right.classList.toggle('pressed', pressed[2]);
  },

  setValueText: function (record, text) {
    if (text) record.el.setAttribute('aria-valuetext', text);
    else record.el.removeAttribute('aria-valuetext');
  },

  setEnabled: function (record, enabled) {
    var el = record.el;
    if (!enabled && document.activeElement === el && record.enabled) handOn.from = el;
    record.enabled = enabled;
    el.setAttribute('aria-disabled', enabled ? 'false' : 'true');
    el.tabIndex = enabled ? 0 : -1;
    if (!enabled && record.pointer !== null) {
      if (el.hasPointerCapture(record.pointer)) el.releasePointerCapture(record.pointer);
      kinds.scrollbar.letGo(record);
    }
  }
});

kinds.image = kind({
  make: function (record) {
    var el = record.el = make('div');
    el.setAttribute('aria-hidden', 'true');
    var emblem = byId('emblem');
    if (emblem) el.appendChild(emblem.content.cloneNode(true));
  }
});

// The picture: a sunken border of two rings and a canvas whose backing store is the core's
// pixel buffer, mapped pixel for pixel onto the screen's device pixels; its description is a
// polite live region. Room for what may come over it (a menu, a panel beside it) is in the
// control's element, around the ring.
kinds.picture = kind({
  make: function (record) {
    var el = record.el = make('div');
    record.ring = make('div', 'ring', el);
    var canvas = record.canvas = make('canvas', null, record.ring);
    var description = record.description = make('div', 'unseen', el);
    description.id = panels[record.screenId].el.id + '-' + record.name + '-description';
    description.setAttribute('aria-live', 'polite');
    canvas.setAttribute('role', 'img');
    canvas.setAttribute('aria-labelledby', description.id);
    record.context = canvas.getContext('2d', { alpha: false });
  },

  // interior: CSS pixels; backing: the buffer's device pixels, `ratio` to a CSS pixel of the
  // screen. A new size clears the canvas; the program then sends all of it.
  setBacking: function (record, interior, backing, ratio) {
    var canvas = record.canvas;
    record.ring.style.width = px(interior[0]);
    record.ring.style.height = px(interior[1]);
    if (canvas.width !== backing[0]) canvas.width = backing[0];
    if (canvas.height !== backing[1]) canvas.height = backing[1];
    kinds.picture.fit(record);
  },

  // The canvas shows its backing store's pixels on as many device pixels. On the stage at its
  // full size it is the store's size over the window's ratio, which the engine rounds onto
  // device pixels. On a scaled stage no engine rounds what it draws, and a size of the store's
  // pixels over the stage's ratio, which no layout unit holds exactly, would come out a hair
  // off and resampled: there the canvas is as many CSS pixels as the store has and its own
  // transform undoes the stage's scale and the window's ratio.
  fit: function (record) {
    var canvas = record.canvas;
    var dpr = window.devicePixelRatio || 1;
    var whole = view.scale === 1;
    canvas.style.width = px(whole ? canvas.width / dpr : canvas.width);
    canvas.style.height = px(whole ? canvas.height / dpr : canvas.height);
    canvas.style.transform = whole ? '' : 'scale(' + 1 / (view.scale * dpr) + ')';
  },

  // The canvas's screen is shown again. WebKitGTK forgets what a canvas showed while it was
  // not displayed and shows it blank until it is drawn on again, though its backing store
  // holds the picture: the whole store is put back onto itself.
  shown: function (record) {
    var canvas = record.canvas;
    if (!record.painted || !canvas.width || !canvas.height) return;
    var context = record.context;
    context.putImageData(context.getImageData(0, 0, canvas.width, canvas.height), 0, 0);
  },

  // Copies a rectangle (left, top, width, height, device pixels) of the core's pixel buffer, whose
  // RGBA rows of `size` lie at `pointer` in the module's heap, onto the canvas straight from
  // there: the view of the buffer is kept while it holds, and nothing else is copied.
  paint: function (record, pointer, size, area) {
    record.pixels = imageKept(record.pixels, pointer, size[0], size[1]);
    record.context.putImageData(record.pixels.image, 0, 0, area[0], area[1], area[2], area[3]);
    record.painted = true;
  },

  setDescription: function (record, text) {
    if (record.description.textContent !== text) record.description.textContent = text;
  }
});

// A timer has no element. Ticks keep their spacing measured from the start of the run, so late
// ticks do not add up. A tick later than a whole interval (a hidden tab, which the browser
// throttles) fires once and the schedule starts afresh from it: no burst of catch-up ticks.
kinds.timer = {
  make: function (record) {
    record.handle = null;
    record.active = false;
    record.interval = 0;
    record.origin = 0;
    record.count = 0;
    record.generation = 0;
  },

  schedule: function (record) {
    record.count += 1;
    var due = record.origin + record.count * record.interval;
    record.handle = setTimeout(function () { kinds.timer.fire(record, due); },
                               Math.max(0, due - performance.now()));
  },

  fire: function (record, due) {
    record.handle = null;
    var now = performance.now();
    if (now - due >= record.interval) {
      record.origin = now;
      record.count = 0;
    }
    var generation = record.generation;
    dispatch(function () { Module._movarel_tick(record.id); }, 'tick');
    if (controls[record.id] === record && record.active && record.generation === generation &&
        record.handle === null) {
      kinds.timer.schedule(record);
    }
  },

  stop: function (record) {
    if (record.handle !== null) clearTimeout(record.handle);
    record.handle = null;
    record.active = false;
    record.generation += 1;
  },

  timer: function (record, interval, ticking) {
    if (!ticking || run.ended) {
      kinds.timer.stop(record);
      return;
    }
    if (record.active && record.interval === interval) return;
    kinds.timer.stop(record);
    record.active = true;
    record.interval = interval;
    record.origin = performance.now();
    record.count = 0;
    kinds.timer.schedule(record);
  },

  setDescription: function () {}
};
