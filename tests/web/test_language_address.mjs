// What decides the page's language beside a clean ?lang=, 1024x768 mode,
// the browser's preferred languages set for each load: an address naming
// none of ours (markup, script, an unknown code, 10 KB) is ignored for the
// browser's first language of ours, or French, and nothing of it reaches
// the page; the address wins over the language remembered; a storage the
// browser refuses (its getter throws) leaves the page working: French from
// a browser of no language of ours, a choice that still restarts the
// program in its language, and nothing remembered by the next load.
import { LAYOUT, start } from './lib.mjs';
import { catalogue, choose, expectLanguage, openAt } from './language_lib.mjs';

const t = await start(import.meta.url);
const { LANGUAGES, PAGE_TEXTS } = await catalogue(t.webDir);
const layout = LAYOUT['1024x768'];
// The first of codes the page has, else French.
const pick = (...codes) => codes.find((c) => LANGUAGES.includes(c)) ?? 'fr';
await t.open({ width: 1024, height: 768 });
const page = t.page;
const base = t.server.url;

// Every later document sees the browser languages and the storage the
// test set in its session storage.
await page.addInitScript(() => {
  let langs = null, refuse = false;
  try {
    langs = sessionStorage.getItem('kv-languages');
    refuse = sessionStorage.getItem('kv-refuse-storage') === '1';
  } catch { return; }
  if (langs !== null) {
    const list = Object.freeze(langs ? langs.split(',') : []);
    Object.defineProperty(Navigator.prototype, 'languages', { configurable: true, get: () => list });
    Object.defineProperty(Navigator.prototype, 'language', { configurable: true, get: () => list[0] });
  }
  if (refuse) {
    Object.defineProperty(window, 'localStorage', { configurable: true,
      get() { throw new DOMException('The operation is insecure.', 'SecurityError'); } });
  }
});
const setUp = (languages, stored, refuse) => page.evaluate(([l, s, r]) => {
  sessionStorage.setItem('kv-languages', l.join(','));
  sessionStorage.setItem('kv-refuse-storage', r ? '1' : '0');
  if (s === null) localStorage.removeItem('korvelande.language');
  else localStorage.setItem('korvelande.language', s);
}, [languages, stored, refuse]);

const MARKUP = 'en"><img src=x onerror=alert(1)>';
const CASES = [
  // [what, query, browser languages, remembered, expected language]
  ['script', '?lang=<script>alert(1)</script>', ['de-DE', 'en-US'], null, pick('de', 'en')],
  ['markup', `?lang=${encodeURIComponent(MARKUP)}`, ['pt-BR'], null, 'fr'],
  ['unknown', '?lang=xx', ['pt-BR', 'EN-gb'], null, pick('en')],
  ['10 KB', `?lang=${'q'.repeat(10240)}`, ['it-CH', 'en'], null, pick('it', 'en')],
  ['empty', '?lang=', ['de-DE', 'en-US'], null, pick('de', 'en')],
  ['address first', `?lang=fr`, ['en-US'], pick('en'), 'fr'],
  ['bad storage', '', ['pt-BR'], '<b>en</b>', 'fr'],
];
for (const [what, query, languages, stored, want] of CASES) {
  await setUp(languages, stored, false);
  await openAt(t, base + query);
  await expectLanguage(t, layout, PAGE_TEXTS, want, `${what}`);
  const html = await page.evaluate(() => document.documentElement.outerHTML + document.title);
  for (const piece of ['alert', 'onerror', '<script>', 'qqqq', '<b>']) {
    await t.check(!html.includes(piece), `${what}: '${piece}' is in the page`);
  }
}

// The storage refused.
await setUp(['pt-BR'], null, true);
await openAt(t, base);
await t.check(await page.evaluate(() => { try { return !window.localStorage; } catch { return true; } }),
  'the page still reaches its storage');
await expectLanguage(t, layout, PAGE_TEXTS, 'fr', 'refused');
const other = pick('it', 'en');
await choose(page, other);
await expectLanguage(t, layout, PAGE_TEXTS, other, 'refused-chosen');
await openAt(t, null);
await expectLanguage(t, layout, PAGE_TEXTS, 'fr', 'refused-reloaded');

const errors = t.consoleLog.filter((l) => /^pageerror|Uncaught/.test(l));
await t.check(errors.length === 0, `the page's console holds ${errors.join(' | ')}`);
await t.pass();
