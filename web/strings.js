// The page's language and its own texts, looked up by name. The texts of
// every language come from texts.js, which the build writes from the
// program's own tables (texts/), so that the page and the program speak
// alike; its list of languages is the one offered. fallback.js keeps its
// texts itself: it runs where no module does.
import { LANGUAGES, PAGE_TEXTS } from './texts.js';

export { LANGUAGES };

// Where the page remembers the language chosen on it.
const STORAGE_KEY = 'korvelande.language';

let current = LANGUAGES[0];  // French, the program's own

export function language() { return current; }

// The code of ours a value from outside names (the address, the storage),
// or null: the code itself, in any case; nothing else is ever used.
function ours(value) {
  if (typeof value !== 'string' || value.length > 8) return null;
  const code = value.toLowerCase();
  return LANGUAGES.includes(code) ? code : null;
}

function fromAddress() {
  return ours(new URLSearchParams(location.search).get('lang'));
}

// A storage the browser refuses (a private window, blocked cookies: the
// getter itself may throw) remembers nothing.
function remembered() {
  try {
    return ours(window.localStorage.getItem(STORAGE_KEY));
  } catch {
    return null;
  }
}

// The first of the browser's preferred languages ("de-AT", "en") whose
// primary subtag is one of ours.
function fromBrowser() {
  const tags = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
  for (const tag of tags) {
    const code = ours(typeof tag === 'string' ? tag.split('-')[0] : null);
    if (code) return code;
  }
  return null;
}

// The language of this load: the address's ?lang=, else the one last
// chosen on the page, else the browser's, else French.
export function chooseLanguage() {
  setLanguage(fromAddress() ?? remembered() ?? fromBrowser() ?? LANGUAGES[0]);
  return current;
}

// The language chosen on the page: shown, remembered for the next loads,
// and put in the address where the address names one (so that a reload
// keeps it).
export function chooseOnPage(code) {
  setLanguage(code);
  try {
    window.localStorage.setItem(STORAGE_KEY, current);
  } catch { /* not remembered */ }
  const url = new URL(location.href);
  if (url.searchParams.has('lang')) {
    url.searchParams.set('lang', current);
    history.replaceState(history.state, '', url);
  }
}

// Shows the page in language code (one of ours; anything else is French):
// the document's language and every element's text (data-text) and title
// (data-title) named in index.html.
export function setLanguage(code) {
  current = ours(code) ?? LANGUAGES[0];
  document.documentElement.lang = current;
  for (const el of document.querySelectorAll('[data-text]')) el.textContent = text(el.dataset.text);
  for (const el of document.querySelectorAll('[data-title]')) el.title = text(el.dataset.title);
}

// The text called name in language code, each {key} in it replaced by
// values[key].
export function textIn(code, name, values = {}) {
  const t = PAGE_TEXTS[code] && PAGE_TEXTS[code][name];
  if (t === undefined) throw new Error(`no page text '${name}' in '${code}'`);
  return t.replace(/\{(\w+)\}/g, (all, key) => (Object.hasOwn(values, key) ? String(values[key]) : all));
}

// The same in the page's language.
export function text(name, values = {}) {
  return textIn(current, name, values);
}
