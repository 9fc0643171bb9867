// The browser build's speed beside the native program's, from one run on one
// machine: main loop passes per second at dly 1 and dly 0 and presented
// frames per second in headless Chromium, read from window.korvelande over
// the same seconds as the native figures (bench/web_speed.cc under Xvfb),
// both in the 1024x768 mode after the start-up demonstration, the two sides
// in turn for a few rounds; the ratios of the medians against their targets;
// the gzipped size of the web folder.
//   node bench/web_speed.mjs WEB_FOLDER SECONDS ROUNDS NATIVE_PROGRAM ARTEFACT_DIR
// NATIVE_PROGRAM SECONDS prints "dly1 PASSES/S PRESENTS/S" and "dly0 ..."
// (bench/web_speed.sh builds it and runs this with DISPLAY on an Xvfb).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { afterDemo, sleep, start } from '../tests/web/lib.mjs';

const [webDir, secondsArg, roundsArg, nativeCmd, artRoot] = process.argv.slice(2);
if (!webDir || !secondsArg || !roundsArg || !nativeCmd || !artRoot) {
  console.error('usage: node bench/web_speed.mjs WEB_FOLDER SECONDS ROUNDS NATIVE_PROGRAM ARTEFACT_DIR');
  process.exit(2);
}
const seconds = Number(secondsArg), rounds = Number(roundsArg);

// One run of the native program: { dly1: {passes, presents}, dly0: ... }.
function runNative() {
  const r = spawnSync(nativeCmd, [String(seconds)], { encoding: 'utf8', timeout: 120000 });
  if (r.status !== 0) throw new Error(`${nativeCmd} failed (${r.status}): ${r.stderr}`);
  const out = {};
  for (const line of r.stdout.split('\n')) {
    const [name, passes, presents] = line.trim().split(/\s+/);
    if (name) out[name] = { passes: Number(passes), presents: Number(presents) };
  }
  return out;
}

const t = await start(import.meta.url, [webDir, artRoot]);
const { p } = await afterDemo(t);
const cdp = await t.context.newCDPSession(t.page);
const measure = async () => {
  const read = () => t.page.evaluate(() => ({ ...window.korvelande, now: performance.now() }));
  const a = await read();
  await sleep(seconds * 1000);
  const b = await read();
  const s = (b.now - a.now) / 1000;
  return { passes: (b.passes - a.passes) / s, presents: (b.presents - a.presents) / s };
};
const delay = async () => t.text(await t.shot('delay'), ...p.dly, 4).trim();
const setDelay = async (key, want) => {
  if ((await delay()) === want) return;
  await t.page.keyboard.press(key);
  await t.until(async () => (await delay()) === want, 5000, `'${key}' did not set dly to ${want}`);
};
// The machine is shared: the two sides take turns, round after round, and
// the page is frozen while the native program runs.
const runs = { web1: [], web0: [], nat1: [], nat0: [] };
for (let r = 0; r < rounds; r++) {
  await cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
  const n = runNative();
  await cdp.send('Page.setWebLifecycleState', { state: 'active' });
  await sleep(1000);
  await setDelay('W', '1');
  const w1 = await measure();
  await setDelay('w', '0');
  const w0 = await measure();
  runs.web1.push(w1), runs.web0.push(w0), runs.nat1.push(n.dly1), runs.nat0.push(n.dly0);
  t.log(`round ${r + 1}: dly 1 ${w1.passes.toFixed(0)} / ${n.dly1.passes.toFixed(0)} passes/s, ` +
        `dly 0 ${w0.passes.toFixed(0)} / ${n.dly0.passes.toFixed(0)}, ${w1.presents.toFixed(1)} fps`);
}
const median = (list, key) => {
  const v = list.map((x) => x[key]).sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};
const web1 = { passes: median(runs.web1, 'passes'), presents: median(runs.web1, 'presents') };
const web0 = { passes: median(runs.web0, 'passes'), presents: median(runs.web0, 'presents') };
const native = {
  dly1: { passes: median(runs.nat1, 'passes'), presents: median(runs.nat1, 'presents') },
  dly0: { passes: median(runs.nat0, 'passes'), presents: median(runs.nat0, 'presents') },
};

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
console.log(`KORVELANDE in headless Chromium and natively (SDL under Xvfb), 1024x768 mode, medians of ${rounds} rounds of ${seconds} s`);
console.log('measured            browser   native   ratio  target');
for (const [name, w, n, target] of rows) {
  const r = n > 0 ? w / n : NaN;
  console.log(`${name.padEnd(18)} ${fmt(w).padStart(8)} ${fmt(n).padStart(8)} ${ratio(w, n).padStart(7)}  >= ${target}${r >= target ? '' : '  (below)'}`);
}
console.log(`${'frames/s at dly 1'.padEnd(18)} ${fmt(web1.presents).padStart(8)} ${fmt(native.dly1?.presents).padStart(8)} ${ratio(web1.presents, 50).padStart(7)}  >= 50 fps (ratio to 50)${web1.presents >= 50 ? '' : '  (below)'}`);
console.log(`${'frames/s at dly 0'.padEnd(18)} ${fmt(web0.presents).padStart(8)} ${fmt(native.dly0?.presents).padStart(8)} ${ratio(web0.presents, 50).padStart(7)}  >= 50 fps (ratio to 50)${web0.presents >= 50 ? '' : '  (below)'}`);
console.log(`web folder: ${raw} bytes, ${gz} gzipped (gzip -9 file by file: ${files.join(', ')})`);
await t.pass();
