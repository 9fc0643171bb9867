// The recorded scripts of tests/integration/replays played by the same
// player natively and in the browser (WebAssembly, on the memory driver):
// pass by pass both reach the same state (key dispatched, mode, slot, delay,
// t, v1, v2, c, origin...) and, as a rule, the same screen checksum. Where
// the two math libraries round a value differently the pictures of a pass
// may differ by a pixel or so: those passes are dumped from both players,
// their differing pixels counted and saved; more than a handful fails.
//
// The ctest block gives the native player (KORVELANDE_REPLAY_NATIVE), the
// browser one's folder (KORVELANDE_REPLAY_WEB) and the scripts' folder.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { serve, start } from './lib.mjs';

const SCRIPTS = ['tour.txt', 'editor_dialog.txt', 'holds_drags.txt'];
// Pixels a pass may differ by before it counts as a different picture.
const HANDFUL = 8;
// Passes with differing checksums dumped and counted, per script.
const MAX_DUMPS = 40;

const t = await start(import.meta.url);
const native = process.env.KORVELANDE_REPLAY_NATIVE;
const webDir = process.env.KORVELANDE_REPLAY_WEB;
const scriptDir = process.env.KORVELANDE_REPLAY_SCRIPTS;
if (!native || !webDir || !scriptDir) {
  await t.fail('KORVELANDE_REPLAY_NATIVE, KORVELANDE_REPLAY_WEB and KORVELANDE_REPLAY_SCRIPTS must be set');
}
await t.check(fs.existsSync(path.join(webDir, 'korvelande_replay.wasm')), `no korvelande_replay.wasm in ${webDir}`);
const replayServer = await serve(webDir);
const context = await t.browser.newContext();
const page = await context.newPage();
t.page = page;
page.on('console', (m) => t.consoleLog.push(`${m.type()}: ${m.text()}`));
page.on('pageerror', (e) => t.consoleLog.push(`pageerror: ${e.message}`));

function runNative(script, extra = []) {
  const r = spawnSync(native, [path.join(scriptDir, script), ...extra],
    { encoding: 'latin1', maxBuffer: 1 << 30, timeout: 120000 });
  if (r.status !== 0) throw new Error(`${native} ${script}: status ${r.status} ${r.stderr}`);
  return r.stdout.split('\n').filter(Boolean);
}

async function runWeb(script, extra = []) {
  const args = [`/replays/${script}`, ...extra].join(',');
  await page.goto(`${replayServer.url}?args=${encodeURIComponent(args)}`, { waitUntil: 'load', timeout: 60000 });
  await page.waitForFunction(() => window.replay && window.replay.done, null, { timeout: 120000, polling: 100 });
  const r = await page.evaluate(() => ({ status: window.replay.status, errors: window.replay.errors,
    n: window.replay.lines.length }));
  if (r.status !== 0) throw new Error(`browser player ${script}: status ${r.status} ${r.errors.join(' | ')}`);
  const lines = [];
  // In slices: a frame dump is a few megabytes a line.
  for (let i = 0; i < r.n; i += 500) {
    lines.push(...await page.evaluate(([a, b]) => window.replay.lines.slice(a, b), [i, i + 500]));
  }
  return lines;
}

// "pass checksum state..." -> { pass, sum, state }
const parse = (line) => {
  const m = /^(\d+) ([0-9a-f]{16}) (.*)$/.exec(line);
  return m ? { pass: Number(m[1]), sum: m[2], state: m[3] } : null;
};

const frames = (lines) => {
  const out = new Map();
  for (const l of lines) {
    if (!l.startsWith('frame ')) continue;
    const [, pass, w, h, hex] = l.split(' ');
    out.set(Number(pass), { w: Number(w), h: Number(h), px: Buffer.from(hex, 'hex') });
  }
  return out;
};

const ppm = (file, f) => fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${f.w} ${f.h}\n255\n`), f.px]));

let totalPasses = 0, totalDiffering = 0, worst = 0;
for (const script of SCRIPTS) {
  const t0 = Date.now();
  const a = runNative(script);
  const t1 = Date.now();
  const b = await runWeb(script);
  t.log(`${script}: native ${a.length} lines in ${t1 - t0} ms, browser ${b.length} in ${Date.now() - t1} ms`);
  fs.writeFileSync(path.join(t.art, `${script}.native.txt`), a.join('\n') + '\n');
  fs.writeFileSync(path.join(t.art, `${script}.browser.txt`), b.join('\n') + '\n');
  const endA = a[a.length - 1], endB = b[b.length - 1];
  await t.check(/^end \d+ ended=1 actions=1 invariant=0$/.test(endA), `${script}: the native run ended '${endA}'`);
  await t.check(endB === endA, `${script}: the browser run ended '${endB}', the native one '${endA}'`);
  const differing = [];
  for (let i = 0; i < a.length - 1; i++) {
    const pa = parse(a[i]), pb = parse(b[i]);
    await t.check(pa && pb && pa.pass === i + 1 && pb.pass === i + 1, `${script}: line ${i + 1} is not pass ${i + 1}`);
    await t.check(pa.state === pb.state,
      `${script}: after pass ${i + 1} the states differ:\n  native  ${pa.state}\n  browser ${pb.state}`);
    if (pa.sum !== pb.sum) differing.push(i + 1);
  }
  totalPasses += a.length - 1;
  totalDiffering += differing.length;
  if (differing.length === 0) {
    t.log(`${script}: ${a.length - 1} passes, same states, same checksums`);
    continue;
  }
  // A spread of the differing passes, the first and the last among them.
  const step = Math.max(1, Math.ceil(differing.length / MAX_DUMPS));
  const pick = differing.filter((_, i) => i % step === 0 || i === differing.length - 1);
  const fa = frames(runNative(script, ['--dump', pick.join(',')]));
  const fb = frames(await runWeb(script, ['--dump', pick.join(',')]));
  let most = 0, mostPass = 0;
  for (const p of pick) {
    const x = fa.get(p), y = fb.get(p);
    await t.check(x && y, `${script}: no frame of pass ${p} from both players`);
    await t.check(x.w === y.w && x.h === y.h, `${script}: pass ${p} is ${x.w}x${x.h} natively, ${y.w}x${y.h} in the browser`);
    let n = 0;
    const diff = Buffer.alloc(x.px.length);
    const where = [];
    for (let i = 0; i < x.px.length; i += 3) {
      if (x.px[i] !== y.px[i] || x.px[i + 1] !== y.px[i + 1] || x.px[i + 2] !== y.px[i + 2]) {
        n++;
        diff.fill(255, i, i + 3);
        if (where.length < 5) where.push(`(${(i / 3) % x.w}, ${Math.floor(i / 3 / x.w)})`);
      }
    }
    if (n > most) [most, mostPass] = [n, p];
    t.log(`${script}: pass ${p}: ${n} pixels differ ${where.join(' ')}`);
    if (p === pick[0] || n > HANDFUL) {
      const base = path.join(t.art, `${script}.pass${p}`);
      ppm(`${base}.native.ppm`, x);
      ppm(`${base}.browser.ppm`, y);
      ppm(`${base}.diff.ppm`, { w: x.w, h: x.h, px: diff });
    }
  }
  worst = Math.max(worst, most);
  t.log(`${script}: ${a.length - 1} passes, same states; ${differing.length} with other checksums, ` +
    `${pick.length} dumped, at most ${most} pixels differ (pass ${mostPass})`);
  await t.check(most <= HANDFUL,
    `${script}: after pass ${mostPass} ${most} pixels differ, more than ${HANDFUL} (frames in ${t.art})`);
}
t.log(`${SCRIPTS.length} scripts, ${totalPasses} passes compared: states all equal, ` +
  `${totalDiffering} passes with other checksums, at most ${worst} pixels differ`);
await context.close();
await replayServer.close();
await t.pass();
