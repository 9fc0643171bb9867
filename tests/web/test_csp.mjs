// The page under its content security policy: a whole session (the
// demonstration, c, F2, the settings dialog, the exit question, the end
// panel, "Recommencer") raises no securitypolicyviolation and logs no
// refusal; the policy is the page's, in force: an inline style and an
// inline script put into the page are refused, and the listener hears it.
import { afterDemo, DEMO_READOUTS, readouts, sleep, start } from './lib.mjs';

const POLICY = "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self'; style-src 'self'; " +
  "img-src 'self' data:; manifest-src 'self'; worker-src 'self'; base-uri 'none'; form-action 'none'";

function listen() {
  window.cspViolations = [];
  document.addEventListener('securitypolicyviolation', (e) => {
    window.cspViolations.push(`${e.violatedDirective} ${e.blockedURI} ${e.sourceFile}:${e.lineNumber}`);
  });
}

const t = await start(import.meta.url);
await t.open({ width: 1024, height: 768 });
const page = t.page;
// From the next load on, the listener is there before the page's own scripts.
if (page.addInitScript) await page.addInitScript(listen);
else await page.raw.evaluateOnNewDocument(listen);
const since = t.consoleLog.length;
const { p } = await afterDemo(t);
await t.check(await page.evaluate(() => Array.isArray(window.cspViolations)), 'the listener is not in the page');
const meta = await page.evaluate(() => document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content);
await t.check(meta === POLICY, `the page's policy is '${meta}'`);
const got = readouts(t, await t.shot('readouts'), p);
for (const [k, v] of Object.entries(DEMO_READOUTS)) await t.check(got[k] === v, `${k} reads '${got[k]}', not '${v}'`);

const before = (await t.shot('before-c')).px(5, 5).join();
await page.keyboard.press('c');
await t.until(async () => (await t.shot('after-c')).px(5, 5).join() !== before, 5000, '`c` did not change the background');
await page.keyboard.press('F2');
await t.expectMode('KORVELANDE 5.4.2g RV 640x400', 640, 400);
// A moment in the new mode before the next key (a key typed while the mode
// opens may be lost).
await sleep(1000);
await page.keyboard.press('*');
await t.until(() => page.evaluate(() => document.getElementById('console').textContent.includes('Voulez-vous modifier')),
  20000, 'no dialog on the console panel');
await page.keyboard.press('n');
await page.keyboard.press('Enter');
await sleep(500);
await page.keyboard.press('Escape');
await sleep(300);
await page.keyboard.press('y');
await t.until(async () => (await t.status()).ended, 15000, "'y' did not end the run");
await page.click('#restart');
await t.until(async () => { const s = await t.status(); return !s.ended && s.presents > 0; }, 30000, 'no new run after "Recommencer"');

const violations = await page.evaluate(() => window.cspViolations);
const refusals = t.consoleLog.slice(since).filter((l) => /Content[- ]Security[- ]Policy|Refused to/i.test(l));
t.log(`violations: ${JSON.stringify(violations)}; console refusals: ${JSON.stringify(refusals)}`);
await t.check(violations.length === 0 && refusals.length === 0,
  `the session broke the policy: ${violations.join(' | ')} ${refusals.join(' | ')}`);

// The policy refuses what it should, and the listener hears it.
const probe = await page.evaluate(() => {
  const s = document.createElement('script');
  s.textContent = 'window.inlineRan = true;';
  document.body.appendChild(s);
  const d = document.createElement('div');
  d.setAttribute('style', 'color: rgb(1, 2, 3)');
  document.body.appendChild(d);
  return { inlineRan: !!window.inlineRan, styled: getComputedStyle(d).color === 'rgb(1, 2, 3)' };
});
await sleep(300);
const heard = await page.evaluate(() => window.cspViolations);
t.log(`probe ${JSON.stringify(probe)}, heard ${JSON.stringify(heard)}`);
await t.check(!probe.inlineRan && !probe.styled, `the policy let through ${JSON.stringify(probe)}`);
await t.check(heard.some((v) => v.startsWith('script-src')) && heard.some((v) => v.startsWith('style-src')),
  `the listener heard ${JSON.stringify(heard)}`);
await t.pass();
