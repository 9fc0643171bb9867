// Only a press on the canvas presses, 1024x768 mode. A button held while
// the page lost the focus or the tab was hidden was released for the
// program then; a press made on the page's console panel never reached it.
// In each case the button is still down while the hand moves over the
// canvas afterwards: the held velocity box 21 does not start repeating
// again after a one-pixel move (v1 stays, the box stays dark), and the
// release over the "x" box asks no exit question.
import { afterDemo, exitQuestion, sleep, start } from './lib.mjs';

const t = await start(import.meta.url);
const { layout, p, w } = await afterDemo(t);
const page = t.page;
const [bx, by] = p.box21;
const box21 = [bx + Math.floor(p.sw / 2), by + Math.floor(p.sh / 2)];
const lit = (img) => img.count([255, 0, 0], bx + 1, by + 1, p.sw - 1, p.sh - 1);
const v1 = async (img) => {
  const s = t.text(img, ...p.v1, 6);
  await t.check(s.trim() !== '' && Number.isFinite(Number(s)), `v1 reads '${s}'`);
  return Number(s);
};
const consolePanel = await page.evaluate(() => {
  const r = document.getElementById('console').getBoundingClientRect();
  return [Math.floor(r.left + r.width / 2), Math.floor(r.top + r.height / 2)];
});

// How the press leaves the program; each ends with the button still down.
const away = {
  'focus lost': async (from) => {
    await page.mouse.move(...from);
    await page.mouse.down();
    await sleep(150);
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    await sleep(100);
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
  },
  'tab hidden': async (from) => {
    await page.mouse.move(...from);
    await page.mouse.down();
    await sleep(150);
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await sleep(200);
    await page.evaluate(() => {
      delete document.hidden;
      delete document.visibilityState;
      document.dispatchEvent(new Event('visibilitychange'));
    });
  },
  'pressed on the console panel': async () => {
    await page.mouse.move(...consolePanel);
    await page.mouse.down();
  },
};

for (const [name, pressAway] of Object.entries(away)) {
  const file = name.replace(/ /g, '-');
  // Held on box 21, then one pixel over it (from the console panel the
  // first move over the canvas is over it): no press, no repeats.
  await pressAway(box21);
  await sleep(400);
  const before = await t.shot(`${file}-box21-before`);
  const va = await v1(before);
  await t.check(lit(before) === 0, `${name}: box 21 is lit with no press on it (see ${file}-box21-before.png)`);
  await page.mouse.move(box21[0] + 1, box21[1]);
  await sleep(1200);  // long enough for the hold's repeats to have begun
  const held = await t.shot(`${file}-box21-held`);
  await page.mouse.up();
  const vb = await v1(held);
  t.log(`${name}: v1 ${va} before a move with the button down, ${vb} 1.2 s after it, ${lit(held)} red pixels in box 21`);
  await t.check(vb === va, `${name}: a move with the button down stepped v1 from ${va} to ${vb}`);
  await t.check(lit(held) === 0, `${name}: a move with the button down lit box 21 (see ${file}-box21-held.png)`);

  // Held on the animation, then released over "x": no exit question.
  await pressAway([w / 2, 150]);
  await sleep(300);
  await page.mouse.move(...p.xBox);
  await sleep(100);
  await page.mouse.up();
  await sleep(500);
  const [red, black] = exitQuestion(await t.shot(`${file}-x-released`), w, layout.top);
  t.log(`${name}: released over "x": ${red} red, ${black} black pixels where the question would stand`);
  await t.check(black === 0, `${name}: the release over "x" asked the exit question (see ${file}-x-released.png)`);
  const st = await t.status();
  await t.check(!st.ended, `${name}: the program ended: ${JSON.stringify(st)}`);
}

// A press on the canvas still presses: one step at once.
await page.mouse.move(...box21);
const va = await v1(await t.shot('click-before'));
await page.mouse.down();
await sleep(150);
const img = await t.shot('click-held');
await page.mouse.up();
const vb = await v1(img);
t.log(`a press on box 21: v1 ${va} -> ${vb}, ${lit(img)} red pixels`);
await t.check(vb > va && lit(img) > 50, `a press on box 21 did not press it (v1 ${va} -> ${vb}; see click-held.png)`);
await t.pass();
