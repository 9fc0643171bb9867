// The page in WebKitGTK: Debian's MiniBrowser driven by WebKitWebDriver over
// classic W3C WebDriver (run.sh gives it a private Xvfb). In the 1024x768
// mode the demonstration ends with the desktop's read-outs; a right click
// marks the current wave; one wheel notch scrolls the help pane a line and
// one back returns it; F2 gives 640x400; 'c' turns the navy background black;
// Escape then 'y' end the run with the end panel; meanwhile the page breaks
// its content security policy nowhere.
//
// The demonstration is watched on the display (see displayShot), the rest of
// the canvas read through the page (toDataURL): the driver's screenshots
// hang while a dialog waits. Its right click arrives as button 2 down and
// button 0 up with no pointerup, and only the first wheel action of a session
// reaches the page: the right click and the wheel notch back are the DOM
// events the engine sends for them, dispatched in the page.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  COLOURS, DEMO_READOUTS, decodePng, glyphMismatch, gridBox, HELP_LINES, helpLine, LAYOUT, panel,
  readouts, serve, sleep, TITLE,
} from '../lib.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const GLYPHS = path.join(here, '..', '..', 'e2e', 'glyphs.py');
const [webDir, artRoot] = process.argv.slice(2);
if (!webDir || !artRoot || !fs.existsSync(path.join(webDir, 'index.html'))) {
  console.error('usage: node test_smoke.mjs <web folder holding index.html> <artefact dir>');
  process.exit(2);
}
const art = path.join(artRoot, 'webkit_smoke');
fs.rmSync(art, { recursive: true, force: true });
fs.mkdirSync(art, { recursive: true });
const t0 = Date.now();
const log = (m) => console.error(`[webkit ${((Date.now() - t0) / 1000).toFixed(2).padStart(6)}s] ${m}`);

let server = null, driver = null, base = '', session = null, failing = false;
async function close() {
  if (session) await wd('DELETE', '').catch(() => {});
  session = null;
  if (driver) driver.kill();
  if (server) await server.close();
}
// STALLED: the engine stopped answering or stopped the page during the
// demonstration (run.sh then tries once more in a fresh browser).
const STALLED = 3;
async function fail(msg, code = 1) {
  if (failing) process.exit(code);
  failing = true;
  log(`FAIL: ${msg}`);
  // Whether the engine's processes still live and work (a hung command).
  const ps = spawnSync('ps', ['-eo', 'pid,ppid,stat,pcpu,etime,args'], { encoding: 'utf8' });
  for (const l of (ps.stdout || '').split('\n').filter((x) => /WebKit|MiniBrowser/.test(x))) log(`  ${l.trim()}`);
  if (session) {
    const st = await status().catch(() => null);
    if (st) log(`window.korvelande: ${JSON.stringify(st)}`);
    const frames = () => run(() => [window.KorvelandePage.animationFrames(), document.visibilityState, document.hasFocus()]);
    const f0 = await frames().catch(() => null);
    await sleep(1000);
    const f1 = await frames().catch(() => null);
    log(`animation frames, visibility, focus: ${JSON.stringify(f0)} then, a second later, ${JSON.stringify(f1)}`);
    // Whether the page's tasks still come: a message through a fresh channel, a timer.
    const tasks = await run(() => new Promise((resolve) => {
      const got = [];
      const ch = new MessageChannel();
      ch.port1.onmessage = () => got.push('message');
      ch.port2.postMessage(0);
      setTimeout(() => got.push('timer'), 10);
      setTimeout(() => resolve(got), 1000);
    })).catch((e) => String(e));
    log(`within a second the page got ${JSON.stringify(tasks)}`);
    await canvasShot('at-failure').catch(() => {});
  }
  await close();
  process.exit(code);
}
const check = (ok, msg) => (ok ? undefined : fail(msg));
setTimeout(() => fail('still running after 90s'), 90000).unref();
process.on('unhandledRejection', (e) => fail(`unexpected: ${e && e.stack ? e.stack : e}`));

// --- WebDriver over HTTP -------------------------------------------------------

async function wd(method, route, body) {
  let r;
  try {
    r = await fetch(`${base}/session${session ? `/${session}` : ''}${route}`, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(failing ? 5000 : 30000),
    });
  } catch (e) {
    // WebKit's web process sometimes spins without answering, even on
    // about:blank before the page is loaded.
    if (e.name === 'TimeoutError' && !failing) return fail(`WebKit does not answer ${method} ${route || '/'}`, STALLED);
    throw e;
  }
  const j = await r.json();
  if (!r.ok) throw new Error(`${method} ${route}: ${r.status} ${JSON.stringify(j.value)}`);
  return j.value;
}
const run = (fn, ...args) => wd('POST', '/execute/sync', { script: `return (${fn})(...arguments);`, args });
const status = () => run(() => (window.korvelande ? { ...window.korvelande } : null));
const title = () => wd('GET', '/title');
const keys = (...values) => wd('POST', '/actions', {
  actions: [{ type: 'key', id: 'kb', actions: values.flatMap((v) => [{ type: 'keyDown', value: v }, { type: 'keyUp', value: v }]) }],
});
const KEY = { F2: '\uE032', Escape: '\uE00C' };

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
  });
}

async function until(fn, ms, what) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const v = await fn();
    if (v) return v;
    await sleep(100);
  }
  return fail(`${what} (after ${ms / 1000}s)`);
}

// --- the canvas ------------------------------------------------------------------

// The canvas's pixels as the page holds them, saved as NAME.png.
async function canvasShot(name) {
  const url = await run(() => document.getElementById('screen').toDataURL('image/png'));
  const buf = Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
  const file = path.join(art, `${name}.png`);
  fs.writeFileSync(file, buf);
  const img = decodePng(buf);
  img.file = file;
  return img;
}
// The glyph reader of the desktop tests, as lib.mjs's tests call it.
const reader = {
  text(img, x, y, cells, { font = 16, fg = '128,128,128' } = {}) {
    const r = spawnSync('python3', [GLYPHS, 'text', img.file, String(x), String(y), String(cells),
      '--font', String(font), '--fg', fg], { encoding: 'utf8' });
    if (r.status !== 0) throw new Error(`glyphs.py: ${r.stderr}`);
    return r.stdout.replace(/\n$/, '');
  },
};
// While the program runs flat out (the demonstration), WebKit may leave a
// script of the driver unanswered for good: the page is watched meanwhile
// from outside, on the display and in the window's title.
let viewport = null;
function displayShot(name, w, h) {
  const file = path.join(art, `${name}.png`);
  const r = spawnSync('import', ['-window', 'root', '-crop', `${w}x${h}+${viewport.x}+${viewport.y}`, '+repage', `PNG24:${file}`],
    { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`import: ${r.stderr}`);
  const img = decodePng(fs.readFileSync(file));
  img.file = file;
  return img;
}
function xTitle() {
  const r = spawnSync('xdotool', ['search', '--name', 'KORVELANDE', 'getwindowname', '%@'], { encoding: 'utf8' });
  return (r.stdout || '').split('\n')[0].replace(/^\[Automation\] /, '');
}
const canvasSize = () => run(() => {
  const c = document.getElementById('screen');
  const r = c.getBoundingClientRect();
  return [c.width, c.height, r.width, r.height];
});

// --- the run -----------------------------------------------------------------------

// A command that fails or hangs (the driver's own 30 s) fails the test.
try {
  server = await serve(webDir);
  const port = await freePort();
  driver = spawn('WebKitWebDriver', [`--port=${port}`], { stdio: ['ignore', 'ignore', fs.openSync(path.join(art, 'webdriver.log'), 'w')] });
  if (process.env.KORVELANDE_WEBKIT_DRIVER_PID) fs.writeFileSync(process.env.KORVELANDE_WEBKIT_DRIVER_PID, `${driver.pid}\n`);
  driver.on('exit', (code) => { if (!failing && session) fail(`WebKitWebDriver ended (${code})`); });
  base = `http://127.0.0.1:${port}`;
  await until(() => fetch(`${base}/status`).then((r) => r.ok, () => false), 10000, 'WebKitWebDriver does not answer');
  const caps = await wd('POST', '', {
    capabilities: {
      alwaysMatch: {
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary: process.env.KORVELANDE_MINIBROWSER, args: ['--automation'] },
      },
    },
  });
  session = caps.sessionId;
  log(`${caps.capabilities.browserName} ${caps.capabilities.browserVersion}`);

  // The window grows by what the page's controls and MiniBrowser's own took
  // until the largest mode is 1024x768.
  let ww = 1100, wh = 900, size = '';
  for (let attempt = 0; attempt < 4 && size !== '1024x768'; attempt++) {
    await wd('POST', '/window/rect', { width: ww, height: wh });
    // MiniBrowser's toolbar above the page: measured on a blank page.
    await wd('POST', '/url', { url: 'about:blank' });
    const [iw, ih] = await run(() => [innerWidth, innerHeight]);
    viewport = { x: 0, y: wh - ih, w: iw, h: ih };
    // In French, as the other browser tests: MiniBrowser's language is the
    // machine's locale.
    await wd('POST', '/url', { url: `${server.url}?lang=fr` });
    const m = await until(() => /(\d+)x(\d+)$/.exec(xTitle()), 30000, 'the page names no mode');
    size = `${m[1]}x${m[2]}`;
    ww += 1024 - Number(m[1]);
    wh += 768 - Number(m[2]);
  }
  await check(size === '1024x768', `no window gives the 1024x768 mode (last ${size})`);
  log(`'${xTitle()}', the page at (${viewport.x}, ${viewport.y}) of the display`);
  const layout = LAYOUT['1024x768'];
  const p = panel(layout);

  // The demonstration is watched on the display until box 16 reads "dly=1".
  const [dx, dy] = gridBox(16, layout.bw, layout.bh, layout.top);
  let last = '', changed = Date.now();
  await until(async () => {
    const img = displayShot('after-demo', 1024, 768);
    const sum = img.checksum(0, 0, 1024, 768);
    if (sum !== last) [last, changed] = [sum, Date.now()];
    else if (Date.now() - changed > 10000) return fail('the demonstration stands still for 10 s (see after-demo.png)', STALLED);
    return reader.text(img, dx + Math.floor(layout.bw / 5) + 8, dy + Math.floor((layout.bh - 16) / 2), 8) === 'dly=1   ';
  }, 60000, "box 16 never reads 'dly=1' (see after-demo.png)");
  const st0 = await status();
  await check(st0 && !st0.ended && st0.presents > 0, `after the demonstration: ${JSON.stringify(st0)}`);
  // The page's content security policy is broken by nothing it does from here
  // on (what its load needs it could not have started without).
  await run(() => {
    window.kvViolations = [];
    document.addEventListener('securitypolicyviolation',
      (e) => window.kvViolations.push(`${e.violatedDirective} ${e.blockedURI}`));
  });
  await sleep(500);
  let img = await canvasShot('readouts');
  const got = readouts(reader, img, p);
  log(`read-outs ${JSON.stringify(got)}`);
  for (const [k, want] of Object.entries(DEMO_READOUTS)) {
    await check(got[k] === want, `${k} reads '${got[k]}', the desktop '${want}' (see readouts.png)`);
  }
  const navyArea = (im, w, top) => [im.count(COLOURS.navy, 0, 0, w, top), im.count(COLOURS.black, 0, 0, w, top), w * top];
  let [navy, , area] = navyArea(img, 1024, layout.top);
  await check(navy > 0.8 * area, `only ${navy} of ${area} pixels of the animation area are navy`);

  // A right click on the current wave's box (1) marks it with a green "*".
  const [sx, sy] = gridBox(1, layout.bw, layout.bh, layout.top);
  const star = (im) => glyphMismatch(im, sx + layout.bw - 16, sy + layout.bh - 16, '*', COLOURS.green, COLOURS.taupe);
  await check(star(img) > 0, 'box 1 shows a "*" before any right click (see readouts.png)');
  const menuKept = await run((x, y) => {
    const c = document.getElementById('screen');
    const at = { clientX: x, clientY: y, bubbles: true, cancelable: true, composed: true, view: window };
    const ptr = { ...at, pointerId: 1, pointerType: 'mouse', isPrimary: true };
    c.dispatchEvent(new PointerEvent('pointerdown', { ...ptr, button: 2, buttons: 2 }));
    c.dispatchEvent(new MouseEvent('mousedown', { ...at, button: 2, buttons: 2 }));
    const menu = new MouseEvent('contextmenu', { ...at, button: 2, buttons: 2 });
    c.dispatchEvent(menu);
    c.dispatchEvent(new PointerEvent('pointerup', { ...ptr, button: 2, buttons: 0 }));
    c.dispatchEvent(new MouseEvent('mouseup', { ...at, button: 2, buttons: 0 }));
    return menu.defaultPrevented;
  }, sx + layout.bw / 2, sy + layout.bh / 2);
  await check(menuKept, 'the page let the context menu open on a right click');
  await sleep(500);
  img = await canvasShot('marked');
  await check(star(img) === 0, 'a right click on box 1 does not show the "*" mark (see marked.png)');

  // The wheel over the animation area: the driver's notch back, the page's notch forward.
  const [L0, L1, L2] = HELP_LINES;
  const pane = async (name, a, b) => {
    const im = await canvasShot(name);
    const lines = [helpLine(reader, im, layout, 0), helpLine(reader, im, layout, 1)];
    await check(lines[0] === a && lines[1] === b, `${name}: the help pane reads '${lines[0]}' / '${lines[1]}' (see ${name}.png)`);
  };
  await pane('help-top', L0, L1);
  await wd('POST', '/actions', {
    actions: [{ type: 'wheel', id: 'wheel', actions: [{ type: 'scroll', x: 512, y: 150, deltaX: 0, deltaY: 100, origin: 'viewport' }] }],
  });
  await sleep(500);
  await pane('help-down', L1, L2);
  const wheelKept = await run(() => {
    const e = new WheelEvent('wheel', { deltaY: -100, deltaMode: 0, clientX: 512, clientY: 150, bubbles: true, cancelable: true, view: window });
    document.getElementById('screen').dispatchEvent(e);
    return e.defaultPrevented;
  });
  await check(wheelKept, 'the page let a wheel event scroll it');
  await sleep(500);
  await pane('help-up', L0, L1);

  // F2: the 640x400 mode.
  await keys(KEY.F2);
  await until(async () => (await title()) === `${TITLE} 640x400`, 15000, `F2 leaves the title '${await title()}'`);
  const cs = await until(async () => { const s = await canvasSize(); return s.join() === '640,400,640,400' && s; }, 10000,
    `the canvas is ${JSON.stringify(await canvasSize())} after F2, not 640x400`);
  log(`F2 -> '${await title()}', canvas ${cs.join('x')}`);
  // Input before the second switch of a mode change is dropped, as on the desktop.
  await sleep(500);

  // 'c': the animation background goes from navy to black.
  const top400 = LAYOUT['640x400'].top;
  [navy, , area] = navyArea(await canvasShot('640x400'), 640, top400);
  await check(navy > 0.8 * area, `only ${navy} of ${area} pixels of the 640x400 animation area are navy (see 640x400.png)`);
  await keys('c');
  await until(async () => {
    const [n, k] = navyArea(await canvasShot('background-c'), 640, top400);
    return n === 0 && k > 0.8 * area;
  }, 5000, "'c' does not turn the navy background black (see background-c.png)");

  // Escape asks the exit question, 'y' ends the run: the end panel.
  await keys(KEY.Escape);
  await sleep(500);
  await keys('y');
  const st = await until(async () => { const s = await status(); return s && s.ended && s; }, 15000,
    "the program did not end after Escape 'y'");
  await check(st.status === 0, `exit status ${st.status}, not 0`);
  const end = await run(() => [!document.getElementById('end').hidden, document.getElementById('end-message').textContent]);
  log(`end panel shown ${end[0]}: '${end[1]}'`);
  await check(end[0] && end[1] === 'Le programme est terminé.', `the end panel ${JSON.stringify(end)}`);
  const violations = await run(() => window.kvViolations);
  await check(violations.length === 0, `content security policy violations: ${JSON.stringify(violations)}`);
  const worker = await run(() => navigator.serviceWorker && navigator.serviceWorker.getRegistration()
    .then((r) => (r ? (r.active ? 'active' : 'installing') : 'none'), (e) => String(e)));
  log(`service worker: ${worker === undefined ? 'no navigator.serviceWorker' : worker}`);
  log('PASS');
  await close();
  process.exit(0);
} catch (e) {
  await fail(`unexpected: ${e && e.stack ? e.stack : e}`);
}
