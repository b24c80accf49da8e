// SPDX-License-Identifier: GPL-3.0-or-later
// The page side of the web binding. canvas/web/web_host.cpp builds each screen through
// Module.page and keeps its elements in step with the control models (each control's kind,
// kinds.js, answers the calls that apply to it); the user's actions go back through the exported
// movarel_* functions, every one through the bridge's dispatch (bridge.js). Nothing runs while
// the program is idle: no interval, no animation frame, and a timeout only while a run goes or a
// bar's arrow or track is held down.
//
// The page's events, for the lesson's tools (lesson.js) to subscribe to with `on`: `after` each
// call the program has handled (with dispatch's `what`), `record` when the shown simulation's run
// record has changed, `ended` when the program has ended or failed (bridge.js says when each is
// raised). A listener that calls into the module through `dispatch` is answered after the call or
// event it listens to, never within it.

import { dispatch, fail, on, raise, readWords, run, words } from './bridge.js';
import { byId, config, controls, fontOf, handOn, kinds, make, panels, place, px,
         view } from './kinds.js';

var pageTitle = document.title;

// Every call the program has handled ends here: focus leaves a control that its own handler
// disabled for the next enabled one in reading order.
on('after', function () {
  var from = handOn.from;
  handOn.from = null;
  if (!from || run.ended) return;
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
});

on('failed', function () { page.ended(); });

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
    if (first && first.isConnected && !run.ended) first.focus({ preventScroll: true });
    fitInto(width, height);
  });
});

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
      if (run.failed) location.reload();
      else page.restart();
    };
  }
  byId('finished').hidden = run.failed;
  byId('failed').hidden = !run.failed;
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
    config.barKeys = keys;
    config.maxLength = longest;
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
    make('span', 'unseen', close).textContent = ' ' + words.close;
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

  // The program has ended: every timer stops, the page says so and tells its listeners.
  ended: function () {
    run.ended = true;
    Object.keys(controls).forEach(function (id) {
      if (controls[id].kind === kinds.timer) kinds.timer.stop(controls[id]);
    });
    Object.keys(panels).forEach(function (key) { panels[key].el.hidden = true; });
    dropEarlyTitle();
    document.title = pageTitle;
    showNotice(true);
    raise('ended');
  },

  // The shown simulation's run record has changed (canvas/web/web_host.cpp).
  runChanged: function () {
    raise('record');
  },

  start: function () {
    Module._movarel_start();
  },

  restart: function () {
    showNotice(false);
    run.ended = false;
    dispatch(function () { Module._movarel_restart(); });
  },

  // The program asks for them when it first shows a number (web/main.cpp).
  separators: separators
};
Module.page = page;

// For the lesson's tools (lesson.js): the page's events, Tab's way round a list and the shift
// onto a device pixel, as the screens use them.
export { on, nextStop, toDevicePixel };

// The program starts once the runtime is ready and the faces it names are in, so that the first
// screen shows its captions in the bundled faces at once. The marks time the start for
// bench/web_first_paint.py.
function startWhenFacesAreIn() {
  dispatch(readWords);
  var family = ' "' + words.face + '"';
  var faces = document.fonts && document.fonts.load
                  ? Promise.all([document.fonts.load('16px' + family),
                                 document.fonts.load('bold 16px' + family),
                                 document.fonts.load('italic bold 16px' + family)])
                  : Promise.resolve();
  faces.catch(function () {}).then(function () {
    performance.mark('movarel start');
    dispatch(page.start);
    performance.mark('movarel started');
  });
}
Module.onAbort = fail;

// Milliseconds without a frame after which the program starts anyway.
var NO_FRAME_MS = 250;
// Resolves in the task after the frame that shows the title screen the page came with in its
// faces: until then nothing of the program runs (its module is neither read nor compiled nor
// instantiated), so that the browser lays out and paints that title with the main thread and
// the cores to itself. The faces are the page's own (its head's @font-face rules,
// web/make_site.py), which the line after that style has asked for (make_site.py's FACES). A
// hidden page paints no frame, and waits for none, nor does one hidden while it waits.
function afterTitlePainted() {
  var faces = [];
  if (document.fonts && document.fonts.forEach) {
    document.fonts.forEach(function (face) { faces.push(face.load()); });
  }
  return Promise.all(faces).catch(function () {}).then(function () {
    return new Promise(function (resolve) {
      var done = false;
      function next() {
        if (done) return;
        done = true;
        document.removeEventListener('visibilitychange', next);
        setTimeout(resolve, 0);
      }
      if (document.visibilityState === 'hidden' || !window.requestAnimationFrame) {
        next();
        return;
      }
      document.addEventListener('visibilitychange', next);
      requestAnimationFrame(next);
      // A page shown where the browser paints no frames for it (a frame scrolled out of its
      // parent's view) starts all the same.
      setTimeout(next, NO_FRAME_MS);
    });
  });
}
var titlePainted = afterTitlePainted();
// The one-file page carries the module as base64 in a data block before this script
// (web/make_site.py), read and compiled once the title is painted.
var moduleData = byId('movarel-module');
// The served page's module has been on its way since the guard read the page (web/guard.js);
// it is compiled once the title is painted, as it arrives if it has not yet.
var moduleDownload = window.movarelModule;
if (moduleData) {
  Module.instantiateWasm = function (imports, receive) {
    titlePainted.then(function () {
      var text = moduleData.textContent;
      moduleData.remove();
      return WebAssembly.instantiate(fromBase64(text), imports);
    }).then(function (result) {
      receive(result.instance, result.module);
    }, function (error) {
      abort(error);
    });
    return {};
  };
} else if (moduleDownload) {
  Module.instantiateWasm = function (imports, receive) {
    titlePainted.then(function () {
      return moduleDownload;
    }).then(function (response) {
      if (!response.ok) {
        throw new Error('movarel.wasm: ' + response.status + ' ' + response.statusText);
      }
      // Compiled as it arrives; a server that sends it with another type than application/wasm
      // lets it be compiled only from its bytes, which are kept aside rather than asked again.
      var bytes = response.clone();
      return WebAssembly.instantiateStreaming(response, imports).catch(function (why) {
        console.warn('movarel.wasm no se compila al llegar:', why);
        return bytes.arrayBuffer().then(function (data) {
          return WebAssembly.instantiate(data, imports);
        });
      });
    }).then(function (result) {
      receive(result.instance, result.module);
    }, function (error) {
      abort(error);
    });
    return {};
  };
}
Module.onRuntimeInitialized = function () {
  performance.mark('movarel runtime');
  startWhenFacesAreIn();
};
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

