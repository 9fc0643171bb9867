// A right click on the current wave's box marks its wave: a "*" in the box's
// lower right corner (green on the lit box's taupe); a second right click
// removes it. The browser's context menu never opens: the page keeps the
// right button for the program.
import { afterDemo, COLOURS, glyphMismatch, gridBox, sleep, start } from './lib.mjs';

const SLOT_BOX = 1; // the current slot once the demonstration is over
const t = await start(import.meta.url);
const { layout } = await afterDemo(t);
const { bw, bh, top } = layout;
const [sx, sy] = gridBox(SLOT_BOX, bw, bh, top);
const star = (img) => glyphMismatch(img, sx + bw - 16, sy + bh - 16, '*', COLOURS.green, COLOURS.taupe);
await t.page.evaluate(() => {
  window.kvMenus = [];
  window.addEventListener('contextmenu', (e) => window.kvMenus.push(e.defaultPrevented));
});

let img = await t.shot('before');
await t.check(img.count(COLOURS.taupe, sx, sy, bw, bh) > 1000, `box ${SLOT_BOX} is not lit (see before.png)`);
await t.check(star(img) > 0, `box ${SLOT_BOX} shows a "*" before any right click`);
await t.page.mouse.click(sx + bw / 2, sy + bh / 2, { button: 'right' });
await sleep(500);
img = await t.shot('marked');
const m = star(img);
t.log(`after a right click: the mark's cell differs from "*" in ${m} points`);
await t.check(m === 0, `box ${SLOT_BOX} does not show the "*" mark (see marked.png)`);
await t.check(img.count(COLOURS.taupe, sx, sy, bw, bh) > 1000, `box ${SLOT_BOX} is no longer lit (see marked.png)`);
const menus = await t.page.evaluate(() => window.kvMenus);
await t.check(menus.length === 1 && menus[0] === true,
  `context menu events ${JSON.stringify(menus)}: the page let the browser's menu open`);

await t.page.mouse.click(sx + bw / 2, sy + bh / 2, { button: 'right' });
await sleep(500);
img = await t.shot('unmarked');
await t.check(star(img) > 0, 'a second right click leaves the "*" mark (see unmarked.png)');
await t.pass();
