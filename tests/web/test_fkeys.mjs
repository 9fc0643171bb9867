// Every F-key reaches the program, none reaches the browser: in the page fitted
// to 1024x768, F1..F5 give the five fitted modes (title and canvas size), F6
// the standard sizes (its 1024x768 F5 looks the same; F4 then shows 800x600)
// and back. The page keeps every F-key from the browser (F5 reloads no page,
// F1 opens no help, F3 no search): the page and the run stay the same.
import { afterDemo, sleep, start, TITLE } from './lib.mjs';

const T0 = 'KORVELANDE  5.4.2g RV';
const STEPS = [
  ['F4', `${TITLE} 800x648`, 800, 648],
  ['F3', `${TITLE} 640x480`, 640, 480],
  ['F1', `${T0} 320x250`, 320, 250],
  ['F2', `${TITLE} 640x400`, 640, 400],
  ['F5', `${TITLE} 1024x768`, 1024, 768],
  ['F6', `${TITLE} 1024x768`, 1024, 768],
  ['F4', `${TITLE} 800x600`, 800, 600],
  ['F6', `${TITLE} 800x648`, 800, 648],
];

const t = await start(import.meta.url);
await afterDemo(t);
// A mark on the page that a reload would lose; the F-keys as they reach the
// window after the page's own handling, which must keep them from the browser.
await t.page.evaluate(() => {
  window.kvSamePage = true;
  window.kvKeys = [];
  window.addEventListener('keydown', (e) => window.kvKeys.push([e.key, e.defaultPrevented]));
});
const url = t.page.url();
for (const [key, title, w, h] of STEPS) {
  const passes = await t.passes();
  await t.page.keyboard.press(key);
  await t.expectMode(title, w, h);
  t.log(`${key} -> '${title}'`);
  const same = await t.page.evaluate(() => window.kvSamePage === true);
  await t.check(same && t.page.url() === url, `${key} reloaded or left the page`);
  const st = await t.status();
  await t.check(!st.ended && st.passes >= passes, `after ${key}: ${JSON.stringify(st)}`);
  // The title shows at the first of the two switches of a mode change;
  // input that comes before the second is dropped, as on the desktop.
  await sleep(300);
}
const keys = await t.page.evaluate(() => window.kvKeys);
await t.check(keys.length === STEPS.length && keys.every(([k, prevented], i) => k === STEPS[i][0] && prevented),
  `the browser was left its default action for F-keys: ${JSON.stringify(keys)}`);
await t.shot('last');
await t.pass();
