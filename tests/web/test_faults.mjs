// What a browser may throw at the page, one after the other in the 640x480
// mode (box 12's v1 read-out in view), the program running all along: a key
// held down (auto-repeat), a burst of thousands of events in one task, the
// tab hidden with its timers stalled and shown again, the window resized,
// the pointer lock refused in the wave editor. After each the program still
// presents frames, its read-outs are what the input made of them, and the
// page's console holds no error.
import { afterDemo, COLOURS, sleep, start } from './lib.mjs';

const C = 5, DV = 0.02;
// Velocity addition: n steps of dv add n times the rapidity of dv.
const stepped = (v, n) => C * Math.tanh(Math.atanh(v / C) + n * Math.atanh(DV / C));

const t = await start(import.meta.url);
const { layout, p, w, h } = await afterDemo(t, '640x480');
const title = await t.page.title();
const page = t.page;

// Only this load's: open() may have tried a viewport too small for the mode.
const since = t.consoleLog.length;
const errors = () => t.consoleLog.slice(since).filter((l) => /^(error|pageerror)/.test(l));
const v1 = async (name) => {
  const img = await t.shot(name);
  const s = t.text(img, ...p.v1, 6), b = Number(t.text(img, ...p.b1, 6));
  const v = Number(s);
  await t.check(s.trim() !== '' && Number.isFinite(v), `v1 reads '${s}' (see ${name}.png)`);
  await t.check(Math.abs(b - Math.sqrt(1 - (v / C) ** 2)) < 2e-4, `b1 ${b} does not belong to v1 ${v} (see ${name}.png)`);
  return { v, img };
};
// v1 once the keys given have all been taken (one a pass): the read-out
// when it reaches want, or the last one after 5 s.
const settle = async (want, name) => {
  const end = Date.now() + 5000;
  let got;
  do {
    got = (await v1(name)).v;
    if (Math.abs(got - want) < 1e-3) break;
    await sleep(100);
  } while (Date.now() < end);
  return got;
};
// The program goes on: it polls and presents, keeps its mode, and the
// console is clean.
const alive = async (what) => {
  const a = await t.status();
  // The pointer moves over the canvas: a still picture (the editor) presents too.
  for (let k = 0; k < 8; k++) {
    await page.mouse.move(300 + 10 * k, 200);
    await sleep(50);
  }
  const b = await t.status();
  await t.check(!b.ended, `${what}: the program ended (${JSON.stringify(b)})`);
  await t.check(b.passes > a.passes && b.presents > a.presents,
    `${what}: the program stalled: ${JSON.stringify(a)} then ${JSON.stringify(b)}`);
  await t.check((await page.title()) === title, `${what}: the title is '${await page.title()}', not '${title}'`);
  await t.expectCanvas(w, h);
  const e = errors();
  await t.check(e.length === 0, `${what}: the console holds ${e.join(' | ')}`);
  t.log(`${what}: running (${b.passes - a.passes} polls, ${b.presents - a.presents} presents in 0.4 s)`);
};

// A held key: the first keydown and 39 auto-repeats, one velocity step each.
await page.evaluate(() => {
  window.repeats = 0;
  window.addEventListener('keydown', (e) => { if (e.repeat) window.repeats++; }, true);
});
let { v } = await v1('start');
await page.keyboard.down('ArrowUp');
for (let i = 0; i < 39; i++) await page.keyboard.down('ArrowUp');
await page.keyboard.up('ArrowUp');
await t.check((await page.evaluate(() => window.repeats)) === 39, 'the held key did not auto-repeat');
let now = await settle(stepped(v, 40), 'repeat');
t.log(`40 ArrowUp keydowns (39 repeats): v1 ${v} -> ${now}, expected ${stepped(v, 40).toFixed(4)}`);
await t.check(Math.abs(now - stepped(v, 40)) < 1e-3, `v1 ${now} after 40 Up keys from ${v}, not ${stepped(v, 40).toFixed(4)}`);
await alive('auto-repeat');

// Thousands of events in one task: keys the program has no command on and
// pointer moves over the canvas. Nothing changes, and the next key counts.
v = now;
const burst = await page.evaluate(() => {
  const c = document.getElementById('screen');
  const r = c.getBoundingClientRect();
  let n = 0;
  for (let i = 0; i < 3000; i++) {
    const key = i % 2 ? 'Home' : 'End';
    window.dispatchEvent(new KeyboardEvent('keydown', { key, code: key, bubbles: true, cancelable: true }));
    window.dispatchEvent(new KeyboardEvent('keyup', { key, code: key, bubbles: true, cancelable: true }));
    c.dispatchEvent(new PointerEvent('pointermove', { clientX: r.left + 20 + (i % 400), clientY: r.top + 100,
      pointerType: 'mouse', bubbles: true }));
    n += 3;
  }
  return n;
});
await sleep(300);
now = (await v1('burst')).v;
await t.check(now === v, `v1 went from ${v} to ${now} through a burst of keys without a command`);
await page.keyboard.press('ArrowUp');
now = await settle(stepped(v, 1), 'after-burst');
t.log(`a burst of ${burst} events in one task, then one Up key: v1 ${v} -> ${now}`);
await t.check(Math.abs(now - stepped(v, 1)) < 1e-3, `one Up key after the burst took v1 from ${v} to ${now}`);
await alive('burst');

// W held: 19 repeats take the delay from 1 to 20 ms, a pace the program
// keeps with time to spare (one pass a poll, some 45 a second).
await page.keyboard.down('W');
for (let i = 0; i < 18; i++) await page.keyboard.down('W');
await page.keyboard.up('W');
let dly = '';
for (const end = Date.now() + 5000; dly !== '20  ' && Date.now() < end; await sleep(100)) {
  dly = t.text(await t.shot('delay'), ...p.dly, 4);
}
await t.check(dly === '20  ', `box 16 reads dly=${dly} after 19 W keys from dly=1, not 20`);

// Hidden: nothing is presented, the program runs on; its timers then stall
// for 2 s (a throttled background tab, some 90 passes due) before it is
// shown again. It neither races through the missed time nor stalls: the
// passes of the first second back stay near those of a second before.
v = now;
const rate = async () => {
  const a = await t.passes();
  await sleep(1000);
  return (await t.passes()) - a;
};
const before = await rate();
await page.evaluate(() => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
  document.dispatchEvent(new Event('visibilitychange'));
});
await sleep(200);
const h0 = await t.status();
await sleep(500);
const h1 = await t.status();
await t.check(h1.presents === h0.presents, `presents while hidden: ${h0.presents} -> ${h1.presents}`);
await t.check(h1.passes > h0.passes, `the program stopped while hidden (${h0.passes} -> ${h1.passes} polls)`);
await page.evaluate(() => {
  const end = performance.now() + 2000;
  while (performance.now() < end) { /* the tab's timers held back */ }
  delete document.hidden;
  delete document.visibilityState;
  document.dispatchEvent(new Event('visibilitychange'));
});
const after = await rate();
t.log(`polls a second: ${before} before hiding, ${after} in the first second back (2 s stalled)`);
await t.check(after < before + 45, `the program raced through the stall: ${after} polls a second back, ${before} before`);
await t.check(after > before / 2, `the program crawls after the stall: ${after} polls a second back, ${before} before`);
now = (await v1('shown')).v;
await t.check(now === v, `v1 went from ${v} to ${now} while hidden`);
await alive('hidden and shown');

// Resized: larger, smaller than the mode, and back; the mode stays.
const vp = page.viewportSize();
for (const [vw, vh] of [[1200, 900], [500, 400], [vp.width, vp.height]]) {
  await page.setViewportSize({ width: vw, height: vh });
  await sleep(300);
  await alive(`viewport ${vw}x${vh}`);
}
now = (await v1('resized')).v;
await t.check(now === v, `v1 went from ${v} to ${now} through the resizes`);

// The pointer lock refused while the editor holds the pointer: the editor
// works on with the hand's motion, and leaving it gives the animation back.
await page.evaluate(() => {
  window.lockAsks = 0;
  document.getElementById('screen').requestPointerLock = function () {
    window.lockAsks++;
    setTimeout(() => document.dispatchEvent(new Event('pointerlockerror')), 0);
    return Promise.reject(new DOMException('refused', 'NotAllowedError'));
  };
});
const GTOP = 144 - 120;
await page.keyboard.press('f');
await sleep(600);
let img = await t.shot('editor');
await t.check(img.count(COLOURS.brown, 0, GTOP, w, 1) > 500, 'no editor grid after f (see editor.png)');
await page.mouse.move(20, 144);
await page.keyboard.press('y');
await sleep(400);
for (let k = 0; k < 20; k++) {
  await page.mouse.move(25 + 5 * k, 144 - 2 * k);
  await sleep(20);
}
await sleep(300);
const asks = await page.evaluate(() => window.lockAsks);
t.log(`editor: the pointer lock asked for ${asks} times, refused`);
await t.check(asks > 0, 'the editor never asked for the pointer lock');
await alive('editor, lock refused');
for (const k of ['k', 'o']) {  // the curve ended, then ok
  await page.keyboard.press(k);
  await sleep(300);
}
await page.keyboard.press('e');
await sleep(800);
({ img, v: now } = await v1('after-editor'));
await t.check(now === v, `v1 went from ${v} to ${now} through the editor`);
await t.check(img.count(COLOURS.navy, 0, 0, w, layout.top) > 120000, 'the animation area is not back (see after-editor.png)');
await alive('after the editor');
await t.pass();
