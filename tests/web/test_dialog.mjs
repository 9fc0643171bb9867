// The settings dialog on the page: '*' in the 1024x768 mode writes the
// dialog's French text (UTF-8) into the page's console element; the answers
// typed on the page, o, Enter (ux kept), 4 (c), Enter, Enter (v1, v2 kept),
// Enter (dv kept), set c = 4: the limits of the velocities follow it and the
// c read-out of box 12 (line 1, 8x8 font) shows 4.000. As on the desktop the
// two largest modes first go to 640x400. While the dialog waits for an
// answer, and only then, the page's Entrée and ⌫ buttons stand out; a
// second dialog answered 'n' ends with them plain again.
import { afterDemo, LAYOUT, panel, sleep, start } from './lib.mjs';

const t = await start(import.meta.url);
await afterDemo(t);
// Every state of the console element, in case the dialog clears it between
// two questions.
await t.page.evaluate(() => {
  const el = document.getElementById('console');
  window.kvConsole = [el.textContent];
  new MutationObserver(() => window.kvConsole.push(el.textContent))
    .observe(el, { childList: true, characterData: true, subtree: true });
});
const consoleText = () => t.page.evaluate(() => window.kvConsole.join('\n----\n'));
const has = (text) => t.until(async () => (await consoleText()).includes(text), 20000,
  `the console element never showed '${text}'`);
// Whether the page marks the dialog as waiting, and the Entrée button's colour.
const waiting = () => t.page.evaluate(() => [document.body.classList.contains('dialog'),
  getComputedStyle(document.getElementById('btn-enter')).backgroundColor]);
const [plainMark, plain] = await waiting();
await t.check(!plainMark, 'the page marks the dialog as waiting before any dialog');
const expectWaiting = async (want, when) => {
  const [mark, colour] = await t.until(async () => { const w = await waiting(); return w[0] === want && w; }, 5000,
    `${when}: the page ${want ? 'does not mark' : 'still marks'} the dialog as waiting`);
  await t.check((colour !== plain) === want, `${when}: the Entrée button is ${colour} (${plain} plain)`);
  t.log(`${when}: waiting marked ${mark}, Entrée ${colour}`);
};
const before = await consoleText();
await t.check(before.trim() === '', `console text before the dialog: '${before.slice(0, 200)}'`);

await t.page.keyboard.press('*');
await has('Voulez-vous modifier ? (o/n)');
const title = await t.waitTitle(/\d+x\d+$/);
t.log(`dialog shown, mode '${title}'`);
await expectWaiting(true, 'the first question');
for (const k of ['o', 'Enter', 'Enter', '4', 'Enter', 'Enter', 'Enter']) {
  await t.page.keyboard.press(k);
  await sleep(80);
}
await has('dv=?');
await expectWaiting(true, 'the last question');
await t.page.keyboard.press('Enter');
await expectWaiting(false, 'the dialog answered');
await sleep(800);
const text = await consoleText();
for (const want of ['Au départ: c=5 . Unité ux sur ox 25 pts. dv=0.02 .', 'Valeur  de  c= 5',
  'Voulez-vous modifier ? (o/n)o', "Taper 'Entrée' pour laisser la valeur inchangée?",
  'Une vitesse inchangée qui dépasse le nouveau c est ramenée à zéro.', '0.5<= c <=17    c=?4\n',
  '-4<v1<4  v1=?\n', '-4<v2<4  v2=?\n', '0< dv <= 0.04    dv=?']) {
  await t.check(text.includes(want), `the console lacks '${want.replace('\n', '\\n')}'; it reads:\n${text}`);
}
await t.check(!/[\u0082\u0085\u0088\ufffd]/.test(text), 'a code page 437 byte reached the console element');
const st = await t.status();
await t.check(!st.ended, `the program ended after the dialog: ${JSON.stringify(st)}`);

const size = (await t.page.title()).replace(/.* /, '');
const layout = LAYOUT[size];
await t.check(layout, `after the dialog the mode is '${await t.page.title()}'`);
const p = panel(layout);
const img = await t.shot('after-dialog');
const c = t.text(img, ...p.c, 6, { font: 8 });
t.log(`mode ${size}: the c read-out reads '${c}'`);
await t.check(c === '4.000 ', `the c read-out reads '${c}', not '4.000' (see after-dialog.png)`);

await t.page.keyboard.press('*');
await expectWaiting(true, 'a second dialog');
await t.page.keyboard.press('n');
await t.page.keyboard.press('Enter');
await expectWaiting(false, "the second dialog answered 'n'");
await t.pass();
