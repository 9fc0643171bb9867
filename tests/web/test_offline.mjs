// Chromium only: requests served by the offline copy are told apart through Playwright's Chromium service-worker reporting.
// The folder deployed under a subpath of a site (/physique/korvelande/, as
// on a school's site), with nothing else of the site served: the page runs
// there, its offline copy registered for that folder alone; then the server
// is stopped and the page reloaded: it starts from the offline copy and the
// demonstration ends with the desktop's read-outs, every file of the load
// served by the worker.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { afterDemo, DEMO_READOUTS, readouts, start } from './lib.mjs';

const SUB = '/physique/korvelande/';
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png', '.json': 'application/json' };

// The folder under SUB, the folder's address without its slash redirected
// to it, anything else of the site 404.
function serveUnder(dir) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const p = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (p === SUB.slice(0, -1)) return res.writeHead(301, { Location: SUB }).end();
    let rel = p.startsWith(SUB) ? p.slice(SUB.length) : null;
    if (rel === '') rel = 'index.html';
    const file = rel === null ? '' : path.join(root, rel);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      return res.writeHead(404).end('not found');
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}${SUB}`,
    close: () => new Promise((r) => { server.close(r); server.closeAllConnections(); }),
  })));
}

const t = await start(import.meta.url);
await t.server.close();
t.server = await serveUnder(t.webDir);

const { p } = await afterDemo(t);
const page = t.page;
// The offline copy's worker active (or null after 20 s).
const scope = await page.evaluate(() => Promise.race([navigator.serviceWorker.ready.then((r) => r.scope),
  new Promise((r) => setTimeout(() => r(null), 20000))]));
await t.check(scope === t.server.url, `the worker's scope is ${scope}, not ${t.server.url}`);
// Every file of the folder but sw.js in the offline copy before the server goes.
const cached = await page.evaluate(async () => {
  const keys = await caches.keys();
  const names = [];
  for (const k of keys) for (const r of await (await caches.open(k)).keys()) names.push(r.url);
  return { keys, names };
});
t.log(`caches ${JSON.stringify(cached.keys)}: ${cached.names.length} files`);
const folder = fs.readdirSync(t.webDir).filter((f) => f !== 'sw.js');
await t.check(cached.keys.length === 1 && cached.keys[0].endsWith(' ' + t.server.url) &&
  folder.every((f) => cached.names.includes(t.server.url + f)),
  `the offline copy lacks ${folder.filter((f) => !cached.names.includes(t.server.url + f))}: ${JSON.stringify(cached)}`);

await t.server.close();
const fromNetwork = [];
page.on('response', (r) => { if (!r.fromServiceWorker()) fromNetwork.push(`${r.url()} ${r.status()}`); });
page.on('requestfailed', (r) => fromNetwork.push(`${r.url()} ${r.failure().errorText}`));
const since = t.consoleLog.length;
await t.open({ width: 1024, height: 768 });
const img = await t.waitDemo({ bw: 100, bh: 50, top: 392 });
const got = readouts(t, img, p);
t.log(`offline, the demonstration ends on ${JSON.stringify(got)}`);
for (const [k, want] of Object.entries(DEMO_READOUTS)) {
  await t.check(got[k] === want, `offline: ${k} reads '${got[k]}', the desktop '${want}' (see after-demo.png)`);
}
await t.check(fromNetwork.length === 0, `offline, not from the worker: ${fromNetwork.join(', ')}`);
const errors = t.consoleLog.slice(since).filter((l) => /^(error|pageerror)/.test(l));
await t.check(errors.length === 0, `offline, the console holds ${errors.join(' | ')}`);
await t.pass();
