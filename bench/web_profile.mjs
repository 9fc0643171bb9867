// Where the browser build's main thread spends its time: a CPU profile of
// the page (CDP Profiler, a sample every 100 us) over SECONDS at dly 1 after
// the demonstration, under Chromium's CPU throttling RATE, or paused ('p').
// Prints the figures (passes and frames a second, the main thread's busy
// share and CPU time, the pixels and rectangles a present sends, the waits
// a second and how long they were asked and took) as one JSON line, then
// the functions with the largest self time: a build linked with
// --profiling-funcs names the WebAssembly ones, e.g.
//   NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-webprof \
//     -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs
// Writes the profile (DevTools opens it) and the figures into ARTEFACT_DIR.
// The profiler's own sampling costs the page a few per cent: compare runs
// of this script with each other, and take bench/web_speed.sh's figures.
//   node bench/web_profile.mjs WEB_FOLDER ARTEFACT_DIR [SECONDS [RATE [run|pause]]]
import fs from 'node:fs';
import path from 'node:path';

const usage = 'usage: node bench/web_profile.mjs WEB_FOLDER ARTEFACT_DIR [SECONDS [RATE [run|pause]]]';
const [webDir, artRoot, secondsArg = '5', rateArg = '1', mode = 'run'] = process.argv.slice(2);
const seconds = Number(secondsArg), rate = Number(rateArg);
if (!webDir || !artRoot || !['run', 'pause'].includes(mode) || !(seconds > 0) || !(rate >= 1)) {
  console.error(usage);
  process.exit(2);
}
const { afterDemo, sleep, start } = await import('../tests/web/lib.mjs');
const t = await start(import.meta.url, [webDir, artRoot]);
await afterDemo(t);
const cdp = await t.context.newCDPSession(t.page);
await cdp.send('Performance.enable');
const metrics = async () =>
  Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
if (mode === 'pause') {
  await t.page.keyboard.press('p');
  await sleep(500);
}
// The presents and the waits, counted on their way to the page.
await t.page.evaluate(() => {
  const page = window.KorvelandePage;
  const c = (window.kvCounts = { pixels: 0, rects: 0, waits: 0, asked: 0, took: 0 });
  const present = page.present;
  page.present = (heap, ptr, w, h, y, rows, first, x = 0, cols = w) => {
    c.pixels += rows * cols;
    c.rects += 1;
    return present(heap, ptr, w, h, y, rows, first, x, cols);
  };
  const wait = page.wait;
  page.wait = (ms) => {
    const t0 = performance.now();
    c.waits += 1;
    c.asked += ms;
    return wait(ms).then(() => { c.took += performance.now() - t0; });
  };
});
await cdp.send('Emulation.setCPUThrottlingRate', { rate });
await sleep(1000);
await cdp.send('Profiler.enable');
await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
const read = () => t.page.evaluate(() => ({ ...window.korvelande, ...window.kvCounts, now: performance.now() }));
const m0 = await metrics();
const a = await read();
await cdp.send('Profiler.start');
await sleep(seconds * 1000);
const { profile } = await cdp.send('Profiler.stop');
const b = await read();
const m1 = await metrics();
const s = (b.now - a.now) / 1000;
const wallShare = (k) => (100 * (m1[k] - m0[k])) / (m1.Timestamp - m0.Timestamp);
const per = (k, of) => (b[k] - a[k]) / Math.max(b[of] - a[of], 1);
const figures = {
  rate,
  mode,
  passes: (b.passes - a.passes) / s,
  presents: (b.presents - a.presents) / s,
  busy: wallShare('TaskDuration'),
  cpu: wallShare('ThreadTime'),
  pixelsPerPresent: per('pixels', 'presents'),
  rectsPerPresent: per('rects', 'presents'),
  waitsPerSecond: (b.waits - a.waits) / s,
  waitAskedMs: per('asked', 'waits'),
  waitTookMs: per('took', 'waits'),
};
fs.writeFileSync(path.join(t.art, `profile-${rate}x-${mode}.cpuprofile`), JSON.stringify(profile));
fs.writeFileSync(path.join(t.art, `figures-${rate}x-${mode}.json`), JSON.stringify(figures) + '\n');
// Self time a function name.
const byNode = new Map();
for (let i = 0; i < profile.samples.length; ++i) {
  byNode.set(profile.samples[i], (byNode.get(profile.samples[i]) || 0) + profile.timeDeltas[i]);
}
const self = new Map();
let working = 0;
for (const n of profile.nodes) {
  const us = byNode.get(n.id) || 0;
  const name = n.callFrame.functionName || `(${n.callFrame.url.split('/').pop() || 'anonymous'})`;
  if (name !== '(idle)' && name !== '(program)') working += us;
  self.set(name, (self.get(name) || 0) + us);
}
const wall = s * 1e6;
console.log(JSON.stringify(figures));
console.log(`scripts and WebAssembly: ${((100 * working) / wall).toFixed(1)} % of the wall time`);
for (const [name, us] of [...self.entries()].sort((x, y) => y[1] - x[1]).slice(0, 40)) {
  console.log(`${((100 * us) / wall).toFixed(2).padStart(7)} %  ${name}`);
}
await t.pass();
