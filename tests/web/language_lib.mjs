// What the language tests know of the program's texts: the languages and
// the page's texts as the web folder's texts.js has them, each language's
// help line 0 as its table (texts/texts_<code>.cpp) writes it, and what the
// page and its canvas show of a language.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { helpTop } from './lib.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const TABLES = path.join(here, '..', '..', 'texts');

// { LANGUAGES, PAGE_TEXTS } of the folder's texts.js.
export function catalogue(webDir) {
  return import(pathToFileURL(path.resolve(webDir, 'texts.js')).href);
}

// The first entry of the table's help lines, its C string literals joined
// and their escapes read, the CP437 bytes as Unicode.
export function helpLine0(code) {
  const src = fs.readFileSync(path.join(TABLES, `texts_${code}.cpp`), 'latin1');
  const at = src.search(/\.help\s*=\s*\{/);
  if (at < 0) throw new Error(`texts_${code}.cpp: no .help`);
  const bytes = [];
  let i = src.indexOf('{', at) + 1;
  for (;;) {
    if (/\s/.test(src[i])) i++;
    else if (src.startsWith('/*', i)) i = src.indexOf('*/', i) + 2;
    else if (src.startsWith('//', i)) i = src.indexOf('\n', i);
    else if (src[i] === '"') {
      for (i++; src[i] !== '"'; i++) {
        if (src[i] !== '\\') {
          bytes.push(src.charCodeAt(i));
          continue;
        }
        const m = /^x([0-9a-fA-F]{1,2})|^([0-7]{1,3})|^(.)/s.exec(src.slice(i + 1, i + 4));
        if (m[1]) bytes.push(parseInt(m[1], 16));
        else if (m[2]) bytes.push(parseInt(m[2], 8));
        else bytes.push({ n: 10, t: 9 }[m[3]] ?? m[3].charCodeAt(0));
        i += m[0].length;
      }
      i++;
    } else if (src[i] === ',' || src[i] === '}') break;
    else throw new Error(`texts_${code}.cpp: '${src.slice(i, i + 20)}' in help line 0`);
  }
  const r = spawnSync('python3', ['-c', 'import sys; sys.stdout.write(bytes.fromhex(sys.argv[1]).decode("cp437"))',
    Buffer.from(bytes).toString('hex')], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`cp437: ${r.stderr}`);
  return r.stdout.replace(/ +$/, '');
}

// The help pane's first line in a shot of the 1024x768 mode, its 128 cells.
export function shownHelpLine0(t, img, layout) {
  if (img.w !== 1024 || img.h !== 768) return `(a ${img.w}x${img.h} canvas)`;
  return t.text(img, 0, helpTop(layout), 128).replace(/ +$/, '');
}

// The page's texts where they stand, by catalogue name: the buttons'
// titles, the Escape and Enter labels, "Recommencer", the language
// choice's label and title.
const TITLES = {
  '#btn-c': 'PageTitleBackground', '#btn-C': 'PageTitleColours', '#btn-star': 'PageTitleSettings',
  '#btn-f6': 'PageTitleModes', '#btn-esc': 'PageTitleQuit', '#btn-enter': 'PageTitleEnter',
  '#btn-backspace': 'PageTitleErase', '#language-choice': 'PageLanguageTitle',
};
const LABELS = {
  '#btn-esc': 'PageButtonEscape', '#btn-enter': 'PageButtonEnter', '#restart': 'PageRestart',
  '#language-choice > span': 'PageLanguageLabel',
};

// What of the page is not in language code's texts (an empty list when
// all is): the document's language, the choice's value, every title and
// label above.
export async function pageMismatches(page, texts, code) {
  const got = await page.evaluate(([titles, labels]) => {
    const el = (sel) => document.querySelector(sel);
    return {
      lang: document.documentElement.lang,
      choice: el('#language').value,
      titles: Object.fromEntries(Object.keys(titles).map((s) => [s, el(s) ? el(s).title : null])),
      labels: Object.fromEntries(Object.keys(labels).map((s) => [s, el(s) ? el(s).textContent : null])),
    };
  }, [TITLES, LABELS]);
  const want = texts[code];
  const bad = [];
  if (got.lang !== code) bad.push(`<html lang="${got.lang}">`);
  if (got.choice !== code) bad.push(`the language choice reads '${got.choice}'`);
  for (const [sel, name] of Object.entries(TITLES)) {
    if (got.titles[sel] !== want[name]) bad.push(`${sel} title '${got.titles[sel]}', not '${want[name]}'`);
  }
  for (const [sel, name] of Object.entries(LABELS)) {
    if (got.labels[sel] !== want[name]) bad.push(`${sel} reads '${got.labels[sel]}', not '${want[name]}'`);
  }
  return bad;
}

// Waits until the program shows language code's help line 0 and the page
// all its texts; fails with what differs.
export async function expectLanguage(t, layout, texts, code, what, timeoutMs = 40000) {
  const want = helpLine0(code);
  let line = '';
  let bad = [];
  const shot = `${what}`.replace(/[^A-Za-z0-9_-]+/g, '-');
  await t.until(async () => {
    line = shownHelpLine0(t, await t.shot(shot), layout);
    bad = await pageMismatches(t.page, texts, code);
    return line === want && bad.length === 0;
  }, timeoutMs, `${what}: help line 0 reads '${line}' (want '${want}', see ${shot}.png); ${bad.join('; ') || 'the page texts are right'}`);
  t.log(`${what}: ${code}, '${line.slice(0, 40)}...'`);
}

// Loads url (the page with some address) or reloads the page, and waits
// for the program's 1024x768 mode.
export async function openAt(t, url) {
  if (url === null) await t.page.reload({ waitUntil: 'load' });
  else await t.page.goto(url, { waitUntil: 'load' });
  await t.waitTitle(/ 1024x768$/);
  await t.expectCanvas(1024, 768);
}

// Chooses language code on the page, as a user does with the select.
export function choose(page, code) {
  return page.evaluate((c) => {
    const select = document.getElementById('language');
    select.value = c;
    select.dispatchEvent(new Event('change', { bubbles: true }));
  }, code);
}
