// A viewport too small for any mode (the smallest is 320x250): the program
// cannot set a mode and ends with status 1, as the desktop does on a screen
// that holds none, and the page shows its failed-start panel with the
// program's "GrSetMode: could not find suitable video mode" message.
import { start } from './lib.mjs';

const t = await start(import.meta.url);
await t.load(300, 200);
const st = await t.until(async () => { const s = await t.status(); return s && s.ended && s; }, 30000,
  'the program did not end in a 300x200 viewport');
t.log(`status ${JSON.stringify(st)}`);
await t.check(st.status === 1, `exit status ${st.status}, not 1`);
await t.check(st.presents === 0, `${st.presents} pictures were presented`);
const shown = await t.page.evaluate(() => !document.getElementById('end').hidden);
await t.check(shown, 'the end panel is hidden');
const message = await t.page.locator('#end-message').innerText();
await t.page.screenshot({ path: `${t.art}/failed-start.png` });
t.log(`end panel: '${message.replace(/\n/g, ' / ')}'`);
await t.check(message.includes('GrSetMode: could not find suitable video mode'),
  `the end panel does not give the program's reason: '${message}'`);
await t.check(String(st.error).includes('GrSetMode'), `window.korvelande.error is '${st.error}'`);
await t.pass();
