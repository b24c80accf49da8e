// SPDX-License-Identifier: GPL-3.0-or-later
// The page's start-up guard, inline in the page before everything it loads (web/make_site.py),
// so that it runs when the program's own script does not: the script missing, cut short, sent
// with a type no browser runs, or refused by the content policy. Until the program has shown its
// first screen or its end notice (page.js then removes the early title), any of those, a script
// that fails to load, an error thrown or a promise rejected with no one to take it shows the
// page's failure notice; so does a start that has not come within START_BOUND_MS of the moment
// the page and its module have arrived. Once the program is under way the guard has nothing more
// to do.
(function () {
  'use strict';
  // Milliseconds. Past the page's load only the module's compilation and the program's start
  // remain, a second or two on a slow laptop with both its cores busy: a start that has not come
  // by then never will. A test may shorten the bound (window.movarelStartBoundMs).
  var START_BOUND_MS = window.movarelStartBoundMs || 30000;
  var moduleArriving = false;
  // performance.now() when the page or the module last arrived.
  var lastArrival = 0;

  function arrivedNow() {
    lastArrival = performance.now();
  }

  function byId(id) {
    return document.getElementById(id);
  }

  function earlyTitle() {
    return document.querySelector('#frame > .prerendered');
  }

  function failureShown() {
    var notice = byId('ended');
    return !!notice && !notice.hidden && !byId('failed').hidden;
  }

  // The program is under way: it took the early title's place with its screen or its notice.
  function underWay() {
    return document.readyState !== 'loading' && !earlyTitle();
  }

  // The notice page.js shows when the program stops, saying that something went wrong; starting
  // again loads the page afresh.
  function showFailure(why) {
    if (failureShown()) return;
    console.error('Movarel no ha podido empezar:', why);
    var title = earlyTitle();
    if (title) title.remove();
    byId('finished').hidden = true;
    byId('failed').hidden = false;
    byId('frame').hidden = true;
    byId('ended').hidden = false;
    var again = byId('restart');
    again.addEventListener('click', function () { location.reload(); });
    again.focus();
  }

  // A failure before the start, or once the program has said it failed.
  function failing() {
    return !underWay() || failureShown();
  }

  function failed(why) {
    if (!failing()) return;
    // The notice's elements come after the guard in the page.
    if (document.readyState === 'loading') {
      document.addEventListener('DOMContentLoaded', function () { showFailure(why); });
    } else {
      showFailure(why);
    }
  }

  // A script that does not arrive or is not run (a wrong type); an error thrown (a script cut
  // short does not parse). A file's failed load reaches the window in its capture phase only.
  window.addEventListener('error', function (event) {
    var target = event.target;
    if (target instanceof HTMLScriptElement) failed('no se ha podido cargar ' + target.src);
    else if (target === window) failed(event.error || event.message);
  }, true);
  // Taken here, the rejection is not reported to the console again: the notice says it and the
  // line above names its reason.
  window.addEventListener('unhandledrejection', function (event) {
    if (!failing()) return;
    event.preventDefault();
    failed(event.reason);
  });
  document.addEventListener('securitypolicyviolation', function (event) {
    if (/^script-src/.test(event.effectiveDirective)) {
      failed('la política de contenido no deja ejecutar ' + event.blockedURI);
    }
  });

  // The served page names its module on this script (data-module). Its download starts in the
  // task after the one that reads the page, once the rest of the style and the program's script
  // have been asked for: the title's first paint needs none of them, and the program's start
  // needs those first. The program's script takes that download (page.js, window.movarelModule)
  // instead of asking again: a preload link would be asked for twice by an engine whose fetch()
  // does not take a preload's response (WebKitGTK under no-store). A copy of the answer is read
  // only to know when the whole module has come.
  var script = document.currentScript;
  var moduleName = script && script.getAttribute('data-module');
  if (moduleName && window.fetch) {
    moduleArriving = true;
    window.movarelModule = new Promise(function (resolve) {
      setTimeout(function () {
        resolve(fetch(moduleName, { credentials: 'same-origin', priority: 'low' }));
      }, 0);
    });
    window.movarelModule.then(function (response) {
      return response.clone().arrayBuffer();
    }).catch(function () {}).then(function () {
      moduleArriving = false;
      arrivedNow();
    });
  }

  // The bound counts from the page's load, and again from the module's arrival while it is still
  // arriving: a page that is slow but getting on is left to get on, and what remains once all has
  // come (compiling the module, the program's start) has the whole bound.
  function watch(wait) {
    setTimeout(function () {
      if (underWay()) return;
      if (moduleArriving) {
        watch(START_BOUND_MS);
        return;
      }
      var left = lastArrival + START_BOUND_MS - performance.now();
      if (left > 0) {
        watch(left);
        return;
      }
      failed('no ha empezado en ' + START_BOUND_MS / 1000 + ' s');
    }, wait);
  }
  window.addEventListener('load', function () {
    arrivedNow();
    watch(START_BOUND_MS);
  });
})();
