// SPDX-License-Identifier: GPL-3.0-or-later
// The service worker, web/sw.js, in a stand-in for a browser's worker scope under node: its
// caches, its network and its HTTP cache in memory.
//
//     node worker_test.js SW_TEMPLATE
//
// A build of three files installs into its own cache; every address of one of its files, with a
// query or a fragment or neither, is answered from that cache without the network, and any other
// is left to the browser; an install that fails, whether a file on the server is not this
// build's or the cache will not take one, leaves no cache behind.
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

// A fresh worker whose server answers `served(path)` (undefined: not found), and whose cache
// refuses the paths `refused` names.
function worker(served, refused = () => false) {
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
        }
      };
    },
    async keys() {
      return [...stores.keys()];
    },
    async delete(name) {
      return stores.delete(name);
    }
  };
  async function fetch(request, init = {}) {
    const url = new URL(typeof request === 'string' ? request : request.url, SCOPE);
    // The browser's HTTP cache holds nothing.
    if (init.cache === 'only-if-cached') throw new TypeError('not in the HTTP cache');
    network.push(url.href);
    const body = served(url.href.slice(SCOPE.length) || 'index.html');
    return new Response(body === undefined ? 'no' : body, { status: body === undefined ? 404 : 200 });
  }
  const scope = {
    registration: { scope: SCOPE },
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
    // What the worker answers for a request: the body from the cache, or null when it leaves the
    // request to the browser.
    async answer(url, method = 'GET') {
      let response = null;
      listeners.fetch({ request: { url, method }, respondWith: (r) => { response = r; } });
      return response && (await response).text();
    }
  };
}

const failures = [];
function check(condition, message) {
  if (!condition) failures.push(message);
}

async function main() {
  const installed = worker((path) => BUILD[path]);
  check(await installed.install(), 'the build did not install');
  const kept = installed.stores.get(CACHE);
  check(kept && [...kept.keys()].sort().join() === Object.keys(BUILD).sort().join(),
    `the cache holds ${kept && [...kept.keys()]}`);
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
  check(await installed.answer(SCOPE + 'index.html', 'POST') === null,
    'a POST is answered from the cache');
  check(installed.network.length === fetched,
    `the cache's answers went to the network: ${installed.network.slice(fetched)}`);

  const failedInstalls = [
    ['a file on the server that is not this build\'s',
      worker((path) => (path === 'movarel.js' ? 'var Module = 1;' : BUILD[path]))],
    ['a file missing on the server', worker((path) => (path === 'movarel.js' ? undefined : BUILD[path]))],
    ['a cache that refuses the second file',
      worker((path) => BUILD[path], (path) => path === Object.keys(BUILD).sort()[1])]
  ];
  for (const [what, failing] of failedInstalls) {
    check(!(await failing.install()), `with ${what} the build installed`);
    check(!failing.stores.has(CACHE), `with ${what} the install left its cache of ` +
      `${failing.stores.has(CACHE) && [...failing.stores.get(CACHE).keys()]}`);
  }
  for (const failure of failures) console.log(`FAIL: ${failure}`);
  console.log(failures.length ? 'service worker: failed' : 'service worker: passed');
  process.exit(failures.length ? 1 : 0);
}

main().catch((error) => {
  console.log(`FAIL: ${error.stack}`);
  process.exit(1);
});
