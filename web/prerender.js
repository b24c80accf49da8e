// SPDX-License-Identifier: GPL-3.0-or-later
// The title screen as markup, made at build time by the program itself: the page's script and
// its module run under node in a small stand-in for the browser's document, start, and the
// screen the program shows is written out. The page carries that markup, so the browser paints
// the title screen before the module has arrived; the program's own screen takes its place at
// its start (page.js).
//
//     node prerender.js SCRIPT MODULE < EMBLEM
//
// with the emblem's markup as the page's template holds it on stdin, prints
// {"markup": ..., "rules": [[class, declarations], ...], "face": family} on stdout. A page's content policy
// allows no style attribute, so each element's style becomes a class of its own with the
// element's declarations; they are !important, as an element's own style outranks every rule of
// a style sheet.
'use strict';

const fs = require('fs');
const vm = require('vm');

const [scriptPath, modulePath] = process.argv.slice(2);
const emblem = fs.readFileSync(0, 'utf8');

// The one element without content that the page makes.
const VOID = new Set(['input']);
// Properties that the page sets and the markup carries as attributes.
const REFLECTED = { id: 'id', className: 'class', type: 'type', tabIndex: 'tabindex',
                    spellcheck: 'spellcheck', autocomplete: 'autocomplete',
                    maxLength: 'maxlength' };
const BOOLEAN = ['hidden', 'disabled'];

function kebab(name) {
  return name.replace(/[A-Z]/g, (c) => '-' + c.toLowerCase());
}

function escapeText(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

function escapeAttribute(text) {
  return escapeText(text).replace(/"/g, '&quot;');
}

// Markup taken as it stands (the emblem's SVG).
class Raw {
  constructor(html) {
    this.html = html;
    this.parentNode = null;
  }
  cloneNode() {
    return new Raw(this.html);
  }
  serialise() {
    return this.html;
  }
}

class Text {
  constructor(text) {
    this.text = text;
    this.parentNode = null;
  }
  serialise() {
    return escapeText(this.text);
  }
}

function makeStyle() {
  const declarations = new Map();
  return new Proxy({}, {
    get(_, name) {
      if (name === 'cssText') {
        return [...declarations].map(([k, v]) => `${kebab(k)}: ${v}`).join('; ');
      }
      return declarations.get(name) || '';
    },
    set(_, name, value) {
      declarations.delete(name);
      if (value !== '' && value !== null && value !== undefined) {
        declarations.set(name, String(value));
      }
      return true;
    }
  });
}

const registry = [];

class Element {
  constructor(tag) {
    this.localName = tag.toLowerCase();
    this.tagName = tag.toUpperCase();
    this.attributes = new Map();
    this.childNodes = [];
    this.parentNode = null;
    this.style = makeStyle();
    this.value = '';
    const element = this;
    this.classList = {
      add(...names) {
        const list = element.className ? element.className.split(' ') : [];
        names.forEach((n) => { if (!list.includes(n)) list.push(n); });
        element.className = list.join(' ');
      },
      remove(...names) {
        element.className = (element.className || '').split(' ')
                                .filter((n) => n && !names.includes(n)).join(' ');
      },
      contains(name) {
        return (element.className || '').split(' ').includes(name);
      },
      toggle(name, on) {
        const has = this.contains(name);
        if (on === undefined) on = !has;
        if (on && !has) this.add(name);
        if (!on && has) this.remove(name);
        return on;
      }
    };
    if (this.localName === 'canvas') {
      this.width = 300;
      this.height = 150;
    }
    registry.push(this);
  }
  setAttribute(name, value) {
    this.attributes.set(name, String(value));
  }
  getAttribute(name) {
    return this.attributes.has(name) ? this.attributes.get(name) : null;
  }
  hasAttribute(name) {
    return this.attributes.has(name);
  }
  removeAttribute(name) {
    this.attributes.delete(name);
  }
  appendChild(child) {
    if (child.parentNode) child.parentNode.removeChild(child);
    child.parentNode = this;
    this.childNodes.push(child);
    return child;
  }
  removeChild(child) {
    this.childNodes = this.childNodes.filter((c) => c !== child);
    child.parentNode = null;
    return child;
  }
  remove() {
    if (this.parentNode) this.parentNode.removeChild(this);
  }
  get children() {
    return this.childNodes.filter((c) => c instanceof Element);
  }
  get isConnected() {
    let at = this;
    while (at.parentNode) at = at.parentNode;
    return at === document.documentElement;
  }
  contains(other) {
    for (let at = other; at; at = at.parentNode) if (at === this) return true;
    return false;
  }
  get textContent() {
    return this.childNodes.map((c) => (c instanceof Text ? c.text : c.textContent || '')).join('');
  }
  set textContent(text) {
    this.childNodes.forEach((c) => { c.parentNode = null; });
    this.childNodes = text === '' ? [] : [new Text(String(text))];
  }
  // No selector is answered: the page asks only for what the shown screen holds (a canvas to
  // align, a focused control), which the title's first showing never needs.
  querySelector() {
    return null;
  }
  querySelectorAll() {
    return [];
  }
  closest() {
    return null;
  }
  addEventListener() {}
  removeEventListener() {}
  focus() {}
  getContext() {
    return new Proxy({}, { get: () => () => {} });
  }
  serialise() {
    let attributes = '';
    const className = this.className;
    if (className) attributes += ` class="${escapeAttribute(className)}"`;
    for (const [name, value] of this.attributes) {
      if (name !== 'class') attributes += ` ${name}="${escapeAttribute(value)}"`;
    }
    const open = `<${this.localName}${attributes}>`;
    if (VOID.has(this.localName)) return open;
    return open + this.childNodes.map((c) => c.serialise()).join('') + `</${this.localName}>`;
  }
}

for (const [property, attribute] of Object.entries(REFLECTED)) {
  Object.defineProperty(Element.prototype, property, {
    get() {
      return this.getAttribute(attribute) || '';
    },
    set(value) {
      this.setAttribute(attribute, value);
    }
  });
}
for (const property of BOOLEAN) {
  Object.defineProperty(Element.prototype, property, {
    get() {
      return this.hasAttribute(property.toLowerCase());
    },
    set(value) {
      if (value) this.setAttribute(property.toLowerCase(), '');
      else this.removeAttribute(property.toLowerCase());
    }
  });
}

const html = new Element('html');
const body = html.appendChild(new Element('body'));
function withId(tag, id, parent) {
  const el = new Element(tag);
  el.id = id;
  parent.appendChild(el);
  return el;
}
const frame = withId('main', 'frame', body);
withId('div', 'movarel', frame);
const ended = withId('main', 'ended', body);
ended.hidden = true;
withId('h1', 'finished', ended);
withId('h1', 'failed', ended).hidden = true;
withId('button', 'restart', ended);
const template = withId('template', 'emblem', body);
template.content = new Raw(emblem);
html.clientWidth = 1000;
html.clientHeight = 800;

const document = {
  documentElement: html,
  body: body,
  title: 'Movarel',
  get activeElement() {
    return body;
  },
  createElement: (tag) => new Element(tag),
  getElementById: (id) => registry.find((el) => el.isConnected && el.id === id) || null,
  querySelector: () => null,
  querySelectorAll: () => [],
  addEventListener() {},
  removeEventListener() {},
  fonts: { load: () => Promise.resolve([]) }
};

class Observer {
  observe() {}
  unobserve() {}
  disconnect() {}
}

const context = {
  // The runtime takes the module from here rather than fetching it.
  Module: { wasmBinary: fs.readFileSync(modulePath) },
  document,
  navigator: { language: 'es' },
  location: { protocol: 'file:', href: 'file:///movarel.html', hash: '', pathname: '/' },
  history: { state: null, replaceState() {} },
  devicePixelRatio: 1,
  addEventListener() {},
  removeEventListener() {},
  matchMedia: () => ({ matches: false, addEventListener() {}, removeEventListener() {} }),
  ResizeObserver: Observer,
  performance: { mark() {}, now: () => 0 },
  TextEncoder,
  TextDecoder,
  atob,
  setTimeout,
  clearTimeout,
  console
};
context.window = context;
context.self = context;
vm.createContext(context);
vm.runInContext(fs.readFileSync(scriptPath, 'utf8'), context, { filename: scriptPath });

// The section the program has shown: the title screen, once its start has run.
function shown() {
  const stage = document.getElementById('movarel');
  return stage.children.filter((el) => el.localName === 'section' && !el.hidden);
}

const deadline = Date.now() + 20000;
(function wait() {
  const sections = shown();
  if (sections.length !== 1) {
    if (Date.now() > deadline) {
      console.error(`prerender: the program showed ${sections.length} screens`);
      process.exit(1);
    }
    setTimeout(wait, 5);
    return;
  }
  const rules = [];
  (function strip(el) {
    if (!(el instanceof Element)) return;
    // The copy names nothing: the program's own screen holds the names.
    el.removeAttribute('id');
    el.removeAttribute('aria-labelledby');
    const declarations = el.style.cssText;
    if (declarations) {
      const name = `pre${rules.length}`;
      rules.push([name, declarations.split('; ').map((d) => `${d} !important`).join('; ')]);
      el.classList.add(name);
    }
    el.childNodes.forEach(strip);
  })(sections[0]);
  // The family the program sets its texts in, which the style sheet gives the faces it carries.
  const words = context.Module._movarel_page_words;
  const face = words ? JSON.parse(context.UTF8ToString(words())).face : null;
  process.stdout.write(JSON.stringify({ markup: sections[0].serialise(), rules, face }));
  process.exit(0);
})();
