// Chromium only: the refused quota is set through CDP (Storage.overrideQuotaForOrigin).
// Updates of the offline copy. An older build of the folder (its page.css
// and index.html marked) is installed; then the server holds a new build
// that cannot be installed whole (a 404 for one file, an upload half done):
// the old build keeps serving, whole; then the complete new build: the page
// open meanwhile runs the old build to its end, the new worker takes over
// and its activation leaves only the new build's cache, every file in it the
// new build's; the next load is the new build, whose demonstration ends on
// the desktop's read-outs. Last, a quota refused: no offline copy, and the
// page runs from the server.
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { afterDemo, DEMO_READOUTS, readouts, sleep, start } from './lib.mjs';

const sha = (buf) => crypto.createHash('sha256').update(buf).digest('hex');
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png', '.json': 'application/json' };

const t = await start(import.meta.url);
const newDir = path.resolve(t.webDir);
if (!fs.existsSync(path.join(newDir, 'sw.js'))) await t.fail(`${newDir} holds no sw.js`);
const buildOf = (dir) => /const BUILD = '([^']+)'/.exec(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1];

// The older build: the same folder with two files changed, its sw.js naming
// their digests and another build.
const oldDir = fs.mkdtempSync(path.join(os.tmpdir(), 'korvelande-old-'));
process.on('exit', () => fs.rmSync(oldDir, { recursive: true, force: true }));
fs.cpSync(newDir, oldDir, { recursive: true });
fs.appendFileSync(path.join(oldDir, 'page.css'), '\n#old-build { color: red; }\n');
const html = fs.readFileSync(path.join(oldDir, 'index.html'), 'utf8');
fs.writeFileSync(path.join(oldDir, 'index.html'), html.replace('<title>', '<meta name="build" content="old">\n<title>'));
let sw = fs.readFileSync(path.join(oldDir, 'sw.js'), 'utf8').replace(/const BUILD = '[^']+'/, "const BUILD = '5.4.1-0123456789ab'");
for (const f of ['page.css', 'index.html']) {
  sw = sw.replace(new RegExp(`'${f.replace('.', '\\.')}': '[0-9a-f]+'`), `'${f}': '${sha(fs.readFileSync(path.join(oldDir, f)))}'`);
}
fs.writeFileSync(path.join(oldDir, 'sw.js'), sw);
const OLD = buildOf(oldDir), NEW = buildOf(newDir);

// One origin whose files change under the page: each file from `serving`
// unless `fault` answers for it.
let serving = newDir, fault = () => null;
const served = [];
const server = http.createServer((req, res) => {
  let rel = decodeURIComponent(new URL(req.url, 'http://x').pathname).slice(1) || 'index.html';
  served.push(rel);
  const dir = fault(rel) ?? serving;
  const file = dir === 404 ? '' : path.join(dir, rel);
  if (!file.startsWith(dir + path.sep) || !fs.existsSync(file)) return res.writeHead(404).end();
  res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
await t.server.close();
t.server = { url: `http://127.0.0.1:${server.address().port}/`,
  close: () => new Promise((r) => { server.close(r); server.closeAllConnections(); }) };

// The build the page was loaded from (both marks, or neither), the caches
// and the registration's workers.
const state = () => t.page.evaluate(async () => {
  const r = await navigator.serviceWorker.getRegistration();
  const css = [...document.styleSheets].some((s) => [...s.cssRules].some((c) => c.selectorText === '#old-build'));
  const meta = !!document.querySelector('meta[name=build]');
  return {
    page: css && meta ? 'old' : !css && !meta ? 'new' : 'mixed',
    caches: (await caches.keys()).map((k) => k.split(' ')[1]),
    active: r && r.active ? r.active.state : null,
    installing: !!(r && r.installing),
    waiting: !!(r && r.waiting),
  };
});
// Once the server has been asked for `file` since request `from` (the new
// worker's install fetching it), the state when that install has ended.
// Chromium puts off the first update check of a session until its start-up
// is over (up to a minute after the launch).
const settled = async (what, file, from) => {
  await t.until(() => served.slice(from).includes(file), 90000, `${what}: the new worker never asked for ${file}`);
  return t.until(async () => { const s = await state(); return !s.installing && s; }, 20000, `${what}: the worker's install did not end`);
};
const runs = async (what) => {
  const a = await t.passes();
  await sleep(300);
  await t.check((await t.passes()) > a && !(await t.status()).ended, `${what}: the program does not run`);
};

// A quota refused (a private window): a new context on this origin whose
// storage holds nothing. No offline copy; the page runs from the server.
t.context = await t.browser.newContext({ viewport: { width: 1304, height: 768 }, deviceScaleFactor: 1 });
t.page = await t.context.newPage();
t.page.on('console', (m) => t.consoleLog.push(`${m.type()}: ${m.text()}`));
t.page.on('pageerror', (e) => t.consoleLog.push(`pageerror: ${e.message}`));
const since = t.consoleLog.length;
const cdp = await t.context.newCDPSession(t.page);
const asked = served.length;
await cdp.send('Storage.overrideQuotaForOrigin', { origin: t.server.url.slice(0, -1), quotaSize: 1000 });
let { p } = await afterDemo(t);
// The install fails at its first store and takes its registration with it.
await t.until(() => served.slice(asked).includes('sw.js'), 20000, 'a quota refused: no worker asked for');
let s = await t.until(async () => {
  const gone = await t.page.evaluate(async () => !(await navigator.serviceWorker.getRegistration()));
  return gone && await state();
}, 20000, 'a quota refused: the worker\'s registration stays');
const quota = readouts(t, await t.shot('quota-refused'), p);
t.log(`a quota refused: ${JSON.stringify(s)}, read-outs ${JSON.stringify(quota)}`);
await t.check(s.page === 'new' && s.caches.length === 0, `a quota refused: ${JSON.stringify(s)}`);
for (const [k, v] of Object.entries(DEMO_READOUTS)) await t.check(quota[k] === v, `a quota refused: ${k} reads '${quota[k]}', not '${v}'`);
const errors = t.consoleLog.slice(since).filter((l) => /^pageerror|Uncaught/.test(l));
await t.check(errors.length === 0, `a quota refused: the console holds ${errors.join(' | ')}`);
// The update's own page, in a context of its own.
await t.context.close();
t.page = null;
serving = oldDir;
await t.open({ width: 1024, height: 768 });
s = await t.until(async () => { const x = await state(); return x.active === 'activated' && x; }, 20000,
  'the old build\'s worker did not activate');
t.log(`the old build installed: ${JSON.stringify(s)}`);
await t.check(s.page === 'old' && s.caches.join() === OLD && s.active === 'activated', `the old build: ${JSON.stringify(s)}`);

const FAULTS = [
  ['a 404 for korvelande.wasm', 'korvelande.wasm', (f) => (f === 'korvelande.wasm' ? 404 : null)],
  ['an upload half done (page.css still the old one)', 'page.css', (f) => (f === 'page.css' ? oldDir : null)],
];
for (const [what, file, f] of FAULTS) {
  serving = newDir;
  fault = f;
  const from = served.length;
  await t.open({ width: 1024, height: 768 });
  s = await settled(what, file, from);
  t.log(`${what}: ${JSON.stringify(s)}`);
  await t.check(s.page === 'old' && s.caches.join() === OLD && !s.waiting && s.active === 'activated',
    `${what}: ${JSON.stringify(s)}`);
  await runs(what);
}

fault = () => null;
await t.open({ width: 1024, height: 768 });
s = await state();
await t.check(s.page === 'old', `the load that finds the new build is ${s.page}, not the old build whole`);
s = await t.until(async () => { const x = await state(); return x.caches.join() === NEW && !x.waiting && x; }, 20000,
  `the new build did not take over: ${JSON.stringify(await state())}`);
t.log(`the new build took over: ${JSON.stringify(s)}`);
await t.check(s.page === 'old', 'the open page changed build');
await runs('the old build after the take-over');
// The cache holds the new build's files, each as the folder has it.
const held = await t.page.evaluate(async () => {
  const c = await caches.open((await caches.keys())[0]);
  const hex = (b) => Array.from(new Uint8Array(b), (x) => x.toString(16).padStart(2, '0')).join('');
  const out = {};
  for (const r of await c.keys()) {
    out[new URL(r.url).pathname.slice(1)] = hex(await crypto.subtle.digest('SHA-256', await (await c.match(r)).arrayBuffer()));
  }
  return out;
});
const want = fs.readdirSync(newDir).filter((f) => f !== 'sw.js').sort();
await t.check(Object.keys(held).sort().join() === want.join(), `the cache holds ${Object.keys(held)}, not ${want}`);
for (const f of want) {
  await t.check(held[f] === sha(fs.readFileSync(path.join(newDir, f))), `the cache's ${f} is not the new build's`);
}

({ p } = await afterDemo(t));
s = await state();
const got = readouts(t, await t.shot('new-build'), p);
t.log(`the next load: ${JSON.stringify(s)}, read-outs ${JSON.stringify(got)}`);
await t.check(s.page === 'new', `the next load is ${s.page}, not the new build`);
for (const [k, v] of Object.entries(DEMO_READOUTS)) await t.check(got[k] === v, `the new build: ${k} reads '${got[k]}', not '${v}'`);

await t.pass();
