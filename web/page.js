// SPDX-License-Identifier: GPL-3.0-or-later
// The page side of the web binding. canvas/web/web_host.cpp builds each screen through
// Module.page and keeps its elements in step with the control models; the user's actions go back
// through the exported movarel_* functions. Each kind of control is one object of `kinds`; every
// number the program decides (places, sizes, a bar's layout, key names, repeat delays) arrives
// from it in CSS pixels and milliseconds, and nothing here computes one of its own (a caption's
// line is only brought to the length the program measured where the engine lays it out at
// another). Nothing runs while the program is idle: no interval, no animation frame, and a timeout
// only while a run goes or a bar's arrow or track is held down.

Module.page = (function () {
  'use strict';

  // From the program (configure): the DOM's names of the keys a bar answers, in its order, and
  // the longest text a box takes, in UTF-16 code units.
  var barKeys = [];
  var maxLength = 0;

  var panels = {};      // screen id -> { el, client, caption, lastFocus }
  var controls = {};    // control id -> { id, kind, name, screenId, el, ... }
  var ended = false;
  // The module trapped or could not start: nothing of it runs again in this page.
  var failed = false;
  var pendingFocusFrom = null;
  var pageTitle = document.title;

  // How the screens are shown: scaled down to fit a smaller window, never up, and the device
  // pixels a CSS pixel of a screen takes then, which the pictures are drawn at.
  var view = { size: null, scale: 1, ratio: window.devicePixelRatio || 1, query: null,
               firstFocus: null };

  function byId(id) {
    return document.getElementById(id);
  }

  function px(value) {
    return value + 'px';
  }

  function place(el, geometry) {
    el.style.left = px(geometry[0]);
    el.style.top = px(geometry[1]);
    el.style.width = px(geometry[2]);
    el.style.height = px(geometry[3]);
  }

  function fontOf(font) {
    return (font[2] ? 'italic ' : '') + (font[1] ? 'bold ' : '') + px(font[0]) + ' "DejaVu Sans"';
  }

  function make(tag, className, parent) {
    var el = document.createElement(tag);
    if (className) el.className = className;
    if (parent) parent.appendChild(el);
    return el;
  }

  // Every user action ends here once the program has handled it: focus leaves a control that its
  // own handler disabled for the next enabled one in reading order.
  function afterDispatch() {
    var from = pendingFocusFrom;
    pendingFocusFrom = null;
    if (!from || ended) return;
    var active = document.activeElement;
    var section = from.closest('section');
    if (!section || section.hidden) return;
    if (active && active !== from && active !== document.body && active !== section) return;
    var list = focusables(section);
    var all = Array.prototype.slice.call(section.querySelectorAll('[data-focusable]'));
    var at = all.indexOf(from);
    for (var i = 1; i <= all.length; i++) {
      var candidate = all[(at + i) % all.length];
      if (list.indexOf(candidate) >= 0) {
        candidate.focus({ preventScroll: true });
        return;
      }
    }
    section.focus({ preventScroll: true });
  }

  // Every call into the module goes through here; what the call returns, or undefined. `what`
  // is 'tick' for a timer's tick, which moves a run and never changes a setting or a screen.
  function dispatch(call, what) {
    if (ended) return undefined;
    var result;
    try {
      result = call();
    } catch (error) {
      fail(error);
      return undefined;
    }
    afterDispatch();
    if (page.afterEach) page.afterEach(what);
    return result;
  }

  function fail(error) {
    if (failed) return;
    failed = true;
    console.error('Movarel se ha detenido:', error);
    page.ended();
  }

  // Text crosses into the module as UTF-8 with a closing zero in its heap, never on its small
  // stack; call(address, bytes) runs while it is there.
  var encoder = new TextEncoder();
  function inHeap(text, call) {
    var bytes = encoder.encode(text);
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

  function focusables(section) {
    return Array.prototype.slice.call(section.querySelectorAll('[data-focusable]')).filter(
      function (el) { return !el.disabled && el.getAttribute('aria-disabled') !== 'true'; });
  }

  // The element after the focused one in `list`, or before it `backwards`, going round; from
  // outside the list, its first or its last.
  function nextStop(list, backwards) {
    var at = list.indexOf(document.activeElement);
    if (backwards) return at <= 0 ? list[list.length - 1] : list[at - 1];
    return at < 0 || at === list.length - 1 ? list[0] : list[at + 1];
  }

  // Tab and Shift+Tab go round the screen's controls in reading order and never leave it; a box
  // reached so has its text selected, as on the desktop.
  function onPanelKey(event) {
    if (event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey) return;
    var section = event.currentTarget;
    var list = focusables(section);
    event.preventDefault();
    if (!list.length) return;
    var next = nextStop(list, event.shiftKey);
    next.focus();
    if (next.tagName === 'INPUT') next.select();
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

  // ---- The screens as the window shows them.

  // The screens, all of one size, scaled to the window: their stage and the frame that gives the
  // page the stage's scaled size. A device pixel is left on each side for align.
  function fit() {
    var room = document.documentElement;
    fitInto(room.clientWidth, room.clientHeight);
  }

  // width, height: the window's room, CSS pixels. Unscaled, the frame is centred on a whole CSS
  // pixel by the style sheet's margins, as the early title is. Scaled, the frame is put on a whole
  // device pixel by margins of its own: an engine places a scaled stage from a rounded corner
  // (Chromium rounds its offset, Firefox snaps it), and align must know where it lies.
  function fitInto(width, height) {
    if (!view.size) return;
    var frame = byId('frame');
    var dpr = window.devicePixelRatio;
    view.scale = Math.min(1, (width - 2 / dpr) / view.size[0], (height - 2 / dpr) / view.size[1]);
    var scaled = [view.size[0] * view.scale, view.size[1] * view.scale];
    frame.style.width = px(scaled[0]);
    frame.style.height = px(scaled[1]);
    frame.style.margin = view.scale === 1 ? '' :
        px(Math.floor((height - scaled[1]) / 2 * dpr) / dpr) + ' 0 0 ' +
        px(Math.floor((width - scaled[0]) / 2 * dpr) / dpr);
    Object.keys(controls).forEach(function (id) {
      if (controls[id].kind === kinds.picture) kinds.picture.fit(controls[id]);
    });
    align();
    watchResolution();
    if (dpr * view.scale !== view.ratio) {
      view.ratio = dpr * view.scale;
      dispatch(function () { Module._movarel_redraw(); });
    }
  }

  // How far, in CSS pixels and by at most half a device pixel, an element whose box is `box`
  // must move for its top-left corner to lie on a device pixel: [dx, dy]. A half is rounded up,
  // as the engines round a box's edges onto device pixels.
  function toDevicePixel(box) {
    var dpr = window.devicePixelRatio || 1;
    return [(Math.round(box.left * dpr) - box.left * dpr) / dpr,
            (Math.round(box.top * dpr) - box.top * dpr) / dpr];
  }

  // Puts the shown picture's canvas on whole device pixels, so that its backing store maps
  // pixel for pixel onto the screen's (its size is the store's, kinds.picture.fit). Unscaled,
  // the stage has no transform and the canvas moves within its ring by at most half a device
  // pixel: an engine rounds a box's edges onto device pixels (as near as its layout units come,
  // a 64th or 60th of a CSS pixel), but resamples what a transform moves by a fraction of one
  // (Chromium and WebKitGTK blur a canvas so moved). Scaled, the canvas moves so onto a whole
  // device pixel of the stage's own, which Chromium would round it to, and the stage, on a whole
  // device pixel (fitInto), moves by under one more, so that the canvas's corner lands on one.
  function align() {
    var stage = byId('movarel');
    var scale = view.scale;
    stage.style.transform = scale === 1 ? '' : 'scale(' + scale + ')';
    var canvas = stage.querySelector('section.screen:not([hidden]) canvas');
    if (!canvas) return;
    var dpr = window.devicePixelRatio || 1;
    var box = canvas.getBoundingClientRect();
    var origin = scale === 1 ? { left: 0, top: 0 } : stage.getBoundingClientRect();
    var moved = [parseFloat(canvas.style.left) || 0, parseFloat(canvas.style.top) || 0];
    // The canvas's unmoved corner in device pixels: of the window unscaled, of the stage scaled.
    var at = [((box.left - origin.left) / scale - moved[0]) * dpr,
              ((box.top - origin.top) / scale - moved[1]) * dpr];
    canvas.style.left = px((Math.round(at[0]) - at[0]) / dpr);
    canvas.style.top = px((Math.round(at[1]) - at[1]) / dpr);
    if (scale === 1) return;
    // Where the scaled stage puts the moved corner, device pixels of the window.
    var lands = [origin.left * dpr + Math.round(at[0]) * scale,
                 origin.top * dpr + Math.round(at[1]) * scale];
    stage.style.transform = 'translate(' + px((Math.round(lands[0]) - lands[0]) / dpr) + ', ' +
                            px((Math.round(lands[1]) - lands[1]) / dpr) + ') scale(' + scale + ')';
  }

  // A new device pixel ratio (a zoom, another monitor) raises no resize in every engine; a
  // query for the present one says when it no longer holds.
  function watchResolution() {
    var dpr = window.devicePixelRatio;
    if (view.query && view.query.dpr === dpr) return;
    if (view.query) view.query.list.removeEventListener('change', fit);
    var list = window.matchMedia('(resolution: ' + dpr + 'dppx)');
    list.addEventListener('change', fit);
    view.query = { dpr: dpr, list: list };
  }

  window.addEventListener('resize', fit);

  // The size of a screen as laid out, measured once, when the first is shown: every screen has
  // the same. The observer answers after the browser's own layout and before its paint, so
  // nothing is laid out for the asking (as reading a size or focusing would force it before),
  // and the first paint already shows the screen fitted. The first screen takes its focus here,
  // while the layout holds, and the sizes are read before either changes it.
  var measure = new ResizeObserver(function (entries) {
    entries.forEach(function (entry) {
      var section = entry.target;
      if (view.size || section.hidden || !section.isConnected) return;
      measure.disconnect();
      var room = document.documentElement;
      var width = room.clientWidth, height = room.clientHeight;
      view.size = [section.offsetWidth, section.offsetHeight];
      var first = view.firstFocus;
      view.firstFocus = null;
      if (first && first.isConnected && !ended) first.focus({ preventScroll: true });
      fitInto(width, height);
    });
  });

  // ---- The kinds of control. Each makes its element (make) and answers the calls of the
  // program that apply to it; `base` answers for every kind with an element.

  var base = {
    setEnabled: function (record, enabled) {
      var el = record.el;
      if (!enabled && !el.disabled && document.activeElement === el) pendingFocusFrom = el;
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

  var kinds = {};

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
      el.maxLength = maxLength;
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
        if (el.value.length > maxLength) el.value = el.value.slice(0, maxLength);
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
        if (!record.enabled || ended) return;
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
        var code = barKeys.indexOf(event.key);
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
      if (!enabled && document.activeElement === el && record.enabled) pendingFocusFrom = el;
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

    // Copies a tightly packed RGBA rectangle of the core's pixel buffer onto the canvas.
    paint: function (record, pointer, x, y, width, height) {
      var pixels = new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4);
      record.context.putImageData(new ImageData(pixels, width, height), x, y);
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
      if (!ticking || ended) {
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

  // A call of the program to one control, answered by its kind when the kind has it.
  function toControl(method) {
    return function (id) {
      var record = controls[id];
      if (!record || !record.kind[method]) return;
      var args = Array.prototype.slice.call(arguments);
      args[0] = record;
      record.kind[method].apply(record.kind, args);
    };
  }

  // After a failure the notice says so, and starting again loads the page afresh.
  function showNotice(show) {
    var notice = byId('ended');
    var again = byId('restart');
    if (!again.onclick) {
      again.onclick = function () {
        if (failed) location.reload();
        else page.restart();
      };
    }
    byId('finished').hidden = failed;
    byId('failed').hidden = !failed;
    notice.hidden = !show;
    byId('frame').hidden = show;
    if (show) again.focus();
  }

  // The title screen the page came with (web/prerender.js) gives way to the program's own, in
  // the same task, so that no frame shows both or neither; or to the notice, if the program
  // could not start.
  function dropEarlyTitle() {
    var early = document.querySelector('#frame > .prerendered');
    if (early) early.remove();
  }

  function fromBase64(text) {
    if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
    var binary = atob(text), bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  function separators(language) {
    var decimal = '.', group = ',';
    try {
      var parts = new Intl.NumberFormat(language || undefined, { useGrouping: true })
                      .formatToParts(1234567.5);
      parts.forEach(function (part) {
        if (part.type === 'decimal') decimal = part.value;
        if (part.type === 'group') group = part.value;
      });
    } catch (e) {
      // An unknown language tag: the default separators.
    }
    return { decimal: decimal, group: group };
  }

  var page = {
    configure: function (keys, longest) {
      barKeys = keys;
      maxLength = longest;
    },

    // A screen: a title bar with its caption as the page's heading and a close box, and its
    // client area of the program's size.
    panel: function (screenId, name, caption, client) {
      var section = make('section', 'screen');
      section.id = name;
      section.setAttribute('aria-label', caption);
      section.hidden = true;
      section.tabIndex = -1;
      var bar = make('div', 'titlebar', section);
      make('h1', 'caption', bar).textContent = caption;
      var close = make('button', 'close', bar);
      close.type = 'button';
      close.tabIndex = -1;
      // What is seen and what is heard: the mark, and the word.
      make('span', null, close).textContent = '\u00d7';
      make('span', 'unseen', close).textContent = ' Cerrar';
      close.addEventListener('click', function () {
        dispatch(function () { Module._movarel_close(screenId); });
      });
      var clientArea = make('div', 'client', section);
      clientArea.style.width = px(client[0]);
      clientArea.style.height = px(client[1]);
      section.addEventListener('keydown', onPanelKey);
      var record = { el: section, client: clientArea, caption: caption, lastFocus: null };
      section.addEventListener('focusin', function (event) {
        if (clientArea.contains(event.target)) record.lastFocus = event.target;
      });
      panels[screenId] = record;
      byId('movarel').appendChild(section);
      if (!view.size) measure.observe(section);
    },

    // Shows one screen and hides every other; the tab takes its caption, as a window its title.
    // The screen takes the focus itself unless a button or bar of it had the focus when it was
    // left; a text box never holds it at opening.
    showPanel: function (screenId) {
      dropEarlyTitle();
      Object.keys(panels).forEach(function (key) {
        panels[key].el.hidden = String(key) !== String(screenId);
      });
      var record = panels[screenId];
      document.title = record.caption;
      Object.keys(controls).forEach(function (id) {
        var control = controls[id];
        if (control.screenId === screenId && control.kind === kinds.picture) {
          kinds.picture.shown(control);
        }
      });
      align();
      var last = record.lastFocus;
      var focus = last && last.tagName !== 'INPUT' && focusables(record.el).indexOf(last) >= 0
                      ? last : record.el;
      // Before the first screen is laid out, it takes the focus once it is (measure).
      if (view.size) focus.focus({ preventScroll: true });
      else view.firstFocus = focus;
    },

    hidePanel: function (screenId) {
      panels[screenId].el.hidden = true;
    },

    removePanel: function (screenId) {
      var record = panels[screenId];
      if (!record) return;
      record.el.remove();
      delete panels[screenId];
      Object.keys(controls).forEach(function (id) {
        var control = controls[id];
        if (control.screenId !== screenId) return;
        if (control.kind === kinds.timer) kinds.timer.stop(control);
        delete controls[id];
      });
    },

    // A control of a kind of `kinds`, at its place in its screen's client area, in its font.
    control: function (kindName, id, screenId, name, geometry, font) {
      var record = { id: id, kind: kinds[kindName], name: name, screenId: screenId };
      controls[id] = record;
      record.kind.make(record);
      var el = record.el;
      if (!el) return;
      el.setAttribute('data-name', name);
      el.classList.add('control', kindName);
      place(el, geometry);
      el.style.font = fontOf(font);
      panels[screenId].client.appendChild(el);
    },

    setCaption: toControl('setCaption'),
    setEnabled: toControl('setEnabled'),
    setText: toControl('setText'),
    setColour: toControl('setColour'),
    setBar: toControl('setBar'),
    setValueText: toControl('setValueText'),
    setAccessibleName: toControl('setAccessibleName'),
    setDescription: toControl('setDescription'),
    setBacking: toControl('setBacking'),
    paint: toControl('paint'),
    timer: toControl('timer'),

    pixelRatio: function () {
      return view.ratio;
    },

    // The program has ended: every timer stops and the page says so.
    ended: function () {
      ended = true;
      Object.keys(controls).forEach(function (id) {
        if (controls[id].kind === kinds.timer) kinds.timer.stop(controls[id]);
      });
      Object.keys(panels).forEach(function (key) { panels[key].el.hidden = true; });
      dropEarlyTitle();
      document.title = pageTitle;
      showNotice(true);
    },

    start: function () {
      Module._movarel_start();
    },

    restart: function () {
      showNotice(false);
      ended = false;
      dispatch(function () { Module._movarel_restart(); });
    },

    // The program asks for them when it first shows a number (web/main.cpp).
    separators: separators,

    // For the lesson's tools (lesson.js): a call into the module as the page's own go, the
    // heap's text, Tab's way round a list and the shift onto a device pixel; afterEach, when
    // set, runs after each call the program has handled, with dispatch's `what`.
    call: dispatch,
    inHeap: inHeap,
    nextStop: nextStop,
    toDevicePixel: toDevicePixel,
    afterEach: null
  };

  // The program starts once the runtime and the faces are ready, so that the first screen shows
  // its captions in the bundled faces at once.
  var runtimeReady = false, fontsReady = false;
  // The marks time the start for bench/web_first_paint.py.
  function maybeStart() {
    if (!runtimeReady || !fontsReady) return;
    performance.mark('movarel start');
    dispatch(page.start);
    performance.mark('movarel started');
  }
  Module.onAbort = fail;
  // The one-file page carries the module as base64 in a data block before this script
  // (web/make_site.py). It is read and compiled in a task of its own, after the one that reads
  // the page: the title screen the page came with needs none of it, and the browser may paint
  // that first.
  var moduleData = byId('movarel-module');
  if (moduleData) {
    Module.instantiateWasm = function (imports, receive) {
      setTimeout(function () {
        var text = moduleData.textContent;
        moduleData.remove();
        Promise.resolve().then(function () {
          return WebAssembly.instantiate(fromBase64(text), imports);
        }).then(function (result) {
          receive(result.instance, result.module);
        }, function (error) {
          abort(error);
        });
      }, 0);
      return {};
    };
  }
  Module.onRuntimeInitialized = function () {
    performance.mark('movarel runtime');
    runtimeReady = true;
    maybeStart();
  };
  var faces = document.fonts && document.fonts.load
                  ? Promise.all([document.fonts.load('16px "DejaVu Sans"'),
                                 document.fonts.load('bold 16px "DejaVu Sans"'),
                                 document.fonts.load('italic bold 16px "DejaVu Sans"')])
                  : Promise.resolve();
  faces.catch(function () {}).then(function () {
    fontsReady = true;
    maybeStart();
  });
  // Served over the network, the page keeps itself for offline use; from file:// it cannot.
  // A page that cannot register its worker (no sw.js, a wrong type) works on, only not offline.
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    window.addEventListener('load', function () {
      Promise.resolve().then(function () {
        return navigator.serviceWorker.register('sw.js');
      }).catch(function (error) {
        console.warn('Movarel no se guarda para usarlo sin red:', error);
      });
    });
  }

  return page;
})();
