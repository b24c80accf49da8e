// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps every file of the page, so that it opens with no network after one visit (two on a
// server that lets the browser keep nothing). Each build has its own cache, named after the
// folder it serves (the worker's scope) and the build's contents: a new build installs beside
// the old one and then removes it, and copies of the page in other folders of the same site keep
// theirs. A file is kept only when it is this build's own, byte for byte, and the page is
// answered from the cache only once it holds the whole build: a visit while the site is being
// copied fails the install, and the build installed before goes on working until the copy is
// complete.
'use strict';
const VERSION = '@VERSION@';
// Every file but this one, by its path in the folder, with its SHA-256 in hex.
const FILES = @FILES@;
const PATHS = Object.keys(FILES);
const SCOPE = self.registration.scope;
const PREFIX = 'movarel ' + SCOPE + ' ';
const CACHE = PREFIX + VERSION;
// The folder's own address and index.html are one page, kept once.
const INDEX = 'index.html';

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

async function isThisBuilds(path, body) {
  return hex(await crypto.subtle.digest('SHA-256', body)) === FILES[path];
}

// A response of the checked bytes, made afresh, so one that came through a redirect still
// answers a navigation.
function fresh(body, type, init = {}) {
  return new Response(body, { ...init, headers: type ? { 'Content-Type': type } : {} });
}

// The browser may still be fetching a file for the page when the worker installs (Firefox asks
// for the page's icon after its load), so a file missing from the HTTP cache is looked for there
// once more after this many milliseconds.
const SECOND_LOOK_MS = 1500;

// The file as this build made it, or null: from the browser's HTTP cache when the page has
// loaded it (the index by either of its addresses), or from the server when `fromServer`.
async function fetchChecked(path, fromServer) {
  const cached = { cache: 'only-if-cached', mode: 'same-origin' };
  const attempts = fromServer ? [[path, { cache: 'reload' }]]
    : (path === INDEX ? ['./', INDEX] : [path]).map((url) => [url, cached]);
  for (const [url, init] of attempts) {
    const response = await fetch(url, init).catch(() => null);
    if (!response || !response.ok) continue;
    const body = await response.arrayBuffer();
    if (await isThisBuilds(path, body)) return fresh(body, response.headers.get('Content-Type'));
  }
  if (fromServer) throw new Error(`${path} on the server is not this build's`);
  return null;
}

// The build's files, each from what the page has just loaded where it can, else from the
// server. On a first visit the page's files came from the server and not through a worker: when
// the HTTP cache does not have the page itself, the server lets nothing be kept (no-store), and
// asking it again would fetch every file twice. The install then keeps what it found, and the
// worker takes the rest as the next visit passes through it. A worker that replaces another
// answered the page from the old build's cache, so its install asks the server for the rest.
async function install() {
  const found = await Promise.all(PATHS.map((path) => fetchChecked(path, false)));
  if (found.includes(null)) {
    await new Promise((resolve) => setTimeout(resolve, SECOND_LOOK_MS));
    await Promise.all(PATHS.map(async (path, i) => {
      found[i] = found[i] || (await fetchChecked(path, false));
    }));
  }
  const keptNothing = !self.registration.active && !found[PATHS.indexOf(INDEX)];
  const files = keptNothing ? found
    : await Promise.all(PATHS.map((path, i) => found[i] || fetchChecked(path, true)));
  const cache = await caches.open(CACHE);
  await Promise.all(files.map((response, i) => response && cache.put(PATHS[i], response)));
}

self.addEventListener('install', (event) => {
  event.waitUntil(install()
    .catch((error) => caches.delete(CACHE).then(() => { throw error; }))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key.startsWith(PREFIX) && key !== CACHE)
      .map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

// Whether the cache holds the whole build. Once it does it stays so: only a newer worker's
// activation removes it.
let whole = false;
async function holdsWholeBuild(cache) {
  whole = whole || (await cache.keys()).length === PATHS.length;
  return whole;
}

// While the cache lacks files, what the server answered for each file asked for since the last
// navigation: { body, type, status, statusText }. A file asked for again in a visit, by the page
// or by the fill, takes the same answer, so that a visit asks the server for each file once; the
// next visit asks afresh, so that the page has the server's files of the moment.
const answered = new Map();

// The server's answer for a file of the build, kept in the cache when it is this build's.
function fromServer(path) {
  if (answered.has(path)) return answered.get(path);
  const answer = fetch(path).then(async (response) => {
    const body = await response.arrayBuffer();
    const type = response.headers.get('Content-Type');
    // A cache that will not take the file (full) leaves the build lacking it, and one that a
    // newer build's activation has removed is not made again.
    const cache = response.ok && (await isThisBuilds(path, body)) && (await ownCache());
    if (cache) await cache.put(path, fresh(body, type)).catch(() => {});
    return { body, type, status: response.status, statusText: response.statusText };
  });
  answered.set(path, answer);
  answer.catch(() => answered.delete(path));
  return answer;
}

// This build's cache, or null once a newer build's activation has removed it (this worker then
// makes it no more).
async function ownCache() {
  return (await caches.has(CACHE)) ? caches.open(CACHE) : null;
}

// Asks the server for every file the cache lacks; the page's own requests share the answers.
async function fill() {
  const cache = await ownCache();
  if (!cache) return;
  const lacking = [];
  for (const path of PATHS) {
    if (!(await cache.match(path))) lacking.push(path);
  }
  await Promise.all(lacking.map((path) => fromServer(path).catch(() => null)));
  if (await holdsWholeBuild(cache)) answered.clear();
}

// The whole build from the cache; from a cache that lacks files, nothing: the page gets the
// server's files (kept as they pass when they are this build's), never some of each.
async function answer(request, path) {
  const cache = await ownCache();
  if (!cache) return fetch(request);
  if (await holdsWholeBuild(cache)) return (await cache.match(path)) || fetch(request);
  const { body, type, status, statusText } = await fromServer(path);
  return fresh(body, type, { status, statusText });
}

// The folder's files come from the cache, anything else from the network as usual.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  url.search = '';
  url.hash = '';
  if (!url.href.startsWith(SCOPE)) return;
  const path = url.href.slice(SCOPE.length) || INDEX;
  if (!Object.prototype.hasOwnProperty.call(FILES, path)) return;
  // A visit to a page whose cache lacks files fills it, the files the page does not ask for
  // through the worker (the icons the browser fetches itself) too.
  if (event.request.mode === 'navigate' && !whole) {
    answered.clear();
    event.waitUntil(fill().catch(() => {}));
  }
  // A server that cannot be reached is the page's network error, as without the worker.
  event.respondWith(answer(event.request, path).catch(() => Response.error()));
});
