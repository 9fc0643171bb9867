// Where the browser build's main thread spends its time: a CPU profile of
// the page (CDP Profiler) over SECONDS at dly 1 after the demonstration,
// under Chromium's CPU throttling RATE, optionally paused ('p'). Prints the
// functions with the largest self time (a build linked with
// --profiling-funcs names the WebAssembly functions) and writes the
// profile (open it in Chromium's DevTools) and the figures as JSON.
//   node bench/web_profile.mjs WEB_FOLDER ARTEFACT_DIR [SECONDS [RATE [run|pause]]]
import fs from 'node:fs';
import path from 'node:path';

const [webDir, artRoot, secondsArg = '5', rateArg = '1', mode = 'run'] = process.argv.slice(2);
if (!webDir || !artRoot || !['run', 'pause'].includes(mode)) {
  console.error('usage: node bench/web_profile.mjs WEB_FOLDER ARTEFACT_DIR [SECONDS [RATE [run|pause]]]');
  process.exit(2);
}
const seconds = Number(secondsArg), rate = Number(rateArg);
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
// What the presents send: bands and rows a present.
await t.page.evaluate(() => {
  const page = window.KorvelandePage;
  const send = page.present.bind(page);
  window.sentRows = 0;
  window.sentBands = 0;
  window.waits = 0;
  window.waitAsked = 0;
  window.waitTook = 0;
  const wait = page.wait.bind(page);
  page.wait = (ms) => {
    const t0 = performance.now();
    window.waits += 1;
    window.waitAsked += ms;
    return wait(ms).then(() => { window.waitTook += performance.now() - t0; });
  };
  page.present = (heap, ptr, w, h, y, rows, first, x = 0, cols = w) => {
    window.sentRows += rows * cols;
    window.sentBands += 1;
    return send(heap, ptr, w, h, y, rows, first, x, cols);
  };
});
await cdp.send('Emulation.setCPUThrottlingRate', { rate });
await sleep(1000);
await cdp.send('Profiler.enable');
await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
const read = () => t.page.evaluate(() => ({ ...window.korvelande, rows: window.sentRows, bands: window.sentBands, waits: window.waits, waitAsked: window.waitAsked, waitTook: window.waitTook, now: performance.now() }));
const m0 = await metrics();
const a = await read();
await cdp.send('Profiler.start');
await sleep(seconds * 1000);
const { profile } = await cdp.send('Profiler.stop');
const b = await read();
const m1 = await metrics();
const s = (b.now - a.now) / 1000;
const figures = {
  rate, mode,
  passes: (b.passes - a.passes) / s,
  presents: (b.presents - a.presents) / s,
  busy: (100 * (m1.TaskDuration - m0.TaskDuration)) / (m1.Timestamp - m0.Timestamp),
  pixelsPerPresent: (b.rows - a.rows) / Math.max(b.presents - a.presents, 1),
  rectsPerPresent: (b.bands - a.bands) / Math.max(b.presents - a.presents, 1),
  waitsPerSecond: (b.waits - a.waits) / s,
  waitAskedMsPerWait: (b.waitAsked - a.waitAsked) / Math.max(b.waits - a.waits, 1),
  waitTookMsPerWait: (b.waitTook - a.waitTook) / Math.max(b.waits - a.waits, 1),
  thread: (100 * (m1.ThreadTime - m0.ThreadTime)) / (m1.Timestamp - m0.Timestamp),
  script: (100 * (m1.ScriptDuration - m0.ScriptDuration)) / (m1.Timestamp - m0.Timestamp),
};
fs.writeFileSync(path.join(t.art, `profile-${rate}x-${mode}.cpuprofile`), JSON.stringify(profile));
fs.writeFileSync(path.join(t.art, `figures-${rate}x-${mode}.json`), JSON.stringify(figures) + '\n');
// Self time per function name, and the total (idle excluded).
const dt = new Map();
for (let i = 0; i < profile.samples.length; ++i) {
  dt.set(profile.samples[i], (dt.get(profile.samples[i]) || 0) + profile.timeDeltas[i]);
}
const self = new Map();
let total = 0;
for (const n of profile.nodes) {
  const us = dt.get(n.id) || 0;
  const name = n.callFrame.functionName || `(${n.callFrame.url.split('/').pop() || 'anonymous'})`;
  if (name === '(idle)' || name === '(program)') {
    self.set(name, (self.get(name) || 0) + us);
    continue;
  }
  total += us;
  self.set(name, (self.get(name) || 0) + us);
}
console.log(JSON.stringify(figures));
const wall = s * 1e6;
console.log(`busy (sampled, not idle/program) ${(100 * total / wall).toFixed(1)} % of wall`);
const rows = [...self.entries()].sort((x, y) => y[1] - x[1]).slice(0, 40);
for (const [name, us] of rows) console.log(`${(100 * us / wall).toFixed(2).padStart(7)} %  ${name}`);
await t.pass();
