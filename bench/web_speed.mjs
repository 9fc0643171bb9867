// The browser build's speed beside the native program's, from one run on one
// machine: main loop passes per second at dly 1 and dly 0 and presented
// frames per second in headless Chromium, read from window.korvelande over
// the same seconds as the native figures (bench/web_speed.cc under Xvfb),
// both in the 1024x768 mode after the start-up demonstration; the ratios
// against their targets; the gzipped size of the web folder.
//   node bench/web_speed.mjs WEB_FOLDER SECONDS NATIVE_FIGURES_FILE ARTEFACT_DIR
// (bench/web_speed.sh runs it.)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { afterDemo, sleep, start } from '../tests/web/lib.mjs';

const [webDir, secondsArg, nativeFile, artRoot] = process.argv.slice(2);
if (!webDir || !secondsArg || !nativeFile || !artRoot) {
  console.error('usage: node bench/web_speed.mjs WEB_FOLDER SECONDS NATIVE_FIGURES_FILE ARTEFACT_DIR');
  process.exit(2);
}
const seconds = Number(secondsArg);

// "dly1 PASSES PRESENTS" lines of the native run.
const native = {};
for (const line of fs.readFileSync(nativeFile, 'utf8').split('\n')) {
  const [name, passes, presents] = line.trim().split(/\s+/);
  if (name) native[name] = { passes: Number(passes), presents: Number(presents) };
}

const t = await start(import.meta.url, [webDir, artRoot]);
const { p } = await afterDemo(t);
const measure = async () => {
  const read = () => t.page.evaluate(() => ({ ...window.korvelande, now: performance.now() }));
  const a = await read();
  await sleep(seconds * 1000);
  const b = await read();
  const s = (b.now - a.now) / 1000;
  return { passes: (b.passes - a.passes) / s, presents: (b.presents - a.presents) / s };
};
const delay = async () => t.text(await t.shot('delay'), ...p.dly, 4).trim();
t.check((await delay()) === '1', 'the demonstration did not leave dly at 1');
const web1 = await measure();
await t.page.keyboard.press('w');
await t.until(async () => (await delay()) === '0', 5000, "'w' did not set dly to 0");
const web0 = await measure();

let raw = 0, gz = 0;
const files = [];
for (const f of fs.readdirSync(webDir).sort()) {
  const full = path.join(webDir, f);
  if (!fs.statSync(full).isFile()) continue;
  const data = fs.readFileSync(full);
  const z = zlib.gzipSync(data, { level: 9 }).length;
  raw += data.length;
  gz += z;
  files.push(`${f} ${data.length} -> ${z}`);
}

const fmt = (v) => (Number.isFinite(v) ? v.toFixed(1) : '-');
const ratio = (a, b) => (b > 0 ? (a / b).toFixed(2) : '-');
const rows = [
  ['passes/s at dly 1', web1.passes, native.dly1?.passes, 0.9],
  ['passes/s at dly 0', web0.passes, native.dly0?.passes, 0.6],
];
console.log(`KORVELANDE in headless Chromium and natively (SDL under Xvfb), 1024x768 mode, ${seconds} s each`);
console.log('measured            browser   native   ratio  target');
for (const [name, w, n, target] of rows) {
  const r = n > 0 ? w / n : NaN;
  console.log(`${name.padEnd(18)} ${fmt(w).padStart(8)} ${fmt(n).padStart(8)} ${ratio(w, n).padStart(7)}  >= ${target}${r >= target ? '' : '  (below)'}`);
}
console.log(`${'frames/s at dly 1'.padEnd(18)} ${fmt(web1.presents).padStart(8)} ${fmt(native.dly1?.presents).padStart(8)} ${ratio(web1.presents, 50).padStart(7)}  >= 50 fps (ratio to 50)${web1.presents >= 50 ? '' : '  (below)'}`);
console.log(`${'frames/s at dly 0'.padEnd(18)} ${fmt(web0.presents).padStart(8)} ${fmt(native.dly0?.presents).padStart(8)} ${ratio(web0.presents, 50).padStart(7)}  >= 50 fps (ratio to 50)${web0.presents >= 50 ? '' : '  (below)'}`);
console.log(`web folder: ${raw} bytes, ${gz} gzipped (gzip -9 file by file: ${files.join(', ')})`);
await t.pass();
