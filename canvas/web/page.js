// SPDX-License-Identifier: GPL-3.0-or-later
// The page side of the web binding. canvas/web/web_host.cpp builds each screen through
// Module.page and keeps its elements in step with the control models; the user's actions go back
// through the exported movarel_* functions. Sizes arrive in CSS pixels, already converted from
// twips. Nothing here runs while the program is idle: no interval, no animation frame, and a
// timeout only while a run goes or a scroll-bar arrow is held down.

Module.page = (function () {
  'use strict';

  var SET_VALUE = 0, STEP_SMALL = 1, STEP_LARGE = 2;
  // Auto-repeat of a held arrow or track, as the desktop's scroll bar: the first repeat after
  // 500 ms, then every 50 ms.
  var REPEAT_DELAY_MS = 500, REPEAT_EVERY_MS = 50;
  // Width of each arrow button of a scroll bar and the thumb's smallest length, CSS pixels.
  var ARROW_PX = 13, MIN_THUMB_PX = 26;
  // A wheel notch: 120 in the legacy wheelDelta units, 100 CSS pixels or 3 lines otherwise.
  var NOTCH_LEGACY = 120, NOTCH_PX = 100, NOTCH_LINES = 3;

  var root = null;
  var panels = {};      // screen id -> { el, client, lastFocus }
  var controls = {};    // control id -> element record
  var timers = {};      // control id -> timer state
  var ended = false;
  // The module trapped or could not start: nothing of it runs again in this page.
  var failed = false;
  var pendingFocusFrom = null;

  function rootElement() {
    if (!root) root = document.getElementById('movarel');
    return root;
  }

  function fontOf(sizePx, bold, italic) {
    return (italic ? 'italic ' : '') + (bold ? 'bold ' : '') + sizePx + 'px "DejaVu Sans"';
  }

  function place(el, left, top, width, height) {
    el.style.left = left + 'px';
    el.style.top = top + 'px';
    el.style.width = width + 'px';
    el.style.height = height + 'px';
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
        candidate.focus();
        return;
      }
    }
    section.focus({ preventScroll: true });
  }

  function dispatch(call) {
    if (ended) return;
    try {
      call();
    } catch (error) {
      fail(error);
      return;
    }
    afterDispatch();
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

  // Tab and Shift+Tab go round the screen's controls in reading order and never leave it.
  function onPanelKey(event) {
    if (event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey) return;
    var section = event.currentTarget;
    var list = focusables(section);
    event.preventDefault();
    if (!list.length) return;
    var at = list.indexOf(document.activeElement);
    var next;
    if (event.shiftKey) next = at <= 0 ? list[list.length - 1] : list[at - 1];
    else next = at < 0 || at === list.length - 1 ? list[0] : list[at + 1];
    next.focus();
  }

  function noContextMenu(event) {
    event.preventDefault();
  }

  function addControl(id, screenId, kind, el, name, geometry, font) {
    var panel = panels[screenId];
    // Bars and text boxes have no context menu, as on the desktop.
    if (kind === 'scrollbar' || kind === 'textbox') {
      el.addEventListener('contextmenu', noContextMenu);
    }
    el.setAttribute('data-name', name);
    el.classList.add('control', kind);
    place(el, geometry[0], geometry[1], geometry[2], geometry[3]);
    if (font) el.style.font = fontOf(font[0], font[1], font[2]);
    panel.client.appendChild(el);
    var record = { kind: kind, el: el, name: name, screenId: screenId,
                   width: geometry[2], height: geometry[3] };
    controls[id] = record;
    return record;
  }

  // Scroll bars: our own element, since the browser's own bars cannot be styled or stepped alike.
  function layOutBar(record) {
    var track = record.width - 2 * ARROW_PX;
    var span = record.max - record.min;
    var thumb = Math.max(MIN_THUMB_PX,
                         Math.round(track * record.large / (span + record.large)));
    thumb = Math.min(thumb, track);
    record.trackPx = track;
    record.thumbPx = thumb;
    var pos = record.dragPos !== null ? record.dragPos
                                      : (span > 0 ? (record.value - record.min) / span : 0) *
                                            (track - thumb);
    record.thumb.style.width = thumb + 'px';
    record.thumb.style.left = Math.round(pos) + 'px';
    record.thumbPos = pos;
  }

  function valueAt(record, pos) {
    var room = record.trackPx - record.thumbPx;
    if (room <= 0) return record.min;
    return record.min + Math.round(pos / room * (record.max - record.min));
  }

  function scroll(record, action, amount) {
    dispatch(function () { Module._movarel_scroll(record.id, action, amount); });
  }

  function stopRepeat(record) {
    if (record.repeat !== null) {
      clearTimeout(record.repeat);
      record.repeat = null;
    }
  }

  function startRepeat(record, step) {
    stopRepeat(record);
    var again = function () {
      if (!step()) {
        record.repeat = null;
        return;
      }
      record.repeat = setTimeout(again, REPEAT_EVERY_MS);
    };
    record.repeat = setTimeout(again, REPEAT_DELAY_MS);
  }

  function barAccepts(record) {
    return !ended && record.enabled;
  }

  function buildBar(record) {
    var el = record.el;
    el.setAttribute('role', 'scrollbar');
    el.setAttribute('aria-orientation', 'horizontal');
    el.setAttribute('data-focusable', '');
    el.tabIndex = 0;
    var left = document.createElement('div');
    left.className = 'arrow left';
    var track = document.createElement('div');
    track.className = 'track';
    var thumb = document.createElement('div');
    thumb.className = 'thumb';
    var right = document.createElement('div');
    right.className = 'arrow right';
    track.appendChild(thumb);
    el.appendChild(left);
    el.appendChild(track);
    el.appendChild(right);
    record.thumb = thumb;
    record.track = track;
    record.repeat = null;
    record.dragPos = null;
    record.enabled = true;

    var arrow = function (direction) {
      return function (event) {
        if (event.button !== 0) return;
        event.preventDefault();
        if (!barAccepts(record)) return;
        el.focus();
        event.target.setPointerCapture(event.pointerId);
        scroll(record, STEP_SMALL, direction);
        startRepeat(record, function () {
          if (!barAccepts(record)) return false;
          scroll(record, STEP_SMALL, direction);
          return true;
        });
      };
    };
    left.addEventListener('pointerdown', arrow(-1));
    right.addEventListener('pointerdown', arrow(+1));
    [left, right, track].forEach(function (part) {
      part.addEventListener('pointerup', function () { stopRepeat(record); });
      part.addEventListener('pointercancel', function () { stopRepeat(record); });
      part.addEventListener('lostpointercapture', function () { stopRepeat(record); });
    });

    // A press on the track pages towards the pointer until the thumb reaches it.
    track.addEventListener('pointerdown', function (event) {
      if (event.button !== 0 || event.target === thumb) return;
      event.preventDefault();
      if (!barAccepts(record)) return;
      el.focus();
      track.setPointerCapture(event.pointerId);
      var x = event.clientX - track.getBoundingClientRect().left;
      var direction = x < record.thumbPos ? -1 : +1;
      var short = function () {
        return direction < 0 ? x < record.thumbPos : x >= record.thumbPos + record.thumbPx;
      };
      scroll(record, STEP_LARGE, direction);
      startRepeat(record, function () {
        if (!barAccepts(record) || !short()) return false;
        scroll(record, STEP_LARGE, direction);
        return true;
      });
    });

    // Dragging moves only the thumb; the value changes once, when the thumb is let go.
    var dragStartX = 0, dragStartPos = 0;
    thumb.addEventListener('pointerdown', function (event) {
      if (event.button !== 0) return;
      event.preventDefault();
      if (!barAccepts(record)) return;
      el.focus();
      thumb.setPointerCapture(event.pointerId);
      dragStartX = event.clientX;
      dragStartPos = record.thumbPos;
      record.dragPos = dragStartPos;
    });
    thumb.addEventListener('pointermove', function (event) {
      if (record.dragPos === null) return;
      var room = record.trackPx - record.thumbPx;
      record.dragPos = Math.max(0, Math.min(room, dragStartPos + event.clientX - dragStartX));
      layOutBar(record);
    });
    var release = function (commit) {
      return function () {
        if (record.dragPos === null) return;
        var value = valueAt(record, record.dragPos);
        record.dragPos = null;
        if (commit && barAccepts(record)) scroll(record, SET_VALUE, value);
        layOutBar(record);
      };
    };
    thumb.addEventListener('pointerup', release(true));
    thumb.addEventListener('pointercancel', release(false));

    el.addEventListener('keydown', function (event) {
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      var action = null, amount = 0;
      switch (event.key) {
        case 'ArrowRight': action = STEP_SMALL; amount = +1; break;
        case 'ArrowLeft': action = STEP_SMALL; amount = -1; break;
        case 'PageDown': action = STEP_LARGE; amount = +1; break;
        case 'PageUp': action = STEP_LARGE; amount = -1; break;
        case 'Home': action = SET_VALUE; amount = record.min; break;
        case 'End': action = SET_VALUE; amount = record.max; break;
        // Space does nothing on a bar; it must not scroll the page either.
        case ' ': event.preventDefault(); return;
        default: return;
      }
      event.preventDefault();
      if (barAccepts(record)) scroll(record, action, amount);
    });

    // One notch is one small step; turning the wheel down moves the thumb right.
    record.wheel = 0;
    el.addEventListener('wheel', function (event) {
      event.preventDefault();
      if (!barAccepts(record)) return;
      var notches;
      if (typeof event.wheelDeltaY === 'number' && (event.wheelDeltaY || event.wheelDeltaX)) {
        notches = -(event.wheelDeltaY || event.wheelDeltaX) / NOTCH_LEGACY;
      } else {
        var delta = event.deltaY || event.deltaX;
        notches = event.deltaMode === 1 ? delta / NOTCH_LINES
                : event.deltaMode === 2 ? delta : delta / NOTCH_PX;
      }
      record.wheel += notches;
      while (record.wheel >= 1) { record.wheel -= 1; scroll(record, STEP_SMALL, +1); }
      while (record.wheel <= -1) { record.wheel += 1; scroll(record, STEP_SMALL, -1); }
    }, { passive: false });
  }

  // Ticks keep a 100 ms spacing measured from the start of the run, so late ticks do not add up.
  // A tick later than a whole interval (a hidden tab, which the browser throttles) fires once and
  // the schedule starts afresh from it: no burst of catch-up ticks.
  function schedule(state) {
    state.count += 1;
    var due = state.origin + state.count * state.interval;
    state.handle = setTimeout(function () { fire(state, due); },
                              Math.max(0, due - performance.now()));
  }

  function fire(state, due) {
    state.handle = null;
    var now = performance.now();
    if (now - due >= state.interval) {
      state.origin = now;
      state.count = 0;
    }
    var generation = state.generation;
    dispatch(function () { Module._movarel_tick(state.id); });
    if (timers[state.id] === state && state.active && state.generation === generation &&
        state.handle === null) {
      schedule(state);
    }
  }

  function stopTimer(state) {
    if (state.handle !== null) clearTimeout(state.handle);
    state.handle = null;
    state.active = false;
    state.generation += 1;
  }

  // After a failure the notice says so, and starting again loads the page afresh.
  function showNotice(show) {
    var notice = document.getElementById('ended');
    var again = document.getElementById('restart');
    if (!again.onclick) {
      again.onclick = function () {
        if (failed) location.reload();
        else page.restart();
      };
    }
    document.getElementById('finished').hidden = failed;
    document.getElementById('failed').hidden = !failed;
    notice.hidden = !show;
    if (show) again.focus();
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
    panel: function (screenId, name, caption) {
      var section = document.createElement('section');
      section.id = name;
      section.className = 'screen';
      section.setAttribute('aria-label', caption);
      section.hidden = true;
      section.tabIndex = -1;
      var bar = document.createElement('div');
      bar.className = 'titlebar';
      var title = document.createElement('span');
      title.className = 'caption';
      title.textContent = caption;
      var close = document.createElement('button');
      close.type = 'button';
      close.className = 'close';
      close.tabIndex = -1;
      close.setAttribute('aria-label', 'Cerrar');
      close.title = 'Cerrar';
      close.textContent = '\u00d7';
      close.addEventListener('click', function () {
        dispatch(function () { Module._movarel_close(screenId); });
      });
      bar.appendChild(title);
      bar.appendChild(close);
      var client = document.createElement('div');
      client.className = 'client';
      section.appendChild(bar);
      section.appendChild(client);
      section.addEventListener('keydown', onPanelKey);
      var record = { el: section, client: client, lastFocus: null };
      section.addEventListener('focusin', function (event) {
        if (client.contains(event.target)) record.lastFocus = event.target;
      });
      panels[screenId] = record;
      rootElement().appendChild(section);
    },

    // Shows one screen and hides every other. The screen takes the focus itself unless a button
    // or bar of it had the focus when it was left; a text box never holds it at opening.
    showPanel: function (screenId) {
      Object.keys(panels).forEach(function (key) {
        panels[key].el.hidden = String(key) !== String(screenId);
      });
      var record = panels[screenId];
      var last = record.lastFocus;
      if (last && last.tagName !== 'INPUT' && focusables(record.el).indexOf(last) >= 0) {
        last.focus({ preventScroll: true });
      } else {
        record.el.focus({ preventScroll: true });
      }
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
        if (controls[id].screenId === screenId) delete controls[id];
      });
    },

    button: function (id, screenId, name, geometry, font) {
      var el = document.createElement('button');
      el.type = 'button';
      el.setAttribute('data-focusable', '');
      var text = document.createElement('span');
      text.className = 'text';
      el.appendChild(text);
      var record = addControl(id, screenId, 'button', el, name, geometry, font);
      record.text = text;
      el.addEventListener('click', function () {
        dispatch(function () { Module._movarel_click(id); });
      });
      // Enter does not press a button that is not the window's default one; Space does.
      el.addEventListener('keydown', function (event) {
        if (event.key === 'Enter') event.preventDefault();
      });
    },

    scrollBar: function (id, screenId, name, geometry) {
      var record = addControl(id, screenId, 'scrollbar', document.createElement('div'), name,
                              geometry, null);
      record.id = id;
      record.min = 0;
      record.max = 0;
      record.large = 1;
      record.value = 0;
      buildBar(record);
    },

    textBox: function (id, screenId, name, geometry, font, maxLength) {
      var el = document.createElement('input');
      el.type = 'text';
      el.spellcheck = false;
      el.autocomplete = 'off';
      el.maxLength = maxLength;
      el.setAttribute('data-focusable', '');
      addControl(id, screenId, 'textbox', el, name, geometry, font);
      el.addEventListener('input', function () {
        // A script's edit can pass the length the browser keeps to: it is cut as typing is.
        if (el.value.length > maxLength) el.value = el.value.slice(0, maxLength);
        var value = el.value;
        dispatch(function () {
          inHeap(value, function (at, bytes) { Module._movarel_edit(id, at, bytes); });
        });
      });
    },

    label: function (id, screenId, name, geometry, font, colour) {
      var el = document.createElement('div');
      var text = document.createElement('span');
      text.className = 'text';
      el.appendChild(text);
      var record = addControl(id, screenId, 'label', el, name, geometry, font);
      record.text = text;
      if (colour) el.style.color = colour;
    },

    image: function (id, screenId, name, geometry) {
      var el = document.createElement('div');
      el.setAttribute('aria-hidden', 'true');
      var picture = document.getElementById('emblem');
      if (picture) el.appendChild(picture.content.cloneNode(true));
      addControl(id, screenId, 'image', el, name, geometry, null);
    },

    // The picture: a sunken border of two rings and a canvas whose backing store has the size of
    // the core's pixel buffer; its description is a polite live region.
    picture: function (id, screenId, name, geometry, interior, backing) {
      var el = document.createElement('div');
      var ring = document.createElement('div');
      ring.className = 'ring';
      var canvas = document.createElement('canvas');
      canvas.width = backing[0];
      canvas.height = backing[1];
      canvas.style.width = interior[0] + 'px';
      canvas.style.height = interior[1] + 'px';
      var description = document.createElement('div');
      description.className = 'description';
      description.id = panels[screenId].el.id + '-' + name + '-description';
      description.setAttribute('aria-live', 'polite');
      canvas.setAttribute('role', 'img');
      canvas.setAttribute('aria-labelledby', description.id);
      ring.appendChild(canvas);
      el.appendChild(ring);
      el.appendChild(description);
      var record = addControl(id, screenId, 'picture', el, name, geometry, null);
      record.canvas = canvas;
      record.context = canvas.getContext('2d', { alpha: false });
      record.description = description;
    },

    // A caption as the core fitted it (canvas/caption.h): a block element for each line, at the
    // core's size and line height, the lines' block at the core's place in the control. The
    // pieces keep the spaces between the lines, so the caption's text stays whole; nothing here
    // measures.
    setCaption: function (id, pieces, sizePx, lineHeightPx, block) {
      var record = controls[id];
      var shown = [pieces.join('\n'), sizePx, lineHeightPx, block.join(' ')].join('|');
      if (record.shown === shown) return;
      record.shown = shown;
      var text = record.text;
      text.style.fontSize = sizePx + 'px';
      text.style.lineHeight = lineHeightPx + 'px';
      text.style.left = block[0] + 'px';
      text.style.top = block[1] + 'px';
      text.style.width = block[2] + 'px';
      text.textContent = '';
      pieces.forEach(function (piece) {
        var line = document.createElement('span');
        line.className = 'line';
        line.textContent = piece;
        text.appendChild(line);
      });
    },

    setEnabled: function (id, enabled) {
      var record = controls[id];
      var el = record.el;
      if (record.kind === 'scrollbar') {
        if (!enabled && document.activeElement === el && record.enabled) pendingFocusFrom = el;
        record.enabled = enabled;
        el.setAttribute('aria-disabled', enabled ? 'false' : 'true');
        el.tabIndex = enabled ? 0 : -1;
        if (!enabled) stopRepeat(record);
        return;
      }
      if (!enabled && !el.disabled && document.activeElement === el) pendingFocusFrom = el;
      el.disabled = !enabled;
    },

    setText: function (id, text) {
      var el = controls[id].el;
      if (el.value === text) return;
      el.value = text;
      el.scrollLeft = 0;
      if (document.activeElement === el) el.setSelectionRange(0, 0);
    },

    setBar: function (id, min, max, large, value) {
      var record = controls[id];
      record.min = min;
      record.max = max;
      record.large = large;
      record.value = value;
      record.el.setAttribute('aria-valuemin', min);
      record.el.setAttribute('aria-valuemax', max);
      record.el.setAttribute('aria-valuenow', value);
      layOutBar(record);
    },

    setAccessibleName: function (id, name) {
      if (name) controls[id].el.setAttribute('aria-label', name);
    },

    setDescription: function (id, text) {
      var record = controls[id];
      if (record.description && record.description.textContent !== text) {
        record.description.textContent = text;
      }
    },

    // Copies a tightly packed RGBA rectangle of the core's pixel buffer onto the canvas.
    paint: function (id, pointer, x, y, width, height) {
      var record = controls[id];
      var pixels = new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4);
      record.context.putImageData(new ImageData(pixels, width, height), x, y);
    },

    timer: function (id, interval, ticking) {
      var state = timers[id];
      if (!state) {
        state = { id: id, handle: null, active: false, interval: 0, origin: 0, count: 0,
                  generation: 0 };
        timers[id] = state;
      }
      if (!ticking || ended) {
        stopTimer(state);
        return;
      }
      if (state.active && state.interval === interval) return;
      stopTimer(state);
      state.active = true;
      state.interval = interval;
      state.origin = performance.now();
      state.count = 0;
      schedule(state);
    },

    // The program has ended: every timer stops and the page says so.
    ended: function () {
      ended = true;
      Object.keys(timers).forEach(function (id) { stopTimer(timers[id]); });
      Object.keys(panels).forEach(function (key) { panels[key].el.hidden = true; });
      showNotice(true);
    },

    start: function () {
      var seps = separators(navigator.language);
      inHeap(seps.decimal, function (decimal) {
        inHeap(seps.group, function (group) { Module._movarel_start(decimal, group); });
      });
    },

    restart: function () {
      showNotice(false);
      timers = {};
      ended = false;
      dispatch(function () { Module._movarel_restart(); });
    },

    separators: separators
  };

  // The program starts once the runtime and the faces are ready, so that the first screen shows
  // its captions in the bundled faces at once.
  var runtimeReady = false, fontsReady = false;
  function maybeStart() {
    if (runtimeReady && fontsReady) dispatch(page.start);
  }
  Module.onAbort = fail;
  Module.onRuntimeInitialized = function () {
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
