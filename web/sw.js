// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps every file of the page, so that it opens with no network after one visit. Each build has
// its own cache, named after the folder it serves (the worker's scope) and the build's contents:
// a new build installs beside the old one and then removes it, and copies of the page in other
// folders of the same site keep theirs. A file is kept only when it is this build's own, byte for
// byte; a visit while the site is being copied fails the install, and the build installed before
// goes on working until the copy is complete.
'use strict';
const VERSION = '@VERSION@';
// Every file but this one, by its path in the folder, with its SHA-256 in hex.
const FILES = @FILES@;
const SCOPE = self.registration.scope;
const PREFIX = 'movarel ' + SCOPE + ' ';
const CACHE = PREFIX + VERSION;
// The folder's own address and index.html are one page, kept once.
const INDEX = 'index.html';

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// The browser may still be fetching a file for the page when the worker installs (Firefox asks
// for the page's icon after its load), so a file missing from the HTTP cache is looked for there
// once more after this many milliseconds before the server is asked.
const SECOND_LOOK_MS = 1500;

// The file as this build made it, or null: from the browser's HTTP cache when the page has
// loaded it (the index by either of its addresses), or from the server when `fromServer`. The
// response is made afresh, so one that came through a redirect still answers a navigation.
async function fetchChecked(path, fromServer) {
  const cached = { cache: 'only-if-cached', mode: 'same-origin' };
  const attempts = fromServer ? [[path, { cache: 'reload' }]]
    : (path === INDEX ? ['./', INDEX] : [path]).map((url) => [url, cached]);
  for (const [url, init] of attempts) {
    const response = await fetch(url, init).catch(() => null);
    if (!response || !response.ok) continue;
    const body = await response.arrayBuffer();
    if (hex(await crypto.subtle.digest('SHA-256', body)) === FILES[path]) {
      const type = response.headers.get('Content-Type');
      return new Response(body, { headers: type ? { 'Content-Type': type } : {} });
    }
  }
  if (fromServer) throw new Error(`${path} on the server is not this build's`);
  return null;
}

// The cache first, a second look a moment later, then once from the server.
async function fileOfThisBuild(path) {
  const first = await fetchChecked(path, false);
  if (first) return first;
  await new Promise((resolve) => setTimeout(resolve, SECOND_LOOK_MS));
  return (await fetchChecked(path, false)) || fetchChecked(path, true);
}

self.addEventListener('install', (event) => {
  const paths = Object.keys(FILES);
  event.waitUntil(Promise.all(paths.map(fileOfThisBuild))
    .then((responses) => caches.open(CACHE)
      .then((cache) => Promise.all(responses.map((response, i) => cache.put(paths[i], response)))))
    .catch((error) => caches.delete(CACHE).then(() => { throw error; }))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key.startsWith(PREFIX) && key !== CACHE)
      .map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

// The folder's files come from the cache, anything else from the network as usual.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  url.search = '';
  url.hash = '';
  if (!url.href.startsWith(SCOPE)) return;
  const path = url.href.slice(SCOPE.length) || INDEX;
  if (!Object.prototype.hasOwnProperty.call(FILES, path)) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(path))
    .then((hit) => hit || fetch(event.request)));
});
