// Chromium only: the touches come through CDP (Input.dispatchTouchEvent).
// The page's touch screen, 1024x768 mode, with the touches Chromium takes
// from a touch screen (CDP's Input.dispatchTouchEvent): a tap on wave box 0
// is a left click (box 0 lit, box 1 no longer), a long press on it a right
// click (the "*" mark of its wave in its lower right corner, green on the
// lit taupe; another long press takes it off), two fingers dragged up the
// help pane scroll it one line every 30 pixels, as that many wheel notches
// of the mouse do, and dragged down again bring its top back.
import { afterDemo, COLOURS, glyphMismatch, gridBox, HELP_LINES, helpLine, helpTop, sleep, start } from './lib.mjs';

const t = await start(import.meta.url);
t.touch = true;
const { layout, w } = await afterDemo(t);
const { bw, bh, top } = layout;
const cdp = await t.context.newCDPSession(t.page);
const touch = (type, points) => cdp.send('Input.dispatchTouchEvent',
  { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
const boxAt = (i) => gridBox(i, bw, bh, top);
const lit = (img, i) => img.count(COLOURS.taupe, ...boxAt(i), bw, bh) > 1000;
const star = (img, i) => {
  const [x, y] = boxAt(i);
  return glyphMismatch(img, x + bw - 16, y + bh - 16, '*', COLOURS.green, COLOURS.taupe) === 0;
};
const [x0, y0] = boxAt(0);
const box0 = [x0 + bw / 2, y0 + bh / 2];

// A tap: a left click.
let img = await t.shot('before');
await t.check(lit(img, 1) && !lit(img, 0), 'after the demonstration box 1 is not the only wave box lit (see before.png)');
await touch('touchStart', [box0]);
await sleep(80);
await touch('touchEnd', []);
await sleep(500);
img = await t.shot('tapped');
t.log(`a tap on box 0: box 0 lit ${lit(img, 0)}, box 1 lit ${lit(img, 1)}`);
await t.check(lit(img, 0) && !lit(img, 1), 'a tap on box 0 did not select its wave (see tapped.png)');
await t.check(!star(img, 0), 'a tap marked the wave of box 0 (see tapped.png)');

// A long press: a right click, which marks the current wave and unmarks it.
for (const [name, marked] of [['long-press', true], ['long-press-again', false]]) {
  await touch('touchStart', [box0]);
  await sleep(800);
  await touch('touchEnd', []);
  await sleep(500);
  img = await t.shot(name);
  t.log(`${name}: box 0 lit ${lit(img, 0)}, marked ${star(img, 0)}`);
  await t.check(lit(img, 0), `${name}: box 0 is no longer lit (see ${name}.png)`);
  await t.check(star(img, 0) === marked, `${name}: box 0 is ${marked ? 'not ' : ''}marked (see ${name}.png)`);
}

// Two fingers over the help pane, dragged 60 pixels up in steps of 10.
const hy = helpTop(layout);
const pane = (shot) => shot.checksum(0, hy, w, 768 - hy);
const drag = async (name, dy) => {
  let fingers = [[300, hy + 100], [420, hy + 100]];
  await touch('touchStart', fingers);
  for (let k = 0; k < 6; k++) {
    fingers = fingers.map(([x, y]) => [x, y + dy / 6]);
    await touch('touchMove', fingers);
    await sleep(30);
  }
  await touch('touchEnd', []);
  await sleep(500);
  return t.shot(name);
};
const atTop = await t.shot('pane-top');
await t.check(helpLine(t, atTop, layout, 0) === HELP_LINES[0], 'the help pane is not at its top (see pane-top.png)');
const dragged = await drag('two-fingers-up', -60);
const read = helpLine(t, dragged, layout, 0);
t.log(`two fingers 60 px up: the pane's top line '${read.slice(0, 40)}...'`);
await t.check(read === HELP_LINES[2], `two fingers 60 px up: the pane starts '${read}', not line 2 (see two-fingers-up.png)`);
const back = await drag('two-fingers-down', 60);
await t.check(pane(back) === pane(atTop), 'two fingers 60 px down did not bring the pane back (see two-fingers-down.png)');

// The same two notches by the mouse's wheel, over the animation.
await t.page.mouse.move(w / 2, 150);
for (let k = 0; k < 2; k++) {
  await t.page.mouse.wheel(0, 100);
  await sleep(300);
}
await sleep(300);
const wheeled = await t.shot('wheel-two-notches');
await t.check(pane(wheeled) === pane(dragged), 'two wheel notches show another pane than the two-finger drag ' +
  '(see wheel-two-notches.png, two-fingers-up.png)');
await t.pass();
