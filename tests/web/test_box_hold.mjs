// A click on a box and a hold with its repeats, in the 1024x768 mode: box 21
// ("+" and the up arrow, in the v panel) steps the velocity of S1 by one
// relativistic step on a short click. Held down it is lit, steps once at
// once, again only after half a second and then every 25 ms; the release
// unlights it and stops the steps; the b read-out follows v.
import { afterDemo, COLOURS, sleep, start } from './lib.mjs';

const t = await start(import.meta.url);
const { p } = await afterDemo(t);
const [bx, by] = p.box21;
const num = async (img, at) => {
  const s = t.text(img, ...at, 6);
  const v = Number(s);
  if (s.trim() === '' || !Number.isFinite(v)) await t.fail(`read-out '${s}' is not a number`);
  return v;
};
const lit = (img) => img.count(COLOURS.red, bx + 1, by + 1, p.sw - 1, p.sh - 1);
const within = (v, lo, hi, msg) => t.check(v >= lo && v <= hi, msg);

await t.page.mouse.move(bx + p.sw / 2, by + p.sh / 2);
await sleep(300);
let img = await t.shot('before');
const va = await num(img, p.v1);
await t.check(lit(img) === 0, 'box 21 is lit before any click (see before.png)');

// One short click: (v1 + dv) / (1 + v1 dv / c^2) - v1 ~ 0.0192 at v1 ~ 1, c = 5.
await t.page.mouse.down();
await t.page.mouse.up();
await sleep(300);
img = await t.shot('click');
const vb = await num(img, p.v1);
t.log(`one click: v1 ${va} -> ${vb}`);
await within(vb - va, 0.017, 0.021, `one click stepped v1 by ${(vb - va).toFixed(4)}, not one step`);

// Held: lit, one step at once, none more before 500 ms.
await t.page.mouse.down();
await sleep(150);
img = await t.shot('held-early');
const vc = await num(img, p.v1);
const red = lit(img);
t.log(`held 0.15 s: v1 ${vc}, ${red} red pixels in box 21`);
await t.check(red > 50, 'box 21 is not lit while held (see held-early.png)');
await within(vc - vb, 0.017, 0.021, `v1 went from ${vb} to ${vc} in the first 0.15 s of the hold, not one step`);
await sleep(2000);
img = await t.shot('held');
await t.page.mouse.up();
const vd = await num(img, p.v1);
t.log(`held 2.15 s: v1 ${vd}`);
// 1.65 s of repeats every 25 ms, at most one a pass; c = 5 bounds v.
await within(vd - vc, 0.2, 4.9, `holding box 21 for 2 s took v1 from ${vc} to ${vd}: no repeats`);
await sleep(300);
const released = await t.shot('released');
await sleep(500);
const later = await t.shot('later');
const ve = await num(released, p.v1), vf = await num(later, p.v1), bf = await num(later, p.b1);
await t.check(lit(released) === 0, 'box 21 is still lit after the release (see released.png)');
await t.check(ve === vf, `v1 still changes after the release: ${ve} then ${vf}`);
await within(Math.abs(bf - Math.sqrt(1 - vf ** 2 / 25)), 0, 2e-4, `b read-out ${bf} does not belong to v1 ${vf}`);
t.log(`released: v1 ${vf}, b ${bf}`);
await t.pass();
