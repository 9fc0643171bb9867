// The wave editor, page fitted to 640x480 (mode 2: animation area 640 x 288,
// wave boxes 89 x 42 from row 300): 'f' shows the grid (ux 25, uy 20: 600 x
// 240 centred, axis at row 144), 'y' and a drag with the left button held
// draw a y curve of about one sine period, a key ends it ("Wave Period = ..."
// under the grid), 'o' (ok) and 'e' leave. Back in the animation the current
// slot's box shows "d" (a drawn wave) after its number and the "*" mark, and
// the new wave moves.
import { afterDemo, COLOURS, glyphMismatch, gridBox, sleep, start } from './lib.mjs';

const W = 640, H = 288, UX = 25, UY = 20;
const GX = (Math.floor(W / UX) - 1) * UX;
const GY = (Math.floor(H / (2 * UY)) - 1) * UY;
const GX0 = Math.floor((W - GX) / 2), YC = H / 2;
const GTOP = YC - GY, GBOTTOM = YC + GY, STATUS_ROW = YC + GY + 5;
const SLOT_BOX = 1; // the current slot once the demonstration is over

const t = await start(import.meta.url);
const { layout } = await afterDemo(t, '640x480');
const { bw, bh, top } = layout;
const [sx, sy] = gridBox(SLOT_BOX, bw, bh, top);
const mark = (img, ch, x, y) => glyphMismatch(img, sx + x, sy + y, ch, COLOURS.green, COLOURS.taupe);
const key = async (k, ms = 300) => { await t.page.keyboard.press(k); await sleep(ms); };

let img = await t.shot('before');
await t.check(img.count(COLOURS.taupe, sx, sy, bw, bh) > 1000, `box ${SLOT_BOX} is not lit (see before.png)`);
await t.check(mark(img, 'd', 10, 1) > 0, `box ${SLOT_BOX} shows a "d" before any wave was drawn`);

await key('f', 600);
img = await t.shot('editor');
const top0 = img.count(COLOURS.brown, 0, GTOP, W, 1);
await t.check(top0 === GX + 1, `grid top row ${GTOP} has ${top0} brown points, not ${GX + 1} (see editor.png)`);
for (const x of [GX0, GX0 + GX]) {
  const n = img.count(COLOURS.brown, x, 0, 1, H);
  await t.check(n === 2 * GY, `grid column ${x} has ${n} brown points, not ${2 * GY}`);
}
t.log(`editor: grid ${GX}x${2 * GY} at (${GX0}, ${GTOP})`);

// 'y' holds the pointer on the grid's left edge; with the button held the
// curve takes a column every 40 ms at the pointer's height.
await t.page.mouse.move(GX0, YC);
await key('y');
await t.page.mouse.move(GX0, YC);
await t.page.mouse.down();
await sleep(500);
let drawing = null;
for (let k = 0; k < 75; k++) {
  await t.page.mouse.move(GX0 + k, Math.trunc(YC - 80 * Math.sin((2 * Math.PI * k) / 75)));
  await sleep(30);
  if (k === 40) drawing = await t.shot('drawing');
}
await t.page.mouse.up();
await sleep(100);
await key('k', 500);
img = await t.shot('drawn');
const status = t.text(drawing, GX0, STATUS_ROW, 8);
await t.check(status === 'Point x=', `status under the grid while drawing reads '${status}' (see drawing.png)`);
const ink = img.count(COLOURS.white, GX0, GTOP, GX, 2 * GY + 1);
const period = t.text(img, GX0, STATUS_ROW, 18);
t.log(`drawn: ${ink} curve points, '${period}'`);
await t.check(ink > 40, 'no curve on the grid after the drag (see drawn.png)');
await t.check(/^Wave Period = \d\.\d\d$/.test(period), `no period text, '${period}' (see drawn.png)`);
const hi = img.count(COLOURS.white, GX0, GTOP, 200, YC - GTOP - 40);
const lo = img.count(COLOURS.white, GX0, YC + 40, 200, GBOTTOM - YC - 40);
await t.check(hi > 3 && lo > 3, `the curve does not rise and fall (${hi} high, ${lo} low points)`);

await key('o');
await key('e', 800);
const back = await t.shot('back');
await sleep(500);
const later = await t.shot('later');
await t.check(back.count(COLOURS.taupe, sx, sy, bw, bh) > 1000, `box ${SLOT_BOX} is no longer lit (see back.png)`);
const d = mark(back, 'd', 10, 1), s = mark(back, '*', bw - 16, bh - 16);
t.log(`back: box ${SLOT_BOX} differs from "d" in ${d} points, from "*" in ${s}`);
await t.check(d === 0, `box ${SLOT_BOX} does not show the "d" mark (see back.png)`);
await t.check(s === 0, `box ${SLOT_BOX} does not show the "*" mark (see back.png)`);
await t.check(back.count(COLOURS.brown, 0, GTOP, W, 1) < 200, 'the grid is still shown after leaving (see back.png)');
await t.check(back.count(COLOURS.navy, 0, 0, W, H) > 120000, 'the animation area is not back (see back.png)');
await t.check(back.checksum(0, 0, W, H) !== later.checksum(0, 0, W, H), 'the animation does not move with the new wave');
await t.pass();
