// SPDX-License-Identifier: GPL-3.0-or-later
// The service worker, web/sw.js, in a stand-in for a browser's worker scope under node: its
// caches, its network and its HTTP cache in memory.
//
//     node worker_test.js SW_TEMPLATE
//
// A build of three files installs into its own cache; every address of one of its files, with a
// query or a fragment or neither, is answered from that cache without the network, and any other
// is left to the browser; an install that fails, whether a file on the server is not this
// build's or the cache will not take one, leaves no cache behind. A first install takes what the
// page has just loaded from the HTTP cache and asks the server only for what the page did not
// load; on a server that lets nothing be kept it asks the server for nothing, and the next visit
// fills the cache, asking for each file once and keeping only this build's, while the page gets
// the server's files until the cache holds the whole build.
'use strict';

const fs = require('fs');
const vm = require('vm');
const nodeCrypto = require('crypto');

const SCOPE = 'https://escuela.example/movarel/';
const BUILD = {
  'index.html': '<!DOCTYPE html><title>Movarel</title>',
  'movarel.js': 'var Module = {};',
  'fonts/DejaVuSans.woff2': 'wOF2 de prueba'
};

const files = {};
for (const [path, text] of Object.entries(BUILD)) {
  files[path] = nodeCrypto.createHash('sha256').update(text).digest('hex');
}
const source = fs.readFileSync(process.argv[2], 'utf8')
  .replace('@VERSION@', '0123456789abcdef').replace('@FILES@', JSON.stringify(files));
const CACHE = 'movarel ' + SCOPE + ' 0123456789abcdef';
// The build's paths as the cache's listing is written.
const ALL = Object.keys(BUILD).sort().join();
const unhandled = [];
process.on('unhandledRejection', (reason) => unhandled.push(String(reason)));

// A fresh worker whose server answers `served(path)` (undefined: not found; null: the server
// cannot be reached), whose HTTP cache holds the paths `cached` names (the page's loads), and
// whose cache refuses the paths `refused` names. `replacing`: another worker is active, as for a
// new build.
function worker(served, { cached = () => false, refused = () => false, replacing = false } = {}) {
  const listeners = {};
  const stores = new Map();
  const network = [];
  const caches = {
    async open(name) {
      if (!stores.has(name)) stores.set(name, new Map());
      const store = stores.get(name);
      return {
        async put(path, response) {
          if (refused(path)) throw new Error(`the cache is full at ${path}`);
          store.set(path, response);
        },
        async match(path) {
          // As a browser's cache, a copy each time.
          return store.has(path) ? store.get(path).clone() : undefined;
        },
        async keys() {
          return [...store.keys()].map((path) => ({ url: new URL(path, SCOPE).href }));
        }
      };
    },
    async keys() {
      return [...stores.keys()];
    },
    async has(name) {
      return stores.has(name);
    },
    async delete(name) {
      return stores.delete(name);
    }
  };
  async function fetch(request, init = {}) {
    const url = new URL(typeof request === 'string' ? request : request.url, SCOPE);
    const path = url.href.slice(SCOPE.length) || 'index.html';
    if (init.cache === 'only-if-cached') {
      if (!cached(path)) throw new TypeError('not in the HTTP cache');
      return new Response(BUILD[path]);
    }
    network.push(path);
    const body = served(path);
    if (body === null) throw new TypeError('the server cannot be reached');
    return new Response(body === undefined ? 'no' : body, { status: body === undefined ? 404 : 200 });
  }
  const scope = {
    registration: { scope: SCOPE, active: replacing ? {} : null },
    addEventListener(type, listener) {
      listeners[type] = listener;
    },
    skipWaiting: async () => {},
    clients: { claim: async () => {} },
    caches,
    fetch,
    crypto: nodeCrypto.webcrypto,
    Response,
    URL,
    // The second look at the HTTP cache comes at once.
    setTimeout: (f) => setTimeout(f, 0),
    console
  };
  scope.self = scope;
  vm.createContext(scope);
  vm.runInContext(source, scope, { filename: 'sw.js' });
  return {
    stores,
    network,
    async install() {
      let done = null;
      listeners.install({ waitUntil: (promise) => { done = promise; } });
      return done.then(() => true, () => false);
    },
    // What the worker answers for a request: the body (from the cache, or the server's while the
    // cache lacks files), 'network error', or null when it leaves the request to the browser. A
    // navigation's work after its answer (the fill) is done before this returns.
    async answer(url, { method = 'GET', mode = 'no-cors' } = {}) {
      let response = null;
      const later = [];
      listeners.fetch({
        request: { url, method, mode },
        respondWith: (r) => { response = r; },
        waitUntil: (promise) => { later.push(promise); }
      });
      const answered = response && (await response);
      await Promise.all(later);
      if (!answered) return null;
      return answered.type === 'error' ? 'network error' : answered.text();
    },
    // A visit: the page, by the folder's address, then the files it loads.
    async visit(paths) {
      const bodies = [await this.answer(SCOPE, { mode: 'navigate' })];
      for (const path of paths) bodies.push(await this.answer(SCOPE + path));
      return bodies;
    },
    kept() {
      const store = stores.get(CACHE);
      return store ? [...store.keys()].sort().join() : null;
    }
  };
}

const failures = [];
function check(condition, message) {
  if (!condition) failures.push(message);
}

async function main() {
  const installed = worker((path) => BUILD[path], { replacing: true });
  check(await installed.install(), 'the build did not install');
  check(installed.kept() === ALL, `the cache holds ${installed.kept()}`);
  const fetched = installed.network.length;
  const answers = [
    [SCOPE, 'index.html'],
    [SCOPE + 'index.html', 'index.html'],
    [SCOPE + '?fuente=correo', 'index.html'],
    [SCOPE + 'index.html?angulo=30#plano-inclinado', 'index.html'],
    [SCOPE + '#plano-inclinado?angulo=30', 'index.html'],
    [SCOPE + 'movarel.js?v=2', 'movarel.js'],
    [SCOPE + 'fonts/DejaVuSans.woff2?', 'fonts/DejaVuSans.woff2'],
    [SCOPE + 'otra.html', null],
    [SCOPE + 'otra.html?index.html', null],
    ['https://escuela.example/otra/index.html', null],
    ['https://otro.example/movarel/movarel.js', null]
  ];
  for (const [url, path] of answers) {
    const body = await installed.answer(url);
    check(body === (path && BUILD[path]), `${url} is answered with ${JSON.stringify(body)}`);
  }
  check(await installed.answer(SCOPE + 'index.html', { method: 'POST' }) === null,
    'a POST is answered from the cache');
  check(installed.network.length === fetched,
    `the cache's answers went to the network: ${installed.network.slice(fetched)}`);

  const failedInstalls = [
    ['a file on the server that is not this build\'s',
      worker((path) => (path === 'movarel.js' ? 'var Module = 1;' : BUILD[path]),
        { replacing: true })],
    ['a file missing on the server',
      worker((path) => (path === 'movarel.js' ? undefined : BUILD[path]), { replacing: true })],
    // A first visit during an upload: the page loaded, the module on the server not yet this
    // build's.
    ['a first visit during an upload',
      worker((path) => (path === 'movarel.js' ? 'var Module = 1;' : BUILD[path]),
        { cached: (path) => path === 'index.html' })],
    ['a cache that refuses the second file',
      worker((path) => BUILD[path],
        { refused: (path) => path === ALL.split(',')[1], replacing: true })]
  ];
  for (const [what, failing] of failedInstalls) {
    check(!(await failing.install()), `with ${what} the build installed`);
    check(!failing.stores.has(CACHE),
      `with ${what} the install left its cache of ${failing.kept()}`);
  }

  // A first install takes what the page loaded from the HTTP cache, and asks the server only for
  // the files the page did not load (the installed app's icon): each file is asked for once.
  for (const [what, loaded] of [['every file', () => true],
    ['all but the font', (path) => !path.startsWith('fonts/')]]) {
    const first = worker((path) => BUILD[path], { cached: loaded });
    check(await first.install() && first.kept() === ALL,
      `with ${what} loaded the cache holds ${first.kept()}`);
    const asked = Object.keys(BUILD).filter((path) => !loaded(path)).join();
    check(first.network.join() === asked,
      `with ${what} loaded the install asked for ${first.network}`);
  }

  // Where nothing is kept (no-store), a first install asks the server for nothing and keeps
  // nothing; the next visit, which the worker controls, asks for each file once, the font the
  // page does not ask for through the worker too, and keeps them; the one after is answered from
  // the cache alone.
  const bare = worker((path) => BUILD[path]);
  check(await bare.install(), 'under no-store the build did not install');
  check(bare.network.length === 0 && bare.kept() === '',
    `under no-store the install asked for ${bare.network} and kept ${bare.kept()}`);
  const second = await bare.visit(['movarel.js', 'movarel.js']);
  check(second.join() === [BUILD['index.html'], BUILD['movarel.js'], BUILD['movarel.js']].join(),
    `the second visit under no-store was answered ${JSON.stringify(second)}`);
  check(bare.network.sort().join() === ALL && bare.kept() === ALL,
    `the second visit under no-store asked for ${bare.network} and kept ${bare.kept()}`);
  await bare.visit(['movarel.js', 'fonts/DejaVuSans.woff2']);
  check(bare.network.length === 3,
    `the third visit under no-store asked for ${bare.network.slice(3)}`);

  // A file on the server that is not this build's (a new one being uploaded) is not kept, and
  // while the cache lacks it the page gets the server's files, never some of each: the next
  // visit asks the server for the page again.
  let module = 'var Module = 1;';
  const mixed = worker((path) => (path === 'movarel.js' ? module : BUILD[path]));
  await mixed.install();
  await mixed.visit(['movarel.js']);
  check(mixed.kept() === 'fonts/DejaVuSans.woff2,index.html',
    `beside another build's module the cache holds ${mixed.kept()}`);
  const page = await mixed.answer(SCOPE, { mode: 'navigate' });
  check(page === BUILD['index.html'] &&
    mixed.network.filter((path) => path === 'index.html').length === 2,
    `beside another build's module the page came from the cache: ${mixed.network}`);
  module = BUILD['movarel.js'];
  await mixed.visit(['movarel.js']);
  check(mixed.kept() === ALL, `once the module is this build's the cache holds ${mixed.kept()}`);

  // A worker whose cache a newer build's activation has removed makes it no more.
  const replaced = worker((path) => BUILD[path]);
  await replaced.install();
  replaced.stores.delete(CACHE);
  await replaced.visit(['movarel.js']);
  check(!replaced.stores.has(CACHE), `a replaced worker made its cache again: ${replaced.kept()}`);

  // With the server out of reach while the cache lacks files, the page gets a network error, as
  // without the worker, and nothing is left unhandled.
  const away = worker(() => null);
  await away.install();
  const cut = await away.visit(['movarel.js']);
  check(cut.every((body) => body === 'network error'),
    `with no server the page got ${JSON.stringify(cut)}`);
  check(away.kept() === '', `with no server the cache holds ${away.kept()}`);
  await new Promise((resolve) => setTimeout(resolve, 10));

  check(!unhandled.length, `rejections left unhandled: ${unhandled}`);
  for (const failure of failures) console.log(`FAIL: ${failure}`);
  console.log(failures.length ? 'service worker: failed' : 'service worker: passed');
  process.exit(failures.length ? 1 : 0);
}

main().catch((error) => {
  console.log(`FAIL: ${error.stack}`);
  process.exit(1);
});
