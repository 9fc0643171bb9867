// Chromium only: the installability criteria and the manifest are read through CDP.
// The page is an installable web app: Chromium finds no installability
// error once the offline copy is active, the manifest it parsed is the
// page's (French, standalone, the folder as start and scope) with the icons
// at the sizes they declare, the maskable one drawn inside the circle a
// launcher may cut out; opened from the disk the page says it needs a server.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromiumPath, decodePng, start } from './lib.mjs';

const t = await start(import.meta.url);
// Chromium installs nothing from an incognito context (what a new context
// is): the page is opened in a profile of its own instead.
const { chromium } = await import(path.join(path.dirname(fileURLToPath(import.meta.url)),
  'node_modules', 'playwright-core', 'index.mjs'));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'korvelande-install-'));
await t.browser.close();
const context = await chromium.launchPersistentContext(profile, {
  executablePath: chromiumPath(),
  headless: true,
  args: ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
  viewport: { width: 1024, height: 768 },
  deviceScaleFactor: 1,
  timeout: 60000,
});
t.browser = { close: () => context.close().finally(() => fs.rmSync(profile, { recursive: true, force: true })) };
t.context = context;
t.page = context.pages()[0] || await context.newPage();
t.page.on('console', (msg) => t.consoleLog.push(`${msg.type()}: ${msg.text()}`));
t.page.on('pageerror', (e) => t.consoleLog.push(`pageerror: ${e.message}`));
await t.open({ width: 1024, height: 768 });
const page = t.page;
// The offline copy's worker active (or null after 20 s).
const scope = await page.evaluate(() => Promise.race([navigator.serviceWorker.ready.then((r) => r.scope),
  new Promise((r) => setTimeout(() => r(null), 20000))]));
await t.check(scope === t.server.url, `the worker's scope is ${scope}, not the folder ${t.server.url}`);

const cdp = await t.context.newCDPSession(page);
const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
t.log(`installability errors: ${JSON.stringify(installabilityErrors)}`);
await t.check(installabilityErrors.length === 0, `not installable: ${JSON.stringify(installabilityErrors)}`);
const { url, errors, data } = await cdp.send('Page.getAppManifest');
await t.check(url === t.server.url + 'manifest.json' && errors.length === 0,
  `manifest ${url}: ${JSON.stringify(errors)}`);
const m = JSON.parse(data);
const want = { lang: 'fr', display: 'standalone', start_url: './', scope: './', short_name: 'KORVELANDE' };
for (const [k, v] of Object.entries(want)) await t.check(m[k] === v, `manifest ${k} is ${JSON.stringify(m[k])}, not '${v}'`);
await t.check(/ondes stationnaires/.test(m.name) && /standing waves/.test(m.name_localized.en.value),
  `the names: '${m.name}', '${JSON.stringify(m.name_localized)}'`);

// Each icon: a PNG of its declared size, served from the folder.
const DARK = [0, 0, 110];
for (const icon of m.icons) {
  const res = await page.request.get(new URL(icon.src, url).href);
  await t.check(res.ok(), `${icon.src}: HTTP ${res.status()}`);
  const img = decodePng(await res.body());
  const [w, h] = icon.sizes.split('x').map(Number);
  await t.check(img.w === w && img.h === h, `${icon.src} is ${img.w}x${img.h}, not ${icon.sizes}`);
  // The drawing's middle: the yellow string crosses the rest line there.
  if (icon.purpose === 'maskable') {
    // Outside the safe circle (radius 40 % of the side) only the background.
    let stray = 0, ring = 0;
    for (let y = 0; y < h; y += 2) {
      for (let x = 0; x < w; x += 2) {
        if (Math.hypot(x + 0.5 - w / 2, y + 0.5 - h / 2) <= 0.4 * w) continue;
        ring++;
        const p = img.px(x, y);
        // The icon's own tile (its dark blue gradient) may reach the ring;
        // its string, nodes and clamps may not.
        if (p[0] > 60 || p[1] > 80) stray++;
      }
    }
    await t.check(stray === 0, `${icon.src}: ${stray} of ${ring} points outside the safe circle are drawing`);
    const corner = img.px(0, 0);
    await t.check(corner.join() === DARK.join(), `${icon.src}: corner ${corner}, not the background ${DARK}`);
  }
}

// From the disk: the end panel says why nothing starts.
const disk = await t.context.newPage();
await disk.goto(pathToFileURL(path.resolve(t.webDir, 'index.html')).href);
const said = await disk.waitForFunction(() => window.korvelande && window.korvelande.ended &&
  document.getElementById('end-message').textContent, null, { timeout: 15000 }).then((h) => h.jsonValue());
t.log(`from file://: ${JSON.stringify(said)}`);
await t.check(/serveur web/.test(said) && await disk.isVisible('#end'), `from file:// the page says '${said}'`);
await t.pass();
