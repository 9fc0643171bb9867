// Where the page's modules cannot run, the page says why on its end panel
// and its status tells of a run that could not start: opened from the disk
// (file://: Chromium refuses the modules, Firefox runs them but nothing
// could read korvelande.wasm), and served by a server that sends the .js
// files as text/plain (module scripts must be JavaScript). Nothing is
// left running: no pass of the program's loop, no error in the console.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { sleep, start } from './lib.mjs';

const t = await start(import.meta.url);
const root = path.resolve(t.webDir);

// The folder as a careless server sends it: the page and the program right,
// every script as plain text.
const server = http.createServer((req, res) => {
  const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname).slice(1) || 'index.html';
  const file = path.join(root, rel);
  if (!file.startsWith(root + path.sep) || !fs.existsSync(file)) return res.writeHead(404).end();
  const type = { '.html': 'text/html; charset=utf-8', '.wasm': 'application/wasm', '.css': 'text/css' }[path.extname(file)];
  res.writeHead(200, { 'Content-Type': type || 'text/plain', 'Cache-Control': 'no-store' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
await t.server.close();
t.server = { url: `http://127.0.0.1:${server.address().port}/`,
  close: () => new Promise((r) => { server.close(r); server.closeAllConnections(); }) };

const CASES = [
  ['.js sent as text/plain', () => t.load(1024, 768), /^page\.js: not run \(.*text\/javascript\)$/],
  ['from the disk', () => t.page.goto(pathToFileURL(path.join(root, 'index.html')).href, { waitUntil: 'load' }),
    /serveur web.*\n.*needs a web server/],
];
for (const [name, open, said] of CASES) {
  const since = t.consoleLog.length;
  await open();
  const st = await t.until(async () => { const s = await t.status(); return s && s.ended && s; }, 15000,
    `${name}: the page does not tell of an end`);
  // A moment for anything that might still start.
  await sleep(500);
  const end = await t.page.evaluate(() => ({
    shown: !document.getElementById('end').hidden,
    message: document.getElementById('end-message').textContent,
    passes: window.korvelande.passes,
    presents: window.korvelande.presents,
    driver: typeof window.KorvelandePage,
  }));
  t.log(`${name}: ${JSON.stringify({ st, end })}`);
  await t.check(end.shown && end.message.startsWith('Le programme n\u2019a pas pu démarrer.\n'),
    `${name}: the end panel ${end.shown ? 'says' : 'is hidden, with'} '${end.message}'`);
  await t.check(said.test(st.error) && end.message.endsWith(st.error), `${name}: the error is '${st.error}'`);
  await t.check(st.status === null && end.passes === 0 && end.presents === 0 && end.driver === 'undefined',
    `${name}: something ran: ${JSON.stringify(end)}`);
  // The browser's own word on the refused module aside.
  const errors = t.consoleLog.slice(since).filter((l) => /^pageerror/.test(l) && !/Loading module .* MIME type/.test(l));
  await t.check(errors.length === 0, `${name}: the console holds ${errors.join(' | ')}`);
}
await t.pass();
