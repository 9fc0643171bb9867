// "Recommencer" with the server gone (every request fails from the end of
// the run on): the page starts the program again from what it loaded, with
// no request at all, and the new run is a first one: the start-up
// demonstration again, ending on the desktop's read-outs, the console panel
// empty, although the run before had stepped v1 and used the dialog. Twice,
// so that what the page keeps serves any number of runs.
import { afterDemo, DEMO_READOUTS, LAYOUT, readouts, sleep, start } from './lib.mjs';

const t = await start(import.meta.url);
const { p } = await afterDemo(t);
const page = t.page;
const first = await t.shot('first-run');
const url = page.url();
const consoleText = () => page.evaluate(() => document.getElementById('console').textContent);
const since = t.consoleLog.length;

const requests = [];
page.on('request', (r) => requests.push(r.url()));
let offline = false;

for (const round of [1, 2]) {
  // The run leaves state behind: v1 stepped, the dialog's text on the panel
  // (and its mode, 640x400).
  for (let i = 0; i < 3; i++) await page.keyboard.press('ArrowUp');
  await sleep(500);
  const stepped = t.text(await t.shot(`run${round}-stepped`), ...p.v1, 6);
  await t.check(stepped !== DEMO_READOUTS.v1, `round ${round}: three Up keys left v1 at '${stepped}'`);
  await page.keyboard.press('*');
  await t.until(async () => (await consoleText()).includes('Voulez-vous modifier'), 20000, 'no dialog on the console panel');
  await page.keyboard.press('n');
  await page.keyboard.press('Enter');
  await t.waitTitle(/\d+x\d+$/);

  if (!offline) {
    await t.context.route('**/*', (route) => route.abort('internetdisconnected'));
    offline = true;
  }
  await page.keyboard.press('Escape');
  await sleep(300);
  await page.keyboard.press('y');
  await t.until(async () => { const s = await t.status(); return s && s.ended; }, 15000, `round ${round}: 'y' did not end the run`);
  await page.click('#restart');

  // A new run: the 1024x768 mode (the dialog may have left 640x400), the
  // demonstration to its end, the read-outs of a first run.
  await t.until(async () => { const s = await t.status(); return s && !s.ended && s.presents > 0; }, 30000,
    `round ${round}: no new run after "Recommencer" (the page is at ${page.url()})`);
  await t.expectMode(`KORVELANDE 5.4.2g RV 1024x768`, 1024, 768);
  const img = await t.waitDemo(LAYOUT['1024x768']);
  const got = readouts(t, img, p);
  t.log(`round ${round}: after "Recommencer" the demonstration ends on ${JSON.stringify(got)}`);
  for (const [k, want] of Object.entries(DEMO_READOUTS)) {
    await t.check(got[k] === want, `round ${round}: ${k} reads '${got[k]}', a first run '${want}' (see after-demo.png)`);
  }
  // The boxes and the help pane under the panel's band of times: as lit and
  // as scrolled as the first run's.
  const y0 = LAYOUT['1024x768'].top + 12;
  await t.check(img.checksum(0, y0, 1024, 768 - y0) === first.checksum(0, y0, 1024, 768 - y0),
    `round ${round}: the boxes differ from the first run's (see after-demo.png, first-run.png)`);
  const text = await consoleText();
  await t.check(text === '', `round ${round}: the console panel still holds '${text.slice(0, 80)}'`);
  await t.check(!(await page.evaluate(() => document.body.classList.contains('dialog'))),
    `round ${round}: the page still shows the dialog's buttons as waiting`);
}
t.log(`requests since the first load: ${requests.length ? requests.join(' ') : 'none'}`);
await t.check(requests.length === 0, `the restarts asked the server for ${requests.join(', ')}`);
await t.check(page.url() === url, `the page went from ${url} to ${page.url()}`);
const errors = t.consoleLog.slice(since).filter((l) => /^pageerror|Uncaught/.test(l));
await t.check(errors.length === 0, `the page's console holds ${errors.join(' | ')}`);
await t.pass();
