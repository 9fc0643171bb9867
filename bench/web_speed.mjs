// The program's speed in the browser and natively, from one run on one
// machine, and the same for an older build beside it when one is given:
//  - native (bench/web_speed.cc in its SDL window under Xvfb, one X server
//    per screen size): main loop passes per second at dly 1 with the whole
//    CPU and under CPU quotas (bench/cpu_quota.sh), presents per second, the
//    process's CPU; passes at dly 0 in the 1024x768 mode;
//  - browser (headless Chromium, 1024x768 mode after the demonstration):
//    passes and frames shown per second at dly 1 under Chromium's CPU
//    throttling (CDP Emulation.setCPUThrottlingRate), the main thread's busy
//    share (CDP Performance.getMetrics: TaskDuration over wall time) at 1x and
//    paused ('p'), and its CPU time (ThreadTime: less moved by the machine's
//    other work) at each rate and paused; passes and frames at dly 0.
// Each round measures every figure once on each side, the two sides in turn
// (their order swapped from round to round), nothing else of ours running
// meanwhile; the table gives the medians, each against its target.
//
//   node bench/web_speed.mjs --web DIR --native PROGRAM --art DIR
//        --display 1024x768=:N [--display 1920x1080=:M]
//        [--old-web DIR --old-native PROGRAM] [--seconds 5] [--rounds 3]
//        [--quotas 1/4,1/6] [--rates 1,4,6]
// PROGRAM SECONDS [dly1|dly0|both] prints "dly1 PASSES/S PRESENTS/S CPU%"
// lines (bench/web_speed.sh builds it and starts the X servers).
//   node bench/web_speed.mjs --browser WEB_FOLDER ARTEFACT_DIR SECONDS RATES
// is one browser run (a process of its own for each, so that every round
// starts a fresh page): its figures as one JSON line.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const QUOTA = path.join(here, 'cpu_quota.sh');

function die(msg) {
  console.error(msg);
  process.exit(2);
}

const positive = (v, what) => {
  const n = Number(v);
  if (!(n > 0)) die(`web_speed: ${what} must be a positive number, not '${v}'`);
  return n;
};

// --- one browser run ------------------------------------------------------------

async function browserRun([webDir, artRoot, secondsArg, ratesArg]) {
  if (!webDir || !artRoot || !secondsArg || !ratesArg) {
    die('usage: node bench/web_speed.mjs --browser WEB_FOLDER ARTEFACT_DIR SECONDS RATES');
  }
  const seconds = positive(secondsArg, 'SECONDS');
  const rates = ratesArg.split(',').map((r) => positive(r, 'a throttling rate'));
  const { afterDemo, sleep, start } = await import('../tests/web/lib.mjs');
  const t = await start(import.meta.url, [webDir, artRoot]);
  const { p, layout } = await afterDemo(t);
  const cdp = await t.context.newCDPSession(t.page);
  await cdp.send('Performance.enable');
  const metrics = async () =>
    Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  // Passes, frames shown and the main thread's busy share over `seconds`.
  const measure = async () => {
    const read = () => t.page.evaluate(() => ({ ...window.korvelande, now: performance.now() }));
    const m0 = await metrics();
    const a = await read();
    await sleep(seconds * 1000);
    const b = await read();
    const m1 = await metrics();
    const s = (b.now - a.now) / 1000;
    return {
      passes: (b.passes - a.passes) / s,
      presents: (b.presents - a.presents) / s,
      busy: (100 * (m1.TaskDuration - m0.TaskDuration)) / (m1.Timestamp - m0.Timestamp),
      // The main thread's CPU time: less moved by other work on the machine.
      cpu: (100 * (m1.ThreadTime - m0.ThreadTime)) / (m1.Timestamp - m0.Timestamp),
    };
  };
  const delay = async () => t.text(await t.shot('delay'), ...p.dly, 4).trim();
  const setDelay = async (key, want) => {
    if ((await delay()) === want) return;
    await t.page.keyboard.press(key);
    await t.until(async () => (await delay()) === want, 5000, `'${key}' did not set dly to ${want}`);
  };
  const out = {};
  await setDelay('W', '1');
  for (const rate of rates) {
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    await sleep(1000);
    out[`r${rate}`] = await measure();
  }
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  // Paused: the animation stands still (two shots of it alike), the loop
  // goes on.
  await t.page.keyboard.press('p');
  await sleep(500);
  const still = async (name) => (await t.shot(name)).checksum(0, 0, 1024, layout.top);
  const a = await still('paused-1');
  await sleep(500);
  if (a !== (await still('paused-2'))) return t.fail("'p' did not stop the animation");
  await sleep(500);
  out.paused = await measure();
  await t.page.keyboard.press('P');
  await setDelay('w', '0');
  out.dly0 = await measure();
  console.log(JSON.stringify(out));
  return t.pass();
}

// --- the whole comparison -----------------------------------------------------

async function compare() {
  const opt = { displays: {}, seconds: '5', rounds: '3', quotas: '1/4,1/6', rates: '1,4,6' };
  {
    const args = process.argv.slice(2);
    const names = { '--web': 'web', '--native': 'native', '--old-web': 'oldWeb', '--old-native': 'oldNative',
      '--art': 'art', '--seconds': 'seconds', '--rounds': 'rounds', '--quotas': 'quotas', '--rates': 'rates' };
    for (let i = 0; i < args.length; i += 2) {
      const [name, value] = [args[i], args[i + 1]];
      if (value === undefined) die(`web_speed: ${name} wants a value`);
      if (name === '--display') {
        const m = /^(\d+x\d+)=(:\d+)$/.exec(value);
        if (!m) die(`web_speed: --display wants WxH=:N, not '${value}'`);
        opt.displays[m[1]] = m[2];
      } else if (names[name]) {
        opt[names[name]] = value;
      } else {
        die(`web_speed: unknown option '${name}' (see the head of bench/web_speed.mjs)`);
      }
    }
    if (!opt.web || !opt.native || !opt.art || !opt.displays['1024x768']) {
      die('usage: node bench/web_speed.mjs --web DIR --native PROGRAM --art DIR --display 1024x768=:N ' +
          '[--display 1920x1080=:M] [--old-web DIR --old-native PROGRAM] [--seconds S] [--rounds R] ' +
          '[--quotas 1/4,1/6] [--rates 1,4,6]');
    }
    if (!opt.oldWeb !== !opt.oldNative) die('web_speed: --old-web and --old-native go together');
  }
  const seconds = positive(opt.seconds, '--seconds');
  const rounds = Math.round(positive(opt.rounds, '--rounds'));
  const quotas = opt.quotas ? opt.quotas.split(',') : [];
  const rates = opt.rates.split(',').map((r) => positive(r, 'a throttling rate'));
  if (!rates.includes(1)) rates.unshift(1);
  // 1024x768 first: the browser's figures are set beside that size's.
  const sizes = ['1024x768', ...Object.keys(opt.displays).filter((s) => s !== '1024x768')];

  const sides = [{ name: 'new', web: opt.web, native: opt.native }];
  if (opt.oldWeb) sides.push({ name: 'old', web: opt.oldWeb, native: opt.oldNative });
  for (const s of sides) {
    if (!fs.existsSync(path.join(s.web, 'index.html'))) die(`web_speed: ${s.web} holds no index.html`);
    try {
      fs.accessSync(s.native, fs.constants.X_OK);
    } catch {
      die(`web_speed: not an executable: ${s.native}`);
    }
  }
  fs.mkdirSync(opt.art, { recursive: true });

  const log = (msg) => console.error(`[web_speed] ${msg}`);
  const load = () => os.loadavg().map((v) => v.toFixed(1)).join(' ');

  // Whether quotas can be set here, and how.
  let quotaWay = '';
  let quotaSkip = '';
  if (quotas.length) {
    const r = spawnSync('bash', [QUOTA, '--probe'], { encoding: 'utf8' });
    if (r.status === 0) quotaWay = r.stdout.trim();
    else quotaSkip = (r.stderr || `cpu_quota.sh --probe: status ${r.status}`).trim();
  }

  // One run of a native program: { dly1: {passes, presents, cpu}, dly0: ... }.
  function runNative(program, size, which, fraction) {
    const cmd = fraction ? 'bash' : program;
    const args = [...(fraction ? [QUOTA, fraction, program] : []), String(seconds), which];
    const r = spawnSync(cmd, args, { encoding: 'utf8', timeout: 180000,
      env: { ...process.env, DISPLAY: opt.displays[size] } });
    if (r.status !== 0) throw new Error(`${cmd} ${args.join(' ')} failed (${r.status ?? r.signal}): ${r.stderr}`);
    const out = {};
    for (const line of r.stdout.split('\n')) {
      const [name, passes, presents, cpu] = line.trim().split(/\s+/);
      if (name) out[name] = { passes: Number(passes), presents: Number(presents), cpu: Number(cpu) };
    }
    const q = /cpu-quota: .*/.exec(r.stderr || '');
    if (q) out.quota = q[0];
    return out;
  }

  function runBrowser(web, round, side) {
    const art = path.join(opt.art, `browser-${side}-${round + 1}`);
    const r = spawnSync(process.execPath, [fileURLToPath(import.meta.url), '--browser', web, art,
      String(seconds), rates.join(',')], { encoding: 'utf8', timeout: 280000 });
    if (r.status !== 0) throw new Error(`the browser run failed (${r.status ?? r.signal}):\n${r.stderr}`);
    return JSON.parse(r.stdout.trim().split('\n').pop());
  }

  // A run that fails (a time-out on a loaded machine) is tried once more.
  const twice = (what, fn) => {
    try {
      return fn();
    } catch (e) {
      log(`${what}: ${e.message}; once more`);
      return fn();
    }
  };

  // Figures of one side in one round, flat: 'n1024x768.full.passes', ...
  function measureSide(side, round) {
    const f = {};
    const put = (prefix, m) => {
      for (const [k, v] of Object.entries(m)) f[`${prefix}.${k}`] = v;
    };
    for (const size of sizes) {
      const full = twice(`${side.name} ${size}`, () => runNative(side.native, size, size === '1024x768' ? 'both' : 'dly1'));
      put(`n${size}.full`, full.dly1);
      if (full.dly0) put(`n${size}.dly0`, full.dly0);
      if (!quotaWay) continue;
      for (const q of quotas) {
        const m = twice(`${side.name} ${size} ${q}`, () => runNative(side.native, size, 'dly1', q));
        put(`n${size}.q${q}`, m.dly1);
        if (m.quota) log(`  ${side.name} ${size} ${q}: ${m.quota}`);
      }
    }
    const b = twice(`${side.name} browser`, () => runBrowser(side.web, round, side.name));
    for (const [k, m] of Object.entries(b)) put(`w.${k}`, m);
    return f;
  }

  const loadBefore = load();
  log(`load average ${loadBefore} (${os.cpus().length} CPUs); ${quotaWay ? `CPU quotas by ${quotaWay}` : 'no CPU quotas'}`);
  const runs = Object.fromEntries(sides.map((s) => [s.name, []]));
  for (let r = 0; r < rounds; r++) {
    const order = r % 2 ? [...sides].reverse() : sides;
    for (const side of order) {
      const f = measureSide(side, r);
      runs[side.name].push(f);
      log(`round ${r + 1} ${side.name} (load ${load()}): native 1024x768 dly 1 ${f['n1024x768.full.passes']?.toFixed(0)} ` +
          `passes/s at ${f['n1024x768.full.cpu']?.toFixed(1)} % CPU; browser ` +
          rates.map((x) => `${x}x ${f[`w.r${x}.passes`]?.toFixed(0)}`).join(', ') +
          ` passes/s, busy ${f['w.r1.busy']?.toFixed(1)} %, paused ${f['w.paused.busy']?.toFixed(1)} %`);
    }
  }
  fs.writeFileSync(path.join(opt.art, 'rounds.json'), JSON.stringify(runs, null, 1) + '\n');

  const median = (side, key) => {
    const v = runs[side].map((f) => f[key]).filter(Number.isFinite).sort((a, b) => a - b);
    if (!v.length) return NaN;
    return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
  };

  // The rows: [label, key, target]; a target compares the figure, or its
  // ratio to another figure (`of`) or to a number, with `cmp`.
  const rows = [];
  for (const size of sizes) {
    const full = `n${size}.full.passes`;
    rows.push([`native ${size} passes/s, dly 1, full CPU`, full]);
    for (const q of quotas) {
      rows.push([`  under a quota of ${q} of a core`, `n${size}.q${q}.passes`,
        { of: full, ofName: 'full', cmp: '>=', value: 0.9 }]);
    }
    rows.push([`native ${size} frames/s, dly 1`, `n${size}.full.presents`]);
    rows.push([`native ${size} CPU %, dly 1`, `n${size}.full.cpu`]);
  }
  rows.push(['native 1024x768 passes/s, dly 0', 'n1024x768.dly0.passes']);
  const nat1 = 'n1024x768.full.passes';
  for (const x of rates) {
    rows.push([`browser passes/s, dly 1, CPU ${x}x`, `w.r${x}.passes`, { of: nat1, ofName: 'native', cmp: '>=', value: 0.9 }]);
    rows.push([`browser frames/s, dly 1, CPU ${x}x`, `w.r${x}.presents`,
      x === 4 || x === 1 ? { of: 50, ofName: '50', cmp: '>=', value: 1 } : undefined]);
  }
  rows.push(['browser main thread busy %, dly 1', 'w.r1.busy', { cmp: '<=', value: 15 }]);
  rows.push(['browser main thread busy %, paused', 'w.paused.busy', { cmp: '<=', value: 5 }]);
  for (const x of rates) rows.push([`browser main thread CPU %, dly 1, CPU ${x}x`, `w.r${x}.cpu`]);
  rows.push(['browser main thread CPU %, paused', 'w.paused.cpu']);
  rows.push(['browser passes/s, paused', 'w.paused.passes']);
  rows.push(['browser passes/s, dly 0', 'w.dly0.passes', { of: 'n1024x768.dly0.passes', ofName: 'native', cmp: '>=', value: 0.6 }]);
  rows.push(['browser frames/s, dly 0', 'w.dly0.presents', { of: 50, ofName: '50', cmp: '>=', value: 1 }]);

  const fmt = (v) => (Number.isFinite(v) ? v.toFixed(1) : '-');
  // [figure, ratio or '', met] of one side.
  function judge(side, key, target) {
    const v = median(side, key);
    if (!target) return [fmt(v), '', ''];
    const basis = target.of === undefined ? 1 : typeof target.of === 'number' ? target.of : median(side, target.of);
    const r = v / basis;
    const ok = target.cmp === '>=' ? r >= target.value : r <= target.value;
    return [fmt(v), target.of === undefined ? '' : Number.isFinite(r) ? r.toFixed(2) : '-',
      Number.isFinite(r) ? (ok ? 'yes' : 'NO') : '-'];
  }

  const old = sides.length > 1;
  console.log(`KORVELANDE natively (SDL under Xvfb) and in headless Chromium (1024x768 mode), ` +
              `medians of ${rounds} rounds of ${seconds} s${old ? ', this build (new) beside the older one (old), rounds alternating' : ''}`);
  console.log(`load average ${loadBefore} before, ${load()} after (${os.cpus().length} CPUs)`);
  console.log(quotaWay ? `CPU quotas: ${quotaWay}` : quotas.length ? `CPU quotas skipped: ${quotaSkip.replace(/\n\s*/g, '; ')}` : 'CPU quotas: none asked');
  const head = ['measured', 'new', 'ratio', 'target', 'met', ...(old ? ['old', 'ratio', 'met'] : [])];
  const widths = [44, 8, 6, 16, 4, 8, 6, 4];
  const line = (cells) => console.log(cells.map((c, i) => (i ? String(c).padStart(widths[i]) : String(c).padEnd(widths[i]))).join(' '));
  line(head);
  for (const [label, key, target] of rows) {
    if (key.includes('.q') && !quotaWay) continue;
    const t = target ? `${target.cmp} ${target.value}${target.of === undefined ? '' : ` x ${target.ofName}`}` : '';
    line([label, ...judge('new', key, target).slice(0, 2), t, judge('new', key, target)[2],
      ...(old ? judge('old', key, target) : [])]);
  }

  // The gzipped size of each web folder.
  for (const s of sides) {
    let raw = 0, gz = 0;
    for (const f of fs.readdirSync(s.web).sort()) {
      const full = path.join(s.web, f);
      if (!fs.statSync(full).isFile()) continue;
      const data = fs.readFileSync(full);
      raw += data.length;
      gz += zlib.gzipSync(data, { level: 9 }).length;
    }
    console.log(`web folder (${s.name}): ${raw} bytes, ${gz} gzipped (gzip -9 file by file)`);
  }
}

if (process.argv[2] === '--browser') {
  await browserRun(process.argv.slice(3));
} else {
  await compare();
}
