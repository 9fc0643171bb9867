// The lesson's buttons on the page, after the start-up demonstration
// (paused, so that the picture stands still):
//   Enregistrer  (and F7, kept from the browser) downloads
//                scene-<date>_<time>.korvelande, the scene's JSON, a second
//                one of the same second under a name of its own; the native
//                replay player opens that file to a frame, and
//   Ouvrir       of the file in the browser gives that same frame (a scene
//                written by one front end opens in the other);
//   Lien         a link that carries the scene, in the clipboard (Chromium
//                reads it back) and the page's field; new pages of it, and of
//                its plain form, give the same frame, as does the link pasted
//                into an open page and "Recommencer" there; broken links and one
//                that inflates past any scene give one line, and the program
//                runs as without them;
//   Image        a PNG that decodes to the canvas's pixels;
//   Film         "Arrêter" while it records, a GIF of the console's frame
//                count whose last frame is the canvas; back to "Film" when a
//                mode switch ends a film by itself;
//   bad files    (truncated, too large, garbage under a name of markup)
//                dropped on the page: one plain line on the console panel
//                and over the help pane each, the animation unchanged.
// The native player: KORVELANDE_REPLAY_NATIVE, else korvelande_replay in
// the current folder (ctest runs the tests in build/tests).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {
  afterDemo, decodePng, ENGINE, helpTop, sleep, start,
} from './lib.mjs';

const SIZE = [1024, 768];
// Pixels two front ends' pictures may differ by where their math libraries
// round a value differently (as the replay test allows).
const HANDFUL = 8;

const t = await start(import.meta.url);
const native = process.env.KORVELANDE_REPLAY_NATIVE || path.resolve('korvelande_replay');
await t.check(fs.existsSync(native), `no native replay player at ${native}`);

// --- helpers ---------------------------------------------------------------------
const consoleText = (page = t.page) => page.evaluate(() => document.getElementById('console').textContent);

// Every download the page offers, as the test sees it: its name, its type,
// its bytes (the Blob behind the link). In Firefox the download itself is
// withheld (a headless profile would save it into the home folder).
async function watchDownloads(page) {
  await page.evaluate((withhold) => {
    const blobs = new Map();
    const create = URL.createObjectURL;
    URL.createObjectURL = (b) => {
      const u = create.call(URL, b);
      blobs.set(u, b);
      return u;
    };
    window.kvDownloads = [];
    document.addEventListener('click', (e) => {
      const a = e.target;
      if (!(a instanceof HTMLAnchorElement) || !a.download) return;
      if (withhold) e.preventDefault();
      const blob = blobs.get(a.href);
      const entry = { name: a.download, type: blob ? blob.type : null, b64: null };
      window.kvDownloads.push(entry);
      if (blob) {
        blob.arrayBuffer().then((buf) => {
          const bytes = new Uint8Array(buf);
          let s = '';
          for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
          entry.b64 = btoa(s);
        });
      }
    }, true);
  }, ENGINE === 'firefox');
}
let downloadsSeen = 0;
async function nextDownload(what) {
  const d = await t.until(() => t.page.evaluate((n) => {
    const e = window.kvDownloads[n];
    return e && e.b64 !== null ? e : null;
  }, downloadsSeen), 20000, `no download after ${what}`);
  downloadsSeen++;
  return { name: d.name, type: d.type, bytes: Buffer.from(d.b64, 'base64') };
}

// The canvas once it stands still (two shots alike).
async function stillShot(name, page = t.page) {
  const saved = t.page;
  t.page = page;
  try {
    // The browser encodes the same pixels to the same PNG bytes.
    let a = fs.readFileSync((await t.shot(name)).file);
    for (let i = 0; i < 40; i++) {
      await sleep(150);
      const b = await t.shot(name);
      const bytes = fs.readFileSync(b.file);
      if (bytes.equals(a)) return b;
      a = bytes;
    }
    return t.fail(`the canvas does not stand still (${name}.png)`);
  } finally {
    t.page = saved;
  }
}

// Whether two shots have the same pixels in a region.
function sameRegion(a, b, x0, y0, cw, ch) {
  for (let y = y0; y < y0 + ch; y++) {
    for (let x = x0; x < x0 + cw; x++) {
      const p = a.px(x, y), q = b.px(x, y);
      if (p[0] !== q[0] || p[1] !== q[1] || p[2] !== q[2]) return false;
    }
  }
  return true;
}

// Pixels where shot img differs from RGB frame rgb (w x h), and the first few.
function differing(img, rgb, w, h) {
  let n = 0;
  const where = [];
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const p = img.px(x, y), i = (y * w + x) * 3;
      if (p[0] !== rgb[i] || p[1] !== rgb[i + 1] || p[2] !== rgb[i + 2]) {
        n++;
        if (where.length < 5) where.push(`(${x}, ${y})`);
      }
    }
  }
  return { n, where: where.join(' ') };
}
function ppm(file, rgb, w, h) {
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${w} ${h}\n255\n`), rgb]));
}

// The frame the native player shows after opening the scene file.
function nativeFrame(file) {
  const r = spawnSync(native, ['--scene', file, '50', '--size', SIZE.join('x')],
    { encoding: 'latin1', maxBuffer: 1 << 28, timeout: 60000 });
  if (r.status !== 0) throw new Error(`${native} --scene ${file}: status ${r.status} ${r.stderr}`);
  const line = r.stdout.split('\n').find((l) => l.startsWith('frame '));
  const [, , w, h, hex] = line.split(' ');
  return { w: Number(w), h: Number(h), rgb: Buffer.from(hex, 'hex') };
}

async function sameFrame(img, frame, what) {
  await t.check(img.w === frame.w && img.h === frame.h, `${what}: ${img.w}x${img.h}, not ${frame.w}x${frame.h}`);
  const d = differing(img, frame.rgb, frame.w, frame.h);
  t.log(`${what}: ${d.n} pixels differ ${d.where}`);
  if (d.n > HANDFUL) ppm(path.join(t.art, `${img.file ? path.basename(img.file, '.png') : 'frame'}.expected.ppm`), frame.rgb, frame.w, frame.h);
  await t.check(d.n <= HANDFUL, `${what}: ${d.n} pixels differ ${d.where} (see ${img.file})`);
}

// A file dropped on the page, made in the page: bytes from a description.
async function drop(name, make) {
  await t.page.evaluate(([n, m]) => {
    let bytes;
    if (m.text !== undefined) bytes = new TextEncoder().encode(m.text);
    else {
      bytes = new Uint8Array(m.size);
      for (let i = 0; i < bytes.length; i++) bytes[i] = (i * 7919 + 13) & 255;
    }
    const dt = new DataTransfer();
    dt.items.add(new File([bytes], n));
    const at = document.getElementById('screen');
    for (const type of ['dragenter', 'dragover', 'drop']) {
      at.dispatchEvent(new DragEvent(type, { dataTransfer: dt, bubbles: true, cancelable: true }));
    }
  }, [name, make]);
}

// --- the scene after the demonstration, saved -----------------------------------
const { layout, w, h } = await afterDemo(t, SIZE.join('x'));
await watchDownloads(t.page);
await t.page.keyboard.press('p');
await stillShot('paused');
const real = ENGINE === 'chromium' ? t.page.waitForEvent('download', { timeout: 20000 }) : null;
await t.page.click('#btn-save');
const saved = await nextDownload('Enregistrer');
t.log(`Enregistrer: ${saved.name}, ${saved.type}, ${saved.bytes.length} bytes`);
await t.check(/^scene-\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.korvelande$/.test(saved.name), `the scene's name is ${saved.name}`);
await t.check(saved.type === 'application/x-korvelande-scene', `the scene's type is ${saved.type}`);
const json = JSON.parse(saved.bytes.toString('utf8'));
await t.check(json.format === 'korvelande-scene' && json.version === 1, `not a scene: ${saved.bytes.toString('utf8', 0, 80)}`);
if (real) {
  const d = await real;
  const got = fs.readFileSync(await d.path());
  await t.check(d.suggestedFilename() === saved.name && got.equals(saved.bytes),
    `the browser downloaded ${d.suggestedFilename()} (${got.length} bytes), not the scene`);
}
await t.until(async () => (await consoleText()).includes(`Scène enregistrée : ${saved.name}`), 5000,
  'the console panel does not say where the scene went');
// F7 on the keyboard does the same, kept from the browser (which would
// offer caret browsing); a second scene of the same second gets a name of
// its own.
await t.page.evaluate(() => window.addEventListener('keydown', (e) => { window.kvF7 = e.defaultPrevented; }));
await t.page.keyboard.press('F7');
const again = await nextDownload('F7');
const base = saved.name.replace(/\.korvelande$/, '');
await t.check(again.bytes.equals(saved.bytes) && again.name !== saved.name &&
  (again.name.startsWith(`${base}-`) || !again.name.startsWith(base)),
  `F7 downloaded ${again.name} (${again.bytes.length} bytes) after ${saved.name}`);
await t.check(await t.page.evaluate(() => window.kvF7 === true), 'the browser was left F7');
const sceneFile = path.join(t.art, saved.name);
fs.writeFileSync(sceneFile, saved.bytes);
const opened = nativeFrame(sceneFile);

// --- Ouvrir: the file chooser ----------------------------------------------------
if (ENGINE === 'chromium') {
  const chooser = t.page.waitForEvent('filechooser', { timeout: 10000 });
  await t.page.click('#btn-open');
  await (await chooser).setFiles(sceneFile);
} else {
  // puppeteer gives the input its file; the button only clicks it.
  await (await t.page.raw.$('#lesson-file')).uploadFile(sceneFile);
}
await t.until(async () => (await consoleText()).includes(`Scène ouverte : ${saved.name}`), 10000,
  'the console panel does not say the scene opened');
const inBrowser = await stillShot('opened');
await sameFrame(inBrowser, opened, 'the scene opened in the browser beside the native player');
// The same file dropped on the page: the same state as the screen's, and
// the screen built again all the same.
await drop(saved.name, { text: saved.bytes.toString('utf8') });
await t.until(async () => (await consoleText()).split(`Scène ouverte : ${saved.name}`).length === 3, 10000,
  'the file dropped did not open');
await sameFrame(await stillShot('dropped'), opened, 'the scene dropped on the page');

// --- Lien ---------------------------------------------------------------------------
if (ENGINE === 'chromium') await t.context.grantPermissions(['clipboard-read', 'clipboard-write']);
await t.page.click('#btn-link');
const link = await t.until(() => t.page.evaluate(() => {
  const f = document.getElementById('link-field');
  return !document.getElementById('link-box').hidden && !f.hidden && f.value;
}), 10000, 'Lien shows no link');
const noteText = () => t.page.evaluate(() => document.getElementById('link-note').textContent);
t.log(`Lien: ${link.length} characters, '${await noteText()}'`);
await t.check(link.startsWith(`${t.server.url}#scene=d.`), `the link is ${link.slice(0, 80)}...`);
if (ENGINE === 'chromium') {
  await t.until(async () => (await noteText()).startsWith('Lien copié'), 5000, `the note says '${await noteText()}'`);
  const clip = await t.page.evaluate(() => navigator.clipboard.readText());
  await t.check(clip === link, `the clipboard holds ${clip.slice(0, 80)}`);
}
// New pages of such addresses: the scene, in place of the demonstration
// (the page's link, deflated; the plain form of browsers that cannot
// deflate); a broken link or one that inflates past any scene's size: one
// line, and the program runs as without one. Each a new load (another
// query), not a move within the page.
const b64url = (buf) => buf.toString('base64').replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
const LINKS = [
  [link, null],
  [`${t.server.url}?plain#scene=p.${b64url(saved.bytes)}`, null],
  [`${t.server.url}?bad#scene=d.AAAAAAAA`, 'Le lien ne porte pas de scène lisible'],
  [`${t.server.url}?markup#scene=x.<b>bold</b>`, 'Le lien ne porte pas de scène lisible'],
  [`${t.server.url}?bomb#scene=d.${b64url(zlib.deflateRawSync(Buffer.alloc(65 << 20, 32)))}`,
    'Scène non ouverte : lien : fichier trop grand (plus de 16 Mo)'],
];
const viewport = t.page.viewportSize();
const other = await t.context.newPage();
other.on('console', (m) => t.consoleLog.push(`link page ${m.type()}: ${m.text()}`));
await other.setViewportSize(viewport);
for (const [address, line] of LINKS) {
  const what = address.slice(t.server.url.length, t.server.url.length + 24);
  await other.goto(address, { waitUntil: 'load', timeout: 60000 });
  const want = line ?? 'Scène ouverte : lien';
  await t.until(async () => (await consoleText(other)).includes(want), 20000, `no line '${want}' for the link ${what}`);
  if (!line) {
    await sameFrame(await stillShot('link', other), opened, `the scene of the link ${what}`);
    continue;
  }
  const st = await other.evaluate(() => ({ ...window.korvelande, bold: document.querySelectorAll('#side b').length }));
  await sleep(300);
  const later = await other.evaluate(() => window.korvelande.passes);
  t.log(`the link ${what}: '${want}'`);
  await t.check(!st.ended && st.bold === 0 && later > st.passes, `after the link ${what}: ${JSON.stringify(st)}`);
}
// The link pasted into the address of the open page opens in its run; and
// "Recommencer" opens it again.
await other.evaluate((hash) => { location.hash = hash; }, new URL(link).hash);
await t.until(async () => (await consoleText(other)).includes('Scène ouverte : lien'), 10000,
  'the link pasted into the open page opened no scene');
await sameFrame(await stillShot('link-pasted', other), opened, 'the scene of the link pasted');
await other.keyboard.press('Escape');
await sleep(300);
await other.keyboard.press('y');
await t.until(() => other.evaluate(() => window.korvelande.ended), 10000, 'the program did not end');
await other.click('#restart');
await t.until(async () => (await consoleText(other)).includes('Scène ouverte : lien'), 20000,
  '"Recommencer" did not open the link\'s scene again');
await sameFrame(await stillShot('link-restarted', other), opened, 'the scene of the link after Recommencer');
// (Firefox's adapter page has no close of its own.)
await (other.raw ?? other).close();

// --- Image --------------------------------------------------------------------------
await t.page.click('#btn-picture');
const picture = await nextDownload('Image');
await t.check(/^image-\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.png$/.test(picture.name) && picture.type === 'image/png',
  `the picture is ${picture.name}, ${picture.type}`);
fs.writeFileSync(path.join(t.art, picture.name), picture.bytes);
const png = decodePng(picture.bytes);
const canvas = await stillShot('picture');
const rgb = Buffer.alloc(png.w * png.h * 3);
for (let y = 0; y < png.h; y++) for (let x = 0; x < png.w; x++) rgb.set(png.px(x, y), (y * png.w + x) * 3);
const pd = differing(canvas, rgb, png.w, png.h);
await t.check(png.w === w && png.h === h && pd.n === 0, `the PNG (${png.w}x${png.h}) differs from the canvas in ${pd.n} pixels ${pd.where}`);

// --- Film ---------------------------------------------------------------------------
const filmButton = () => t.page.evaluate(() => {
  const b = document.getElementById('btn-film');
  return `${b.textContent} ${b.getAttribute('aria-pressed')}`;
});
// The red mark in the window's top right corner (never in the film).
const markShown = async () => {
  const img = await t.shot('film-mark');
  const [r, g, b] = img.px(w - 13, 12);
  return r === 255 && g === 0 && b === 0;
};
await t.page.keyboard.press('P');  // the animation runs again
await t.page.click('#btn-film');
await t.until(async () => (await filmButton()) === 'Arrêter true', 5000, `the Film button reads '${await filmButton()}' while recording`);
await t.until(markShown, 5000, 'no red mark while the film records (film-mark.png)');
await sleep(1200);
await t.page.keyboard.press('p');
await sleep(300);
await t.page.click('#btn-film');
const film = await nextDownload('Film');
await t.until(async () => (await filmButton()) === 'Film false', 5000, `the Film button reads '${await filmButton()}' after the film`);
await t.check(/^film-\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.gif$/.test(film.name) && film.type === 'image/gif',
  `the film is ${film.name}, ${film.type}`);
const gif = path.join(t.art, film.name);
fs.writeFileSync(gif, film.bytes);
const frames = spawnSync('/usr/bin/identify', ['-format', '%W %H\n', gif], { encoding: 'utf8' }).stdout.trim().split('\n');
const said = /Film enregistré : film-[^ ]+ \((\d+) images/.exec(await consoleText());
t.log(`Film: ${film.name}, ${film.bytes.length} bytes, ${frames.length} frames, the console says ${said && said[1]}`);
await t.check(frames.length >= 5 && frames.every((f) => f === `${w} ${h}`) && said && Number(said[1]) === frames.length,
  `the film's frames: ${frames.length} (${frames[0]}), the console says ${said && said[1]}`);
const last = spawnSync('/usr/bin/convert', [gif, '-coalesce', '-delete', '0--2', '-depth', '8', 'rgb:-'], { maxBuffer: 1 << 26 });
const still = await stillShot('film-end');
const fd = differing(still, last.stdout, w, h);
await t.check(last.status === 0 && fd.n === 0, `the film's last frame differs from the canvas in ${fd.n} pixels ${fd.where}`);
// A film that ends by itself (another graphics mode) gives the button back.
await t.page.click('#btn-film');
await t.until(async () => (await filmButton()) === 'Arrêter true', 5000, 'the second film did not start');
// Shown: the film has its first frame.
await t.until(markShown, 5000, 'no red mark while the second film records');
await t.page.keyboard.press('F4');
await nextDownload('the film a mode switch ended');
await t.until(async () => (await filmButton()) === 'Film false', 5000, `the Film button reads '${await filmButton()}' after the film ended by itself`);
// --- bad files: one line each, nothing changed -------------------------------------
const BAD = [
  ['truncated.korvelande', { text: saved.bytes.toString('utf8', 0, 200) }, 'fichier tronqué'],
  ['large.korvelande', { size: 17 << 20 }, 'fichier trop grand (plus de 16 Mo)'],
  ['<img src=x onerror="window.kvMarkup=1">.korvelande', { size: 300 }, 'texte illisible'],
];
await t.page.keyboard.press('F5');
await t.waitTitle(/ 1024x768$/);
const before = await stillShot('before-bad-files');
for (const [name, make, why] of BAD) {
  await drop(name, make);
  const line = `Scène non ouverte : ${name} : ${why}`;
  await t.until(async () => (await consoleText()).includes(line), 10000, `no line '${line}' on the console panel`);
  const img = await stillShot(`bad-${BAD.findIndex((b) => b[0] === name)}`);
  const shown = t.text(img, 0, helpTop(layout), 80, { fg: '255,200,0' }).replace(/ +$/, '');
  t.log(`${name}: over the help pane '${shown}'`);
  await t.check(shown.startsWith('Scène non ouverte : '), `the window says '${shown}' for ${name}`);
  // The animation area is the scene's still.
  await t.check(sameRegion(img, before, 0, 0, w, layout.top),
    `${name} changed the animation (see ${img.file})`);
}
const markup = await t.page.evaluate(() => ({ ran: window.kvMarkup === 1, img: document.querySelectorAll('#side img').length }));
await t.check(!markup.ran && markup.img === 0, `a file's name was read as markup: ${JSON.stringify(markup)}`);

await t.pass();
