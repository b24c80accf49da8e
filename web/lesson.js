// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson's tools on the page, beside the binding (page.js, whose events this subscribes to):
// the address names the shown set-up (#plano-inclinado?angulo=30&friccion=0.2) and opens one; the
// picture's menu copies the address, copies and saves the run's data, copies and saves the picture,
// shows the run's graph in a panel that follows the run, and shows, copies, saves and empties the
// screen's series of runs, which the page keeps in its storage between visits; the run's
// worksheet and the series' sheet print through the browser's own print dialog. Every entry,
// table, file name, graph, word and message comes from the program (lesson/web/lesson_requests.h,
// and the words it hands the page at its start, web/main.cpp); this only shows them. It runs
// after the program has handled a call (`after`), when the run's record has changed (`record`) and
// at the program's end (`ended`): its only timeouts are a long press's while a finger is down, the
// few seconds a confirmation stays and the quarter second by which the address may lag the bars.

import { bytesAt, dispatch, imageAt, inHeap, run, text, words } from './bridge.js';
import { make } from './kinds.js';
import { nextStop, on, toDevicePixel } from './page.js';


// A finger held this long on the picture opens its menu, as a touch screen's long press does,
// milliseconds; one that moves further than the slop, CSS pixels, is no long press.
var kLongPressMs = 500;
var kLongPressSlop = 10;

// What each of the picture menu's entries does, by the entry's name (canvas::PictureMenuEntry);
// the program gives the entries' order, texts, whether they wait for a run and where separators
// go (words.menu). What the page says of its own is in the program's words too (words.said); the
// program's lines say what an address left out.
var kActs = {
  CopyLink: copyLink,
  CopyData: copyData,
  SaveData: saveData,
  CopyPicture: copyPicture,
  SavePicture: savePicture,
  ShowGraph: showGraph,
  PrintSheet: printWorksheet,
  ShowSeries: showSeries,
  CopySeries: copySeries,
  SaveSeries: saveSeries,
  ClearSeries: clearSeries
};
// A confirmation stays this long, milliseconds; a line that says what was left out stays until
// it is closed or another replaces it.
var kConfirmationMs = 4000;

var frame = document.getElementById('frame');
var opened = false;      // the address the page was opened with has been opened
var shownAddress = null; // the set-up shown as an address's fragment, without its '#'

// The shown screen's section and picture canvas; the canvas is null on the title and the menu.
function shownScreen() {
  return document.querySelector('#movarel section.screen:not([hidden])');
}
function pictureOf(section) {
  return section ? section.querySelector('.picture canvas') : null;
}

// ---- What the page says: one line in the shown screen's title bar, in the room between its
// caption and its close box, where it covers nothing of the screen and is scaled with it; cut
// with an ellipsis where it is longer, the whole line its tooltip and, for screen readers, a
// polite live region that stays in the page, unseen. Its × is a button of the screen's Tab order
// (page.js goes round [data-focusable]); Escape closes it, and so does the next thing the user
// does (a press, a key but Tab and the modifiers, a wheel's turn).

var saidText = make('p', 'unseen', frame);
saidText.id = 'lesson-said';
saidText.setAttribute('role', 'status');
var said = make('div', 'said');
var saidBox = make('div', 'box', said);
var saidLine = make('span', 'line', saidBox);
saidLine.setAttribute('aria-hidden', 'true');
var saidClose = make('button', 'dismiss', saidBox);
saidClose.type = 'button';
saidClose.textContent = '\u00d7';
saidClose.setAttribute('data-focusable', '');
saidClose.setAttribute('aria-describedby', saidText.id);
var saidTimeout = null;

function titleBarOf(section) {
  return section ? section.querySelector(':scope > .titlebar') : null;
}

function say(line, confirmation) {
  if (saidTimeout !== null) clearTimeout(saidTimeout);
  saidTimeout = null;
  saidText.textContent = line;
  saidLine.textContent = line;
  saidLine.title = line;
  var bar = line ? titleBarOf(shownScreen()) : null;
  if (bar) {
    if (said.parentNode !== bar) bar.insertBefore(said, bar.querySelector(':scope > .close'));
  } else if (said.isConnected) {
    // The focus on its × goes to the screen, as a closed menu gives it back.
    var section = said.closest('section');
    var focused = said.contains(document.activeElement);
    said.remove();
    if (focused && section && !section.hidden) section.focus({ preventScroll: true });
  }
  if (line && confirmation) saidTimeout = setTimeout(function () { say(''); }, kConfirmationMs);
}
saidClose.addEventListener('click', function () { say(''); });

var kNoChange = ['Tab', 'Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock'];
function closeSaid(event) {
  if (!said.isConnected) return;
  if (event.type === 'keydown') {
    if (kNoChange.indexOf(event.key) >= 0) return;
    // Its × takes Enter and Space as a click.
    if (event.target === saidClose && (event.key === 'Enter' || event.key === ' ')) return;
  } else if (said.contains(event.target)) {
    return;
  }
  say('');
}
document.addEventListener('keydown', closeSaid, true);
document.addEventListener('pointerdown', closeSaid, true);
document.addEventListener('wheel', closeSaid, { capture: true, passive: true });

// ---- The address.

// The address of a set-up, this page's own with the set-up's fragment ('' for none).
function addressOf(fragment) {
  return location.href.split('#')[0] + (fragment ? '#' + fragment : '');
}

// Browsers refuse history.replaceState past a rate (WebKit throws past 100 calls in 10 s,
// Chromium drops calls past about 200 silently), and a refused write would leave the address
// naming an older set-up. So the address is written at once when it has not been written for a
// while, at most once in kAddressSpacingMs otherwise (then the set-up of the moment), and at
// once before the page is hidden or left. A refused write is tried again a spacing later.
var kAddressSpacingMs = 250;
var addressWritten = -Infinity;  // performance.now() of the last write
var addressTimer = null;

// Notes the set-up shown, and writes its address now or soon.
function followSetup() {
  shownAddress = text(Module._movarel_setup_address());
  if (addressTimer !== null) return;
  var wait = addressWritten + kAddressSpacingMs - performance.now();
  if (wait <= 0) writeAddress();
  else addressTimer = setTimeout(writeAddress, wait);
}

function writeAddress() {
  if (addressTimer !== null) clearTimeout(addressTimer);
  addressTimer = null;
  if (shownAddress === null) return;
  var whole = location.href.split('#');
  if (shownAddress ? whole[1] === shownAddress : whole.length === 1) return;
  addressWritten = performance.now();
  var url = addressOf(shownAddress);
  try {
    // Only the address changes: no history entry, no navigation.
    history.replaceState(history.state, '', url);
  } catch (error) {
    if (error.name !== 'SecurityError') throw error;
  }
  if (location.href !== url) addressTimer = setTimeout(writeAddress, kAddressSpacingMs);
}

window.addEventListener('pagehide', writeAddress);
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') writeAddress();
});

// Opens the set-up of an address's fragment as if the student had moved the bars there, and
// says what was left out, after the line that came `before` it (what the stored series lost).
function openAddress(fragment, before) {
  var line = inHeap(fragment, function (at, bytes) {
    return text(Module._movarel_open_setup(at, bytes));
  });
  say(before ? before + (line ? ' ' + line : '') : line, false);
}

window.addEventListener('hashchange', function () {
  var fragment = location.hash.replace(/^#/, '');
  if (!opened || fragment === shownAddress) return;
  dispatch(function () { openAddress(fragment); });
});

// ---- Copying and saving.

// Copies through the selection where the clipboard's own interface is missing or refused, as
// an older page would; false when that is refused too.
function copyBySelection(value) {
  var area = make('textarea', 'unseen', frame);
  var focused = document.activeElement;
  area.value = value;
  area.select();
  var done = false;
  try {
    done = document.execCommand('copy');
  } catch (error) {
    done = false;
  }
  area.remove();
  if (focused) focused.focus({ preventScroll: true });
  return done;
}

// Use «Guardar datos…» (the entry named `entry`) instead.
function useInstead(entry) {
  var instead = items.filter(function (item) { return item.entry.entry === entry; })[0];
  return words.said.useInstead.replace('%1', instead.textContent);
}

function copyText(value, confirmation, refused) {
  var fallback = function () {
    if (copyBySelection(value)) say(confirmation, true);
    else say(words.said.noClipboard + refused, false);
  };
  if (!navigator.clipboard || !navigator.clipboard.writeText) {
    fallback();
    return;
  }
  navigator.clipboard.writeText(value).then(function () { say(confirmation, true); }, fallback);
}

// The last file offered for download, released when the next is made.
var offered = null;
function download(blob, name) {
  if (offered) URL.revokeObjectURL(offered);
  offered = URL.createObjectURL(blob);
  var link = make('a', 'unseen', frame);
  link.href = offered;
  link.download = name;
  link.click();
  link.remove();
}

// The set-up shown, whether or not the address bar has caught up with it.
function copyLink() {
  copyText(addressOf(text(Module._movarel_setup_address())), words.said.linkCopied,
           words.said.linkInstead);
}

function copyData() {
  copyText(text(Module._movarel_run_data(0)), words.said.dataCopied, useInstead('SaveData'));
}

// The CSV file's bytes as the program wrote them: UTF-8 after its byte-order mark.
function saveData() {
  var bytes = bytesAt(Module._movarel_run_data(1));
  download(new Blob([bytes], { type: 'text/csv' }), text(Module._movarel_file_name(0)));
}

// The picture's canvas holds its backing store, the device pixels shown: its PNG is exactly
// those.
function pictureBlob(canvas) {
  return new Promise(function (resolve, reject) {
    canvas.toBlob(function (blob) {
      if (blob) resolve(blob);
      else reject(new Error('the picture gave no PNG'));
    }, 'image/png');
  });
}

function copyPicture() {
  var canvas = pictureOf(shownScreen());
  var refused = words.said.noPictureClipboard + useInstead('SavePicture');
  if (typeof ClipboardItem === 'undefined' || !navigator.clipboard ||
      !navigator.clipboard.write) {
    say(refused, false);
    return;
  }
  // The item is made while the click is still being handled, its PNG to come: engines that
  // allow the clipboard only then take it so.
  var item;
  try {
    item = new ClipboardItem({ 'image/png': pictureBlob(canvas) });
  } catch (error) {
    say(refused, false);
    return;
  }
  navigator.clipboard.write([item]).then(function () { say(words.said.pictureCopied, true); },
                                         function () { say(refused, false); });
}

function savePicture() {
  var canvas = pictureOf(shownScreen());
  var name = text(Module._movarel_file_name(1));
  pictureBlob(canvas).then(function (blob) { download(blob, name); });
}

// ---- The picture's menu: a real menu for the keyboard and screen readers, its entries and
// their order the program's.

var menu = make('div', 'lesson-menu', frame);
menu.setAttribute('role', 'menu');
menu.hidden = true;
var items = [];
// Where the focus goes back to once the menu or the graph closes.
var opener = null;
// The pointer whose long press opened the menu; its release is no click on an entry.
var heldPointer = null;

// What says that the picture has this menu: its canvas's tooltip and, for screen readers, its
// description (its name is the picture's own description, which changes with it; this stays
// and is not heard again at each change).
var menuHint = make('p', null, frame);
menuHint.id = 'lesson-menu-hint';
menuHint.hidden = true;

function hintMenu(section) {
  var canvas = pictureOf(section);
  if (!canvas || canvas.title) return;
  menuHint.textContent = words.menuHint;
  canvas.title = words.menuHint;
  canvas.setAttribute('aria-describedby', menuHint.id);
}

function buildMenu() {
  if (items.length) return;
  // A separator goes between two groups of entries, whichever entries of the group are shown.
  var separated = false;
  words.menu.forEach(function (entry) {
    // An entry the page cannot act on is left out.
    if (kActs[entry.entry]) {
      if (separated) make('div', 'separator', menu).setAttribute('role', 'separator');
      separated = false;
      var item = make('button', null, menu);
      item.type = 'button';
      item.setAttribute('role', 'menuitem');
      item.tabIndex = -1;
      item.textContent = entry.text;
      item.entry = entry;
      item.act = kActs[entry.entry];
      items.push(item);
    }
    if (entry.separatorAfter && items.length) separated = true;
  });
}

function menuOpen() {
  return !menu.hidden;
}

// Where the focus was, or the screen itself if it was on nothing of the screen's.
function focusToReturn(section) {
  var active = document.activeElement;
  return active && active !== document.body && section.contains(active) ? active : section;
}

function giveBack() {
  var to = opener;
  opener = null;
  if (to && to.isConnected && !to.closest('[hidden]')) to.focus({ preventScroll: true });
}

// Opens the menu at a point of the viewport (CSS pixels), or at the picture's middle.
function openMenu(section, x, y) {
  var canvas = pictureOf(section);
  if (!canvas || run.ended) return;
  var has = dispatch(function () {
    return { run: text(Module._movarel_run_data(0)) !== '',
             series: text(Module._movarel_series_data(0)) !== '' };
  });
  if (has === undefined) return;
  buildMenu();
  if (!menuOpen()) opener = focusToReturn(section);
  items.forEach(function (item) {
    var waits = (item.entry.needsRun && !has.run) || (item.entry.needsSeries && !has.series);
    item.setAttribute('aria-disabled', waits ? 'true' : 'false');
  });
  if (x === undefined) {
    var box = canvas.getBoundingClientRect();
    x = box.left + box.width / 2;
    y = box.top + box.height / 2;
  }
  menu.hidden = false;
  // Within the viewport: leftwards or upwards from the point where it would pass an edge.
  var width = menu.offsetWidth, height = menu.offsetHeight;
  var room = document.documentElement;
  if (x + width > room.clientWidth) x = Math.max(0, x - width);
  if (y + height > room.clientHeight) y = Math.max(0, y - height);
  menu.style.left = x + 'px';
  menu.style.top = y + 'px';
  items[0].focus({ preventScroll: true });
}

function closeMenu(returnFocus) {
  if (!menuOpen()) return;
  menu.hidden = true;
  heldPointer = null;
  if (returnFocus) giveBack();
}

function choose(item) {
  if (item.getAttribute('aria-disabled') === 'true') return;
  // A panel takes the focus, and gives it back when it closes.
  closeMenu(item.act !== showGraph && item.act !== showSeries);
  dispatch(item.act);
}

menu.addEventListener('click', function (event) {
  var item = event.target.closest('[role="menuitem"]');
  if (item && heldPointer === null) choose(item);
});
// A press on the menu keeps the focus on its entry.
menu.addEventListener('mousedown', function (event) { event.preventDefault(); });
menu.addEventListener('keydown', function (event) {
  var at = items.indexOf(document.activeElement);
  var to = null;
  switch (event.key) {
    case 'ArrowDown': to = (at + 1) % items.length; break;
    case 'ArrowUp': to = (at - 1 + items.length) % items.length; break;
    case 'Home': to = 0; break;
    case 'End': to = items.length - 1; break;
    case 'Escape':
    case 'Tab':
      event.preventDefault();
      event.stopPropagation();
      closeMenu(true);
      return;
    default: return;
  }
  event.preventDefault();
  items[to].focus({ preventScroll: true });
});
// A press anywhere else closes the menu, as a desktop menu closes.
document.addEventListener('pointerdown', function (event) {
  if (menuOpen() && !menu.contains(event.target)) closeMenu(true);
}, true);
window.addEventListener('blur', function () { closeMenu(false); });
window.addEventListener('resize', function () { closeMenu(true); });

function simulationOf(target) {
  var section = target && target.closest ? target.closest('#movarel section.screen') : null;
  return section && !section.hidden && pictureOf(section) ? section : null;
}

// A right click on the picture opens the menu where it was made; the menu key and Shift+F10
// open it from anywhere in the screen, and the context menu event that follows them, or that
// comes while the menu is open, is the menu's.
document.addEventListener('contextmenu', function (event) {
  if (menuOpen()) {
    event.preventDefault();
    return;
  }
  var section = simulationOf(event.target);
  if (!section || event.target !== pictureOf(section)) return;
  event.preventDefault();
  openMenu(section, event.clientX, event.clientY);
});
document.addEventListener('keydown', function (event) {
  var menuKey = event.key === 'ContextMenu' && !event.shiftKey;
  var shiftF10 = event.key === 'F10' && event.shiftKey;
  if ((!menuKey && !shiftF10) || event.altKey || event.ctrlKey || event.metaKey) return;
  var section = simulationOf(document.activeElement);
  if (!section) return;
  event.preventDefault();
  openMenu(section);
});

// A long press of one finger on the picture.
var press = null;
function endPress() {
  if (press) clearTimeout(press.timeout);
  press = null;
}
document.addEventListener('pointerdown', function (event) {
  endPress();
  if (event.pointerType !== 'touch' || !event.isPrimary) return;
  var section = simulationOf(event.target);
  if (!section || event.target !== pictureOf(section)) return;
  var pointer = event.pointerId, x = event.clientX, y = event.clientY;
  press = {
    pointer: pointer, x: x, y: y,
    timeout: setTimeout(function () {
      press = null;
      openMenu(section, x, y);
      heldPointer = pointer;
    }, kLongPressMs)
  };
});
document.addEventListener('pointermove', function (event) {
  if (press && event.pointerId === press.pointer &&
      Math.hypot(event.clientX - press.x, event.clientY - press.y) > kLongPressSlop) {
    endPress();
  }
});
var released = function (event) {
  if (press && event.pointerId === press.pointer) endPress();
  // The click that the release of a long press makes is not a choice.
  if (event.pointerId === heldPointer) setTimeout(function () { heldPointer = null; }, 0);
};
document.addEventListener('pointerup', released);
document.addEventListener('pointercancel', released);
// Nor are the mouse events and the click that a browser makes of the touch's end.
document.addEventListener('touchend', function (event) {
  if (heldPointer !== null) event.preventDefault();
}, { passive: false });

// ---- The lesson's panels: non-modal dialogs over the page, each with a title bar that moves
// it and a close button, Tab going round its own stops and Escape closing it, the focus given
// back to where the menu was opened from. What each shows is its own (the run's graph, the
// series).

var panels = [];

// A panel of a class, its title's id made from `id`; `stops` (set by its maker) are what Tab
// goes round, `canvas` the graph placed on a device pixel.
function makePanel(className, id) {
  var el = make('div', className, frame);
  el.setAttribute('role', 'dialog');
  el.tabIndex = -1;
  el.hidden = true;
  var bar = make('div', 'titlebar', el);
  var title = make('h2', 'caption', bar);
  title.id = id + '-title';
  el.setAttribute('aria-labelledby', title.id);
  var close = make('button', 'close', bar);
  close.type = 'button';
  make('span', null, close).textContent = '\u00d7';
  var panel = {
    el: el, bar: bar, title: title, close: close, closeWord: make('span', 'unseen', close),
    body: make('div', 'body', el), canvas: null, points: null, stops: [close]
  };
  close.addEventListener('click', function () { closePanel(panel, true); });
  el.addEventListener('keydown', function (event) {
    if (event.key === 'Escape') {
      event.preventDefault();
      closePanel(panel, true);
    } else if (event.key === 'Tab' && !event.altKey && !event.ctrlKey && !event.metaKey) {
      event.preventDefault();
      // A disabled choice or button is no stop (an empty series').
      var stops = panel.stops.filter(function (stop) { return !stop.disabled; });
      nextStop(stops, event.shiftKey).focus({ preventScroll: true });
    }
  });
  bar.addEventListener('pointerdown', function (event) {
    if (event.button !== 0 || event.target.closest('button')) return;
    event.preventDefault();
    bar.setPointerCapture(event.pointerId);
    var box = el.getBoundingClientRect();
    var grip = [event.clientX - box.left, event.clientY - box.top];
    var move = function (moved) {
      placePanel(panel, moved.clientX - grip[0], moved.clientY - grip[1]);
    };
    var stop = function () {
      bar.removeEventListener('pointermove', move);
      bar.removeEventListener('lostpointercapture', stop);
    };
    bar.addEventListener('pointermove', move);
    bar.addEventListener('lostpointercapture', stop);
  });
  panels.push(panel);
  return panel;
}

// Places a panel as near the point as it fits in the window, with its graph's top-left corner on
// a device pixel. Its width is the one it takes at the window's left edge, where the whole width
// is its room (its table goes below the graph where the two do not fit side by side), to the
// whole pixel above, and kept as it moves: nearer the right edge, a room a fraction of a pixel
// narrower would wrap it.
function placePanel(panel, left, top) {
  var el = panel.el, room = document.documentElement;
  el.style.width = '';
  el.style.left = '0px';
  el.style.top = '0px';
  var width = Math.ceil(el.getBoundingClientRect().width);
  // With the table below the graph, as wide as the wider of the two, its scroll bar and margin.
  var drawn = panel.canvas.getBoundingClientRect(), table = panel.points.getBoundingClientRect();
  if (table.top >= drawn.bottom) {
    width = Math.min(width, Math.ceil(Math.max(drawn.right, table.right) + drawn.left +
                                      panel.body.offsetWidth - panel.body.clientWidth));
  }
  el.style.width = width + 'px';
  left = Math.max(0, Math.min(left, room.clientWidth - width));
  top = Math.max(0, Math.min(top, room.clientHeight - el.getBoundingClientRect().height));
  el.style.left = left + 'px';
  el.style.top = top + 'px';
  var shift = toDevicePixel(panel.canvas.getBoundingClientRect());
  el.style.left = left + shift[0] + 'px';
  el.style.top = top + shift[1] + 'px';
}

// Shows a panel, at first in the window's lower right corner, where it leaves most of a
// screen's bars and buttons in sight, and gives it the focus.
function openPanel(panel) {
  if (panel.el.hidden) {
    panel.el.hidden = false;
    var room = document.documentElement;
    placePanel(panel, room.clientWidth, room.clientHeight);
  }
  panel.el.focus({ preventScroll: true });
}

function closePanel(panel, returnFocus) {
  if (panel.el.hidden) return;
  panel.el.hidden = true;
  if (returnFocus) giveBack();
}

function cells(line) {
  return line.split('\t');
}

// A table's heads in a row, each a column's.
function headsInto(row, heads) {
  row.textContent = '';
  heads.forEach(function (head) {
    var th = make('th', null, row);
    th.scope = 'col';
    th.textContent = head;
  });
}

// ---- The run's graph: a panel beside the screen with the program's pixels at the device
// pixel ratio, its title, what it shows in words and its points as a table.

var graphPanel = makePanel('lesson-graph', 'lesson-graph');
var graph = graphPanel.el;
var graphTitle = graphPanel.title;
var graphCanvas = graphPanel.canvas = make('canvas', null, graphPanel.body);
graphCanvas.setAttribute('role', 'img');
graphCanvas.setAttribute('aria-labelledby', graphTitle.id);
var graphPoints = make('div', 'points', graphPanel.body);
graphPoints.tabIndex = 0;
graphPoints.setAttribute('role', 'region');
graphPanel.stops.push(graphPoints);
graphPanel.points = graphPoints;
var graphTable = make('table', null, graphPoints);
var graphCaption = make('caption', 'unseen', graphTable);
var graphHead = make('tr', null, make('thead', null, graphTable));
var graphRows = make('tbody', null, graphTable);
var graphDescription = make('p', 'description', graph);
graphDescription.id = 'lesson-graph-description';
graph.setAttribute('aria-describedby', graphDescription.id);
graphCanvas.setAttribute('aria-describedby', graphDescription.id);
// The screen the panel shows the graph of, and what it drew last.
var graphShown = { section: null, version: null, ratio: 0, marks: [] };

// The program's graph as it stands; only what changed is redrawn.
function drawGraph() {
  var version = Module._movarel_run_version();
  var ratio = window.devicePixelRatio || 1;
  if (version === graphShown.version && ratio === graphShown.ratio) return;
  graphShown.version = version;
  graphShown.ratio = ratio;
  var at = Module._movarel_graph(ratio);
  if (!at) return;
  var width = Module._movarel_graph_width(), height = Module._movarel_graph_height();
  // Its height follows its width, which a window narrower than the graph takes down.
  var cssWidth = Module._movarel_graph_css_width(), cssHeight = Module._movarel_graph_css_height();
  graphCanvas.style.width = cssWidth + 'px';
  graphCanvas.style.aspectRatio = cssWidth + ' / ' + cssHeight;
  if (graphCanvas.width !== width) graphCanvas.width = width;
  if (graphCanvas.height !== height) graphCanvas.height = height;
  var context = graphCanvas.getContext('2d', { alpha: false });
  context.putImageData(imageAt(at, width, height), 0, 0);
  graphTitle.textContent = text(Module._movarel_graph_title());
  var pointsName = text(Module._movarel_graph_points_name());
  graphPoints.setAttribute('aria-label', pointsName);
  graphCaption.textContent = pointsName;
  graphDescription.textContent = text(Module._movarel_graph_description());
  var lines = text(Module._movarel_graph_points()).split('\n').filter(Boolean);
  if (!graphHead.children.length && lines.length) headsInto(graphHead, cells(lines[0]));
  // A mark only adds a row; a new run starts the table afresh.
  var marks = lines.slice(1);
  var kept = graphShown.marks.length;
  if (kept > marks.length || (kept && marks[kept - 1] !== graphShown.marks[kept - 1])) {
    graphRows.textContent = '';
  }
  graphShown.marks = marks;
  for (var row = graphRows.children.length; row < marks.length; row++) {
    var tr = make('tr', null, graphRows);
    cells(marks[row]).forEach(function (cell) { make('td', null, tr).textContent = cell; });
  }
}

function showGraph() {
  var section = shownScreen();
  if (!pictureOf(section)) return;
  if (graphShown.section !== section) {
    graphShown = { section: section, version: null, ratio: 0, marks: [] };
    graphHead.textContent = '';
    graphRows.textContent = '';
  }
  drawGraph();
  openPanel(graphPanel);
}

// A window made smaller keeps the panels within it.
window.addEventListener('resize', function () {
  panels.forEach(function (panel) {
    if (!panel.el.hidden) {
      placePanel(panel, parseFloat(panel.el.style.left), parseFloat(panel.el.style.top));
    }
  });
});

function closeGraph(returnFocus) {
  closePanel(graphPanel, returnFocus);
}

// ---- The worksheet and the series' sheet on paper: the program lays out one A4 page in mm and
// points (lesson/worksheet.h) and draws its images afresh at print resolution; the page puts
// each text, rule and image at the program's place in an element that only the print style
// shows (page.css, @media print), then opens the browser's print dialog, which prints it or
// saves it as a PDF. The element goes once the dialog has closed.

var printed = null;  // the sheet's element while it is printed, and the title it replaced

function mm(value) {
  return value + 'mm';
}

function placeMm(el, box) {
  el.style.left = mm(box[0]);
  el.style.top = mm(box[1]);
  el.style.width = mm(box[2]);
  el.style.height = mm(box[3]);
}

function endPrinting() {
  if (!printed) return;
  printed.el.remove();
  document.documentElement.classList.remove('printing-sheet');
  document.title = printed.title;
  printed = null;
}
window.addEventListener('afterprint', endPrinting);

// The sheet of the program's JSON, its images the program's sheet images in their order;
// `name` is the document's name while it prints, which a saved PDF takes.
function printSheet(json, name) {
  if (!json) return;
  endPrinting();
  var sheet = JSON.parse(json);
  var el = make('div', 'sheet', document.body);
  el.id = 'lesson-sheet';
  el.setAttribute('data-name', 'Sheet');
  el.style.width = mm(sheet.paper[2]);
  el.style.height = mm(sheet.paper[3]);
  el.style.color = sheet.ink;
  sheet.images.forEach(function (box, index) {
    var at = Module._movarel_sheet_image(index);
    if (!at) return;
    var width = Module._movarel_sheet_image_width(), height = Module._movarel_sheet_image_height();
    var canvas = make('canvas', null, el);
    canvas.width = width;
    canvas.height = height;
    canvas.getContext('2d', { alpha: false }).putImageData(imageAt(at, width, height), 0, 0);
    placeMm(canvas, box);
    // The frame's pen is centred on the image's edge.
    var frame = make('div', 'frame', el);
    var half = sheet.frameMm / 2;
    placeMm(frame, [box[0] - half, box[1] - half, box[2] + sheet.frameMm, box[3] + sheet.frameMm]);
    frame.style.border = mm(sheet.frameMm) + ' solid ' + sheet.ink;
  });
  sheet.rules.forEach(function (rule) {
    var line = make('div', 'rule', el);
    placeMm(line, [rule.left, rule.top - rule.mm / 2, rule.width, 0]);
    line.style.borderTop = mm(rule.mm) + ' solid ' + rule.colour;
  });
  sheet.texts.forEach(function (piece) {
    var box = make('div', 'text' + (piece.right ? ' right' : '') + (piece.wrap ? ' wrap' : ''), el);
    placeMm(box, piece.box);
    box.style.fontSize = piece.pt + 'pt';
    box.style.fontWeight = piece.bold ? 'bold' : 'normal';
    box.textContent = piece.text;
  });
  printed = { el: el, title: document.title };
  document.documentElement.classList.add('printing-sheet');
  if (name) document.title = name;
  window.print();
}

// A file's name without its extension.
function baseName(name) {
  var dot = name.lastIndexOf('.');
  return dot > 0 ? name.slice(0, dot) : name;
}

function printWorksheet() {
  printSheet(text(Module._movarel_worksheet()), baseName(text(Module._movarel_file_name(0))));
}

// ---- The screen's series of runs: a panel like the graph's with the series' note, the choice of
// an outcome up and a setting across, the program's graph of the pair at the device pixel ratio
// with what it shows in words, and the series as a table, a row for each run that ended by
// itself. The controls are named as the desktop's window names its widgets.

var seriesPanel = makePanel('lesson-graph lesson-series', 'lesson-series');
var seriesNote = make('p', 'note', seriesPanel.body);
var seriesChoices = make('div', 'choices', seriesPanel.body);

// A choice of a column: its label and its <select>, named as the desktop's combo box.
function seriesChoice(name) {
  // The label and its list stay together on a row.
  var pair = make('span', 'choice', seriesChoices);
  var label = make('label', null, pair);
  var select = make('select', null, pair);
  select.id = 'lesson-' + name;
  select.setAttribute('data-name', name);
  label.htmlFor = select.id;
  seriesPanel.stops.push(select);
  select.addEventListener('change', function () { dispatch(drawSeries); });
  return { label: label, select: select };
}
var seriesUp = seriesChoice('SeriesUp');
var seriesAcross = seriesChoice('SeriesAcross');
// "Imprimir serie…": the series' sheet of the pair the panel shows, while the series has a run.
var seriesPrint = make('button', 'print', seriesChoices);
seriesPrint.type = 'button';
seriesPrint.setAttribute('data-name', 'SeriesPrint');
seriesPanel.stops.push(seriesPrint);
seriesPrint.addEventListener('click', function () { dispatch(printSeries); });
var seriesCanvas = seriesPanel.canvas = make('canvas', null, seriesPanel.body);
seriesCanvas.setAttribute('data-name', 'SeriesPicture');
seriesCanvas.setAttribute('role', 'img');
seriesCanvas.setAttribute('aria-labelledby', seriesPanel.title.id);
var seriesDescription = make('p', 'description', seriesPanel.body);
seriesDescription.id = 'lesson-series-description';
seriesCanvas.setAttribute('aria-describedby', seriesDescription.id);
seriesPanel.el.setAttribute('aria-describedby', seriesNote.id = 'lesson-series-note');
var seriesPoints = make('div', 'points', seriesPanel.body);
seriesPoints.tabIndex = 0;
seriesPoints.setAttribute('role', 'region');
seriesPoints.setAttribute('aria-labelledby', seriesPanel.title.id);
seriesPanel.stops.push(seriesPoints);
seriesPanel.points = seriesPoints;
var seriesTable = make('table', null, seriesPoints);
seriesTable.setAttribute('data-name', 'SeriesTable');
var seriesCaption = make('caption', 'unseen', seriesTable);
var seriesHead = make('tr', null, make('thead', null, seriesTable));
var seriesRows = make('tbody', null, seriesTable);
// The screen the panel shows the series of, and what it drew last: the series' storage text,
// which changes with every row added and with emptying it, the columns, the ratio and the pair.
var seriesShown = { section: null, stored: null, columns: null, ratio: 0, pair: null };

// The options of a choice: the columns of a kind, by their indices among the series' columns,
// keeping the chosen head where the new columns have it.
function seriesOptions(choice, columns, kind) {
  var chosen = choice.select.selectedOptions[0];
  var head = chosen ? chosen.textContent : null;
  choice.select.textContent = '';
  columns.forEach(function (column, index) {
    if (column[0] !== kind) return;
    var option = make('option', null, choice.select);
    option.value = String(index);
    option.textContent = column[1];
    if (column[1] === head) option.selected = true;
  });
  choice.select.disabled = !choice.select.options.length;
}

function chosenColumn(choice) {
  return choice.select.options.length ? Number(choice.select.value) : -1;
}

// The program's series as it stands, drawn again only when it or the choice has changed.
function drawSeries() {
  var stored = text(Module._movarel_series_storage());
  var columns = text(Module._movarel_series_columns());
  if (columns !== seriesShown.columns) {
    var parsed = columns.split('\n').filter(Boolean).map(cells);
    seriesOptions(seriesUp, parsed, 'resultado');
    seriesOptions(seriesAcross, parsed, 'ajuste');
    seriesShown.columns = columns;
  }
  var across = chosenColumn(seriesAcross), up = chosenColumn(seriesUp);
  var ratio = window.devicePixelRatio || 1;
  var pair = across + ' ' + up;
  if (stored === seriesShown.stored && ratio === seriesShown.ratio && pair === seriesShown.pair) {
    return;
  }
  seriesShown.stored = stored;
  seriesShown.ratio = ratio;
  seriesShown.pair = pair;
  var at = Module._movarel_series_graph(ratio, across, up);
  if (!at) return;
  var width = Module._movarel_series_graph_width();
  var height = Module._movarel_series_graph_height();
  seriesCanvas.style.width = Module._movarel_series_graph_css_width() + 'px';
  seriesCanvas.style.height = Module._movarel_series_graph_css_height() + 'px';
  if (seriesCanvas.width !== width) seriesCanvas.width = width;
  if (seriesCanvas.height !== height) seriesCanvas.height = height;
  seriesCanvas.getContext('2d', { alpha: false }).putImageData(imageAt(at, width, height), 0, 0);
  var title = text(Module._movarel_series_graph_title());
  seriesPanel.title.textContent = title;
  seriesCaption.textContent = title;
  seriesNote.textContent = text(Module._movarel_series_note());
  seriesDescription.textContent = text(Module._movarel_series_graph_description(across, up));
  var lines = text(Module._movarel_series_rows()).split('\n');
  headsInto(seriesHead, lines[0] ? cells(lines[0]) : []);
  // Each head on two lines, the unit under the name, as the desktop's table has them.
  Array.prototype.forEach.call(seriesHead.children, function (th) {
    var head = th.textContent, unit = head.lastIndexOf(' (');
    if (unit < 0) return;
    th.textContent = head.slice(0, unit);
    make('br', null, th);
    th.appendChild(document.createTextNode(head.slice(unit + 1)));
  });
  seriesPrint.disabled = text(Module._movarel_series_data(0)) === '';
  seriesRows.textContent = '';
  lines.slice(1).filter(Boolean).forEach(function (line) {
    var tr = make('tr', null, seriesRows);
    cells(line).forEach(function (cell) { make('td', null, tr).textContent = cell; });
  });
}

function showSeries() {
  var section = shownScreen();
  if (!pictureOf(section)) return;
  if (seriesShown.section !== section) {
    seriesShown = { section: section, stored: null, columns: null, ratio: 0, pair: null };
  }
  drawSeries();
  openPanel(seriesPanel);
}

function printSeries() {
  printSheet(text(Module._movarel_series_sheet(chosenColumn(seriesAcross), chosenColumn(seriesUp))),
             baseName(text(Module._movarel_series_file_name())));
}

function copySeries() {
  copyText(text(Module._movarel_series_data(0)), words.said.seriesCopied,
           useInstead('SaveSeries'));
}

// The CSV file's bytes as the program wrote them, as the run's data's.
function saveSeries() {
  var bytes = bytesAt(Module._movarel_series_data(1));
  download(new Blob([bytes], { type: 'text/csv' }), text(Module._movarel_series_file_name()));
}

function clearSeries() {
  Module._movarel_clear_series();
  followSeries(true);
}

// ---- The series kept in the page's storage for its own origin (localStorage, never sent
// anywhere), a key for each simulation screen by its name; written whenever the shown screen's
// series has changed, read back at the program's start. The storage may be refused (a private
// window, a full quota, a file:// page in some engines): the series then lasts as long as the
// program, and the page says nothing of it.

var kSeriesKey = 'movarel serie ';
// Each screen's storage text as last written, so that a record that leaves the series as it
// was writes nothing.
var storedSeries = {};
// The stored series have been read into this program.
var seriesRead = false;

function pageStorage() {
  try {
    return window.localStorage || null;
  } catch (error) {
    return null;
  }
}

// Reads every stored series back into the program; the program's lines that say what it
// refused or dropped, one after another, or ''.
function readStoredSeries() {
  seriesRead = true;
  storedSeries = {};
  var store = pageStorage();
  var keys = [];
  try {
    for (var i = 0; store && i < store.length; i++) keys.push(store.key(i));
  } catch (error) {
    return '';
  }
  var lines = [];
  keys.filter(function (key) { return key && key.indexOf(kSeriesKey) === 0; }).sort()
      .forEach(function (key) {
        var value = null;
        try {
          value = store.getItem(key);
        } catch (error) {
          value = null;
        }
        if (value === null) return;
        var line = inHeap(value, function (at, bytes) {
          return text(Module._movarel_restore_series(at, bytes));
        });
        if (line) lines.push(line);
      });
  return lines.join(' ');
}

// Writes the shown screen's series if it has changed: an empty one is written only as the
// key's removal when the series was emptied (`cleared`), so that a run's start never writes
// over what could not be read.
function storeSeries(cleared) {
  var screen = text(Module._movarel_series_screen());
  if (!screen) return;
  var stored = text(Module._movarel_series_storage());
  if (stored === storedSeries[screen]) return;
  var empty = text(Module._movarel_series_data(0)) === '';
  if (empty && !cleared) return;
  storedSeries[screen] = stored;
  var store = pageStorage();
  try {
    if (!store) return;
    if (empty) store.removeItem(kSeriesKey + screen);
    else store.setItem(kSeriesKey + screen, stored);
  } catch (error) {
    // Refused or full: the series stays in the program only.
  }
}

function followSeries(cleared) {
  if (!seriesRead) return;
  storeSeries(cleared);
  if (!seriesPanel.el.hidden) drawSeries();
}

// ---- After every call the program has handled but a tick: the address the page was opened
// with, then the address of what is shown, and the menu and the graph of the screen shown; after
// a tick only the graph's ratio is looked at. Only the address asks the program anything here:
// the graph is drawn again when its record changes (`record`) or the ratio it was drawn at no
// longer holds.

on('after', function (what) {
  // A tick moves a run and changes neither the screen shown nor its set-up (what it changes of
  // the record comes as `record`): only the ratio the graph was drawn at may no longer hold.
  if (what === 'tick') {
    if (!graph.hidden && (window.devicePixelRatio || 1) !== graphShown.ratio) drawGraph();
    return;
  }
  var section = shownScreen();
  if (!section) return;
  hintMenu(section);
  if (!opened) {
    opened = true;
    // The words the program handed over are in by the first screen.
    saidClose.setAttribute('aria-label', words.said.dismiss);
    panels.forEach(function (panel) { panel.closeWord.textContent = ' ' + words.close; });
    var stored = readStoredSeries();
    var fragment = location.hash.replace(/^#/, '');
    // Opened as a call of its own, after this one, whose end follows the set-up opened.
    if (fragment) {
      dispatch(function () { openAddress(fragment, stored); });
      return;
    }
    if (stored) say(stored, false);
  }
  // A tick leaves the set-up, and so its address, as it was.
  if (what !== 'tick') followSetup();
  if (menuOpen() && !section.contains(opener)) closeMenu(false);
  if (!graph.hidden && graphShown.section !== section) closeGraph(false);
  if (!graph.hidden && (window.devicePixelRatio || 1) !== graphShown.ratio) drawGraph();
});

on('record', function () {
  if (!graph.hidden) drawGraph();
});

// The program's end closes them.
on('ended', function () {
  say('');
  closeMenu(false);
  closeGraph(false);
  endPress();
});

// The series: read back at a fresh program's start (the page's first start reads it above,
// before the address opens), kept and shown as the record changes (a run that ended by itself
// adds a row), its panel closed when its screen goes.
on('after', function (what) {
  if (!opened) return;
  if (what === 'tick') {
    if (!seriesPanel.el.hidden && (window.devicePixelRatio || 1) !== seriesShown.ratio) {
      drawSeries();
    }
    return;
  }
  // The words the program handed over are in by the first screen.
  seriesUp.label.textContent = words.said.seriesUp;
  seriesAcross.label.textContent = words.said.seriesAcross;
  seriesPrint.textContent = words.said.seriesPrint;
  if (!seriesRead) {
    var stored = readStoredSeries();
    if (stored) say(stored, false);
  }
  var section = shownScreen();
  if (seriesPanel.el.hidden) return;
  if (seriesShown.section !== section) closePanel(seriesPanel, false);
  else if ((window.devicePixelRatio || 1) !== seriesShown.ratio) drawSeries();
});

on('record', function () { followSeries(false); });

on('ended', function () {
  closePanel(seriesPanel, false);
  seriesRead = false;
});
