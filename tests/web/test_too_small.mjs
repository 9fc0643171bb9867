// A viewport too small for any mode (the smallest is 320x250): the program
// cannot set a mode and ends with status 1, as the desktop does on a screen
// that holds none, and the page shows its end panel with the program's
// "GrSetMode: could not find suitable video mode" message. Both at start
// (the failed-start panel, nothing presented) and after the demonstration,
// the viewport shrunk to 300x200 and F1 pressed (the run ends). Either is
// the program's own end: the page's console holds no error.
import { afterDemo, start } from './lib.mjs';

const t = await start(import.meta.url);
const CASES = [
  ['at start', async () => {
    await t.load(300, 200);
  }],
  ['F1 after the demonstration', async () => {
    await afterDemo(t);
    await t.page.setViewportSize({ width: 300, height: 200 });
    await t.page.keyboard.press('F1');
  }],
];
for (const [name, run] of CASES) {
  const since = t.consoleLog.length;
  await run();
  const st = await t.until(async () => { const s = await t.status(); return s && s.ended && s; }, 60000,
    `${name}: the program did not end in a 300x200 viewport`);
  t.log(`${name}: status ${JSON.stringify(st)}`);
  await t.check(st.status === 1, `${name}: exit status ${st.status}, not 1`);
  await t.check((st.presents === 0) === (name === 'at start'), `${name}: ${st.presents} pictures were presented`);
  const shown = await t.page.evaluate(() => !document.getElementById('end').hidden);
  await t.check(shown, `${name}: the end panel is hidden`);
  const message = await t.page.locator('#end-message').innerText();
  await t.page.screenshot({ path: `${t.art}/${name.replace(/ /g, '-')}.png` });
  t.log(`${name}: end panel '${message.replace(/\n/g, ' / ')}'`);
  await t.check(message.includes('GrSetMode: could not find suitable video mode'),
    `${name}: the end panel does not give the program's reason: '${message}'`);
  await t.check(String(st.error).includes('GrSetMode'), `${name}: window.korvelande.error is '${st.error}'`);
  // A rejection or an exception reaches the page a moment after the end.
  await new Promise((r) => setTimeout(r, 500));
  const errors = t.consoleLog.slice(since).filter((l) => /^pageerror|Uncaught|ExitStatus/.test(l));
  await t.check(errors.length === 0, `${name}: the page's console holds ${errors.join(' | ')}`);
}
await t.pass();
