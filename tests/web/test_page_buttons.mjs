// The page's buttons for the keyboard-only commands: "c" changes the
// background of the animation area from navy to black; "*" opens the
// settings dialog in the console element, and the page's Enter button, an
// answer that is not "o", leaves it: the animation runs again.
import { afterDemo, COLOURS, sleep, start } from './lib.mjs';

const t = await start(import.meta.url);
const { layout, w } = await afterDemo(t);
const area = w * layout.top;
let img = await t.shot('navy');
const navy0 = img.count(COLOURS.navy, 0, 0, w, layout.top);
await t.check(navy0 > 0.8 * area, `only ${navy0} of ${area} pixels navy before "c" (see navy.png)`);
await t.page.click('#btn-c');
await sleep(600);
img = await t.shot('black');
const navy1 = img.count(COLOURS.navy, 0, 0, w, layout.top);
const black1 = img.count(COLOURS.black, 0, 0, w, layout.top);
t.log(`button c: navy ${navy0} -> ${navy1}, black ${black1} of ${area}`);
await t.check(navy1 === 0 && black1 > 0.8 * area, 'the "c" button did not turn the background black (see black.png)');

await t.page.click('#btn-star');
await t.until(async () => (await t.page.locator('#console').textContent()).includes('Voulez-vous modifier ? (o/n)'),
  20000, 'the "*" button opened no dialog in the console element');
const title = await t.waitTitle(/\d+x\d+$/);
t.log(`button *: the dialog asks, mode '${title}'`);
await sleep(300);
const still = [await t.shot('dialog-1'), await sleep(400), await t.shot('dialog-2')];
await t.check(still[0].checksum(0, 0, still[0].w, still[0].h) === still[2].checksum(0, 0, still[2].w, still[2].h),
  'the animation moves while the dialog waits');
await t.page.click('#btn-enter');
await sleep(600);
const a = await t.shot('after-1');
await sleep(400);
const b = await t.shot('after-2');
await t.check(a.w === b.w && a.checksum(0, 0, a.w, a.h) !== b.checksum(0, 0, b.w, b.h),
  'the animation does not run again after the Enter button (see after-1.png, after-2.png)');
const st = await t.status();
await t.check(!st.ended, `the program ended: ${JSON.stringify(st)}`);
await t.pass();
