// The page in every language of texts.js (the list grows with the tables),
// 1024x768 mode. ?lang=<code> gives the program in that language (its help
// line 0, read off the canvas, is its table's) and the page's texts in it
// (button titles, the Escape and Enter labels, "Recommencer", the language
// choice, the document's lang), and remembers nothing. The language choice
// on the page, while the program runs, starts it again in Italian (English
// while there is no Italian) without fetching the program again, the run
// it replaced stopped for good; the choice holds through a reload, a load
// without ?lang and "Recommencer" (whose end panel speaks it).
import { afterDemo, LAYOUT, sleep, start } from './lib.mjs';
import { catalogue, choose, expectLanguage, openAt } from './language_lib.mjs';

const t = await start(import.meta.url);
const { LANGUAGES, PAGE_TEXTS } = await catalogue(t.webDir);
const layout = LAYOUT['1024x768'];
t.log(`languages of texts.js: ${LANGUAGES.join(', ')}`);
await afterDemo(t);
const page = t.page;
const base = t.server.url;
const stored = () => page.evaluate(() => window.localStorage.getItem('korvelande.language'));

// The choice offers every language under its own name, in the list's order.
const options = await page.evaluate(() => [...document.querySelectorAll('#language option')]
  .map((o) => [o.value, o.textContent, o.lang]));
const wantOptions = LANGUAGES.map((c) => [c, PAGE_TEXTS[c].PageLanguageName, c]);
await t.check(JSON.stringify(options) === JSON.stringify(wantOptions),
  `the language choice offers ${JSON.stringify(options)}, not ${JSON.stringify(wantOptions)}`);

for (const code of LANGUAGES) {
  await openAt(t, `${base}?lang=${code}`);
  await expectLanguage(t, layout, PAGE_TEXTS, code, `lang-${code}`);
  await t.check((await stored()) === null, `?lang=${code} was remembered as '${await stored()}'`);
}

// The choice, made while the program runs: the run it replaces presents no
// more (every run draws from a memory of its own).
const target = LANGUAGES.includes('it') ? 'it' : LANGUAGES.find((c) => c !== 'fr');
await openAt(t, `${base}?lang=fr`);
await t.waitDemo(layout);
await page.evaluate(() => {
  const pg = window.KorvelandePage;
  const present = pg.present;
  window.kvMemories = [];
  pg.present = (heap, ...rest) => {
    if (!window.kvMemories.includes(heap.buffer)) window.kvMemories.push(heap.buffer);
    return present(heap, ...rest);
  };
});
const requests = [];
page.on('request', (r) => { if (/\.(wasm|js)$/.test(r.url())) requests.push(r.url()); });
await choose(page, target);
await expectLanguage(t, layout, PAGE_TEXTS, target, 'chosen');
await t.check(page.url() === `${base}?lang=${target}`, `the address reads ${page.url()} after the choice`);
await t.check((await stored()) === target, `the choice was remembered as '${await stored()}'`);
await t.check(requests.length === 0, `the choice fetched ${requests.join(', ')} again`);
await t.waitDemo(layout);
await page.evaluate(() => { window.kvMemories.length = 0; });
await sleep(1500);
const memories = await page.evaluate(() => window.kvMemories.length);
await t.check(memories === 1, `${memories} runs presented in 1.5 s after the choice, not the new one alone`);

await openAt(t, null);
await expectLanguage(t, layout, PAGE_TEXTS, target, 'reloaded');
await openAt(t, base);
await expectLanguage(t, layout, PAGE_TEXTS, target, 'remembered');

// "Recommencer" after the exit question's y, which every language keeps.
await t.waitDemo(layout);
await page.keyboard.press('Escape');
await sleep(300);
await page.keyboard.press('y');
await t.until(async () => { const s = await t.status(); return s && s.ended; }, 15000, "Escape and 'y' did not end the run");
const end = await page.locator('#end-message').textContent();
await t.check(end === PAGE_TEXTS[target].PageEndFinished, `the end panel reads '${end}'`);
await page.click('#restart');
await expectLanguage(t, layout, PAGE_TEXTS, target, 'restarted');
const errors = t.consoleLog.filter((l) => /^pageerror|Uncaught/.test(l));
await t.check(errors.length === 0, `the page's console holds ${errors.join(' | ')}`);
await t.pass();
