// One wheel notch scrolls the help pane by one line and the page does not
// move. 1024x768 mode: the pane starts at row 392 + 18 + 3 * 50 = 560 and
// shows help lines 0, 1, 2, ...; a notch back puts line 1 on top, a notch
// forward brings line 0 back, a notch forward at the top changes nothing.
// The page takes every wheel event for itself (no scrolling of the page).
import { afterDemo, HELP_LINES, helpLine, helpTop, sleep, start } from './lib.mjs';

const [L0, L1, L2] = HELP_LINES;
const t = await start(import.meta.url);
const { layout, w } = await afterDemo(t);
const y0 = helpTop(layout);
const line = (img, row) => helpLine(t, img, layout, row);
const expectLines = async (name, a, b) => {
  const img = await t.shot(name);
  const got = [line(img, 0), line(img, 1)];
  await t.check(got[0] === a && got[1] === b, `${name}: the pane reads '${got[0]}' / '${got[1]}' (see ${name}.png)`);
  t.log(`${name}: '${got[0].slice(0, 30)}...' / '${got[1].slice(0, 30)}...'`);
  return img;
};
const placement = () => t.page.evaluate(() => {
  const r = document.getElementById('screen').getBoundingClientRect();
  return [window.scrollX, window.scrollY, document.scrollingElement.scrollTop, r.left, r.top];
});
await t.page.evaluate(() => {
  window.kvWheels = [];
  window.addEventListener('wheel', (e) => window.kvWheels.push(e.defaultPrevented));
});

// The pointer over the animation area, where a wheel turn is no click.
await t.page.mouse.move(w / 2, 150);
await sleep(300);
const first = await expectLines('top', L0, L1);
const at = JSON.stringify(await placement());
await t.page.mouse.wheel(0, 100);
await sleep(500);
await expectLines('down', L1, L2);
await t.page.mouse.wheel(0, -100);
await sleep(500);
const back = await expectLines('up', L0, L1);
await t.check(first.checksum(0, y0, w, 768 - y0) === back.checksum(0, y0, w, 768 - y0),
  'the pane differs from the first one after scrolling back (see up.png)');
await t.page.mouse.wheel(0, -100);
await sleep(500);
await expectLines('above-top', L0, L1);
const wheels = await t.page.evaluate(() => window.kvWheels);
t.log(`wheel events reached the window with defaultPrevented ${JSON.stringify(wheels)}`);
await t.check(wheels.length === 3 && wheels.every((p) => p === true), `the page let a wheel event scroll: ${JSON.stringify(wheels)}`);
const now = JSON.stringify(await placement());
await t.check(now === at, `the page moved: scroll and canvas place ${at}, then ${now}`);
await t.pass();
