// Helpers for the browser tests: the page's folder served from 127.0.0.1,
// Debian's Chromium (playwright-core) or Firefox ESR (puppeteer-core over
// WebDriver BiDi) driven headless, canvas screenshots read with the desktop
// tests' glyph reader (tests/e2e/glyphs.py).
//
// A script is run as `node test_X.mjs <web folder> <artefact dir>` and does
//   const t = await start(import.meta.url);
//   await t.open({ width: 1024, height: 768 });   // the area the modes fit
//   ...
//   t.pass();
// Every failure goes through t.fail(), which saves a last screenshot and the
// page's console beside the others and exits 1; the browser and the server
// are closed whatever happens.
//
// KORVELANDE_WEB_ENGINE=firefox runs the same script in Firefox: t.page and
// t.context then are an adapter that gives puppeteer's page the part of
// Playwright's surface the scripts use. A script that needs what only
// Chromium has (CDP) says so on a line "// Chromium only: why" at its top,
// and is registered for Chromium alone.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const GLYPHS = path.join(here, '..', 'e2e', 'glyphs.py');

// The engine the scripts run in: chromium (the default) or firefox.
export const ENGINE = process.env.KORVELANDE_WEB_ENGINE || 'chromium';
if (!['chromium', 'firefox'].includes(ENGINE)) {
  console.error(`KORVELANDE_WEB_ENGINE=${ENGINE}: chromium or firefox`);
  process.exit(2);
}

export const TITLE = 'KORVELANDE 5.4.2g RV';
// Everything a script starts ends after this long, even if it hangs.
const LIFETIME_MS = 240000;

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- serving the folder ------------------------------------------------------

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.json': 'application/json',
};

// Serves dir on a free port of 127.0.0.1; resolves to { url, close }.
export function serve(dir) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    let rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.join(root, rel);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end('not found');
      return;
    }
    res.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((r) => server.close(r)),
      });
    });
  });
}

// --- the browsers ------------------------------------------------------------

// The first of names found in PATH (Debian's /usr/bin/chromium, firefox-esr).
function inPath(names, pkg) {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of names) {
      const p = path.join(dir, name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch {}
    }
  }
  throw new Error(`no ${names[0]} in PATH (apt-get install ${pkg})`);
}

export function chromiumPath() {
  return inPath(['chromium', 'chromium-browser'], 'chromium');
}

// The engine's browser; in Firefox a Playwright-like browser over puppeteer's.
export async function launch() {
  if (ENGINE === 'firefox') return launchFirefox();
  const { chromium } = await import(path.join(here, 'node_modules', 'playwright-core', 'index.mjs'));
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // Nothing but 127.0.0.1 is reached; no GPU on these machines.
    args: [
      '--headless',
      '--disable-gpu',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      // Colours as the program gives them, untouched by a display profile.
      '--force-color-profile=srgb',
      '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding',
    ],
    timeout: 60000,
  });
}

// --- Firefox through puppeteer: the part of Playwright's API the scripts use ---

async function launchFirefox() {
  const { default: puppeteer } = await import(
    path.join(here, 'node_modules', 'puppeteer-core', 'lib', 'esm', 'puppeteer', 'puppeteer-core.js'));
  // puppeteer makes a fresh profile in a temporary folder and removes it.
  const browser = await puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: inPath(['firefox-esr', 'firefox'], 'firefox-esr'),
    headless: true,
    timeout: 60000,
    extraPrefsFirefox: {
      // One canvas pixel a CSS pixel, colours untouched by a display profile.
      'layout.css.devPixelsPerPx': '1.0',
      'gfx.color_management.mode': 0,
      // Nothing but 127.0.0.1 is reached: no service of the browser's own
      // tries the network.
      'network.connectivity-service.enabled': false,
      'app.update.enabled': false,
      'app.normandy.enabled': false,
      'messaging-system.rsexperimentloader.enabled': false,
      'services.settings.server': 'http://127.0.0.1:9/',
      'browser.safebrowsing.malware.enabled': false,
      'browser.safebrowsing.phishing.enabled': false,
      'browser.safebrowsing.update.enabled': false,
      'extensions.update.enabled': false,
      'toolkit.telemetry.enabled': false,
      'datareporting.healthreport.uploadEnabled': false,
      'datareporting.policy.dataSubmissionEnabled': false,
      'browser.region.network.url': '',
      'browser.search.geoip.url': '',
      'browser.newtabpage.enabled': false,
      'browser.startup.page': 0,
      // A French browser (navigator.languages), as Chromium's contexts have it.
      'intl.accept_languages': 'fr-FR',
    },
  });
  return {
    version: () => browser.version(),
    async newContext({ viewport = { width: 1280, height: 720 } } = {}) {
      return new FirefoxContext(browser, viewport);
    },
    close: () => browser.close(),
  };
}

// A Playwright-like context: its pages and the requests they make.
class FirefoxContext {
  constructor(browser, viewport) {
    this.browser = browser;
    this.viewport = viewport;
    this.pages = [];
  }

  async newPage() {
    const pages = await this.browser.pages();
    // The first page takes the window's empty tab; later ones a new tab.
    const raw = this.pages.length === 0 && pages.length === 1 && pages[0].url() === 'about:blank'
      ? pages[0] : await this.browser.newPage();
    const page = new FirefoxPage(raw, this.viewport);
    await page.setViewportSize(this.viewport);
    this.pages.push(page);
    return page;
  }

  // Only the catch-all pattern, for every page of the context.
  async route(pattern, handler) {
    if (pattern !== '**/*') throw new Error(`route(${pattern}): only '**/*' in Firefox`);
    for (const page of this.pages) await page.route(handler);
  }

  async close() {
    for (const page of this.pages.splice(0)) await page.raw.close().catch(() => {});
  }

  newCDPSession() {
    throw new Error('CDP is Chromium only (mark the script "// Chromium only: ...")');
  }
}

// Rejects after ms unless p settles first.
function within(p, ms, what) {
  let timer;
  return Promise.race([p, new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer after ${ms / 1000}s`)), ms);
  })]).finally(() => clearTimeout(timer));
}

const BUTTONS = { left: 'left', right: 'right', middle: 'middle' };

class FirefoxPage {
  constructor(raw, viewport) {
    this.raw = raw;
    this.size = { ...viewport };
    this.routed = false;
    this.keyboard = {
      press: (key, opts = {}) => raw.keyboard.press(key, { delay: opts.delay }),
      down: (key) => raw.keyboard.down(key),
      up: (key) => raw.keyboard.up(key),
      type: (text, opts = {}) => raw.keyboard.type(text, { delay: opts.delay }),
    };
    const button = (opts = {}) => ({ button: BUTTONS[opts.button || 'left'] });
    this.mouse = {
      move: (x, y, opts = {}) => raw.mouse.move(x, y, { steps: opts.steps }),
      down: (opts) => raw.mouse.down(button(opts)),
      up: (opts) => raw.mouse.up(button(opts)),
      click: (x, y, opts = {}) => raw.mouse.click(x, y, { ...button(opts), count: opts.clickCount, delay: opts.delay }),
      // At the pointer, as Playwright's, in CSS pixels.
      wheel: (deltaX, deltaY) => raw.mouse.wheel({ deltaX, deltaY }),
    };
  }

  // console and pageerror as Playwright names them; request too.
  on(event, fn) {
    if (event === 'console') this.raw.on('console', (m) => fn({ type: () => (m.type() === 'warn' ? 'warning' : m.type()), text: () => m.text() }));
    else if (event === 'pageerror') this.raw.on('pageerror', (e) => fn(e instanceof Error ? e : new Error(String(e))));
    else if (event === 'request') this.raw.on('request', (r) => fn({ url: () => r.url(), method: () => r.method() }));
    else throw new Error(`page.on('${event}') is not adapted for Firefox`);
    return this;
  }

  goto(url, { waitUntil = 'load', timeout = 30000 } = {}) {
    return this.raw.goto(url, { waitUntil: waitUntil === 'networkidle' ? 'networkidle0' : waitUntil, timeout });
  }

  reload({ waitUntil = 'load', timeout = 30000 } = {}) {
    return this.raw.reload({ waitUntil, timeout });
  }

  // Runs fn(arg) in every document the page loads from now on, before its scripts.
  addInitScript(fn, arg) {
    return this.raw.evaluateOnNewDocument(fn, arg);
  }

  title() {
    return this.raw.title();
  }

  url() {
    return this.raw.url();
  }

  evaluate(fn, arg) {
    return arg === undefined ? this.raw.evaluate(fn) : this.raw.evaluate(fn, arg);
  }

  // Playwright's order of arguments: (fn, arg, { timeout, polling }).
  waitForFunction(fn, arg, { timeout = 30000, polling = 'raf' } = {}) {
    return arg === undefined || arg === null
      ? this.raw.waitForFunction(fn, { timeout, polling })
      : this.raw.waitForFunction(fn, { timeout, polling }, arg);
  }

  async setViewportSize({ width, height }) {
    await this.raw.setViewport({ width, height, deviceScaleFactor: 1 });
    this.size = { width, height };
  }

  viewportSize() {
    return { ...this.size };
  }

  // A PNG of the viewport or of its clip; saved to path when given.
  async screenshot({ path: file, clip, timeout = 30000 } = {}) {
    const opts = { type: 'png', captureBeyondViewport: false };
    if (clip) opts.clip = { x: clip.x, y: clip.y, width: clip.width, height: clip.height };
    const buf = Buffer.from(await within(this.raw.screenshot(opts), timeout, 'screenshot'));
    if (file) fs.writeFileSync(file, buf);
    return buf;
  }

  click(selector, { button: b, timeout = 30000 } = {}) {
    return within(this.raw.click(selector, button({ button: b })), timeout, `click ${selector}`);
    function button(o) {
      return { button: BUTTONS[o.button || 'left'] };
    }
  }

  locator(selector) {
    const get = (prop) => this.raw.evaluate((sel, pr) => {
      const el = document.querySelector(sel);
      if (!el) throw new Error(`no element ${sel}`);
      return el[pr];
    }, selector, prop);
    return {
      innerText: () => get('innerText'),
      textContent: () => get('textContent'),
      isVisible: () => this.raw.evaluate((sel) => {
        const el = document.querySelector(sel);
        return !!el && el.checkVisibility();
      }, selector),
      click: (opts) => this.click(selector, opts),
    };
  }

  // Every request of the page goes to handler({ abort, continue, request }).
  async route(handler) {
    if (!this.routed) await this.raw.setRequestInterception(true);
    this.routed = true;
    this.raw.on('request', (r) => {
      if (r.isInterceptResolutionHandled()) return;
      handler({
        abort: (code = 'failed') => r.abort(code),
        continue: () => r.continue(),
        request: () => ({ url: () => r.url(), method: () => r.method() }),
      });
    });
  }
}

// --- PNG pixels ----------------------------------------------------------------

// Decodes an 8-bit, non-interlaced PNG (what Chromium's screenshots are)
// into { w, h, px(x, y) -> [r, g, b] }.
export function decodePng(buf) {
  let w = 0, h = 0, depth = 0, type = 0;
  const idat = [];
  for (let o = 8; o < buf.length;) {
    const len = buf.readUInt32BE(o);
    const kind = buf.toString('latin1', o + 4, o + 8);
    const data = buf.subarray(o + 8, o + 8 + len);
    if (kind === 'IHDR') {
      w = data.readUInt32BE(0);
      h = data.readUInt32BE(4);
      depth = data[8];
      type = data[9];
      if (data[12] !== 0) throw new Error('interlaced PNG');
    } else if (kind === 'IDAT') idat.push(data);
    o += 12 + len;
  }
  const bpp = { 2: 3, 6: 4 }[type];
  if (depth !== 8 || !bpp) throw new Error(`PNG of depth ${depth} type ${type}`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = w * bpp;
  const out = Buffer.alloc(w * h * 3);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < h; y++) {
    const f = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? line[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let p = 0;
      if (f === 1) p = a;
      else if (f === 2) p = b;
      else if (f === 3) p = (a + b) >> 1;
      else if (f === 4) {
        const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + p) & 255;
    }
    for (let x = 0; x < w; x++) line.copy(out, (y * w + x) * 3, x * bpp, x * bpp + 3);
    prev = line;
  }
  return {
    w,
    h,
    px: (x, y) => [out[(y * w + x) * 3], out[(y * w + x) * 3 + 1], out[(y * w + x) * 3 + 2]],
    // Pixels of colour rgb in the region.
    count(rgb, x0, y0, cw, ch) {
      let n = 0;
      for (let y = y0; y < y0 + ch; y++) {
        for (let x = x0; x < x0 + cw; x++) {
          const i = (y * w + x) * 3;
          if (out[i] === rgb[0] && out[i + 1] === rgb[1] && out[i + 2] === rgb[2]) n++;
        }
      }
      return n;
    },
    // FNV-1a 64 of the region's RGB bytes, as the desktop tests' checksum.
    checksum(x0, y0, cw, ch) {
      let hsh = 0xcbf29ce484222325n;
      for (let y = y0; y < y0 + ch; y++) {
        for (let i = (y * w + x0) * 3; i < (y * w + x0 + cw) * 3; i++) {
          hsh = ((hsh ^ BigInt(out[i])) * 0x100000001b3n) & 0xffffffffffffffffn;
        }
      }
      return hsh.toString(16).padStart(16, '0');
    },
  };
}

// Points of the 8x16 cell at (x, y) that contradict glyph ch drawn in fg
// over bg: a glyph point that is not fg, or a blank point that is neither fg
// nor bg (a trace of the fg colour may cross the cell).
let font8x16 = null;
export function glyphMismatch(img, x, y, ch, fg, bg) {
  font8x16 ??= zlib.gunzipSync(fs.readFileSync('/usr/share/consolefonts/default8x16.psf.gz'));
  const font = font8x16;
  const code = ch.charCodeAt(0);
  const same = (p, c) => p[0] === c[0] && p[1] === c[1] && p[2] === c[2];
  let bad = 0;
  for (let r = 0; r < 16; r++) {
    const bits = font[4 + code * 16 + r];
    for (let c = 0; c < 8; c++) {
      const p = img.px(x + c, y + r);
      if (bits & (0x80 >> c)) bad += !same(p, fg);
      else bad += !same(p, fg) && !same(p, bg);
    }
  }
  return bad;
}

// --- the layout of the control panel (as the desktop tests have it) ------------

// "X Y" of box i (0..20): 7 columns of 3 boxes under a 12-row band.
export function gridBox(i, bw, bh, top) {
  return [Math.floor(i / 3) * (bw + 2), top + 12 + (i % 3) * (bh + 2)];
}

// Boxes and panel top of the modes these tests use.
export const LAYOUT = {
  '1024x768': { bw: 100, bh: 50, top: 392 },
  '800x648': { bw: 100, bh: 50, top: 392 },
  '640x400': { bw: 89, bh: 42, top: 255 },
  '640x480': { bw: 89, bh: 42, top: 288 },
};

// --- one test ------------------------------------------------------------------

// The folder and the artefact directory come from the command line unless
// given (a benchmark has arguments of its own).
export async function start(scriptUrl, [webDir, artRoot] = process.argv.slice(2)) {
  const name = path.basename(fileURLToPath(scriptUrl), '.mjs');
  if (!webDir || !artRoot) {
    console.error(`usage: node ${name}.mjs <web folder> <artefact dir>`);
    process.exit(2);
  }
  if (!fs.existsSync(path.join(webDir, 'index.html'))) {
    console.error(`${webDir} holds no index.html`);
    process.exit(2);
  }
  const art = path.join(artRoot, name);
  fs.rmSync(art, { recursive: true, force: true });
  fs.mkdirSync(art, { recursive: true });
  const t = new WebTest(name, webDir, art);
  const killer = setTimeout(() => t.fail(`still running after ${LIFETIME_MS / 1000}s`), LIFETIME_MS);
  killer.unref();
  process.on('unhandledRejection', (e) => t.fail(`unexpected: ${e && e.stack ? e.stack : e}`));
  t.server = await serve(webDir);
  t.browser = await launch();
  return t;
}

class WebTest {
  constructor(name, webDir, art) {
    this.name = name;
    this.webDir = webDir;
    this.art = art;
    this.t0 = Date.now();
    this.consoleLog = [];
    this.page = null;
    this.failing = false;
  }

  log(msg) {
    const tag = ENGINE === 'chromium' ? this.name : `${this.name} ${ENGINE}`;
    console.error(`[${tag} ${((Date.now() - this.t0) / 1000).toFixed(2).padStart(6)}s] ${msg}`);
  }

  async close() {
    fs.writeFileSync(path.join(this.art, 'page-console.txt'), this.consoleLog.join('\n') + '\n');
    if (this.browser) await this.browser.close().catch(() => {});
    if (this.server) await this.server.close();
  }

  async fail(msg) {
    if (this.failing) process.exit(1);
    this.failing = true;
    this.log(`FAIL: ${msg}`);
    if (this.page) {
      await this.page.screenshot({ path: path.join(this.art, 'at-failure.png') }).catch(() => {});
      const st = await this.status().catch(() => null);
      if (st) this.log(`window.korvelande: ${JSON.stringify(st)}`);
      const errs = this.consoleLog.filter((l) => /^(error|pageerror)/.test(l));
      for (const l of errs.slice(-10)) this.log(`  page ${l}`);
    }
    await this.close();
    process.exit(1);
  }

  async pass() {
    // A failure already on its way out wins.
    if (this.failing) return new Promise(() => {});
    this.log('PASS');
    await this.close();
    process.exit(0);
  }

  check(ok, msg) {
    if (!ok) return this.fail(msg);
  }

  // Opens the page with a viewport of width x height (or reopens it); a
  // script that touches the screen sets t.touch before the first load.
  async load(width, height) {
    if (!this.page) {
      // A French browser, as the program's own language: the page takes the
      // browser's language where the address and the page name none.
      this.context = await this.browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1,
        hasTouch: !!this.touch, locale: 'fr-FR' });
      this.page = await this.context.newPage();
      this.page.on('console', (m) => this.consoleLog.push(`${m.type()}: ${m.text()}`));
      this.page.on('pageerror', (e) => this.consoleLog.push(`pageerror: ${e.message}`));
    } else {
      await this.page.setViewportSize({ width, height });
    }
    await this.page.goto(this.server.url, { waitUntil: 'load', timeout: 60000 });
  }

  // The mode size the title names, [w, h], or null while it names none.
  async titleSize() {
    const m = /(\d+)x(\d+)(-\d)?$/.exec(await this.page.title());
    return m ? [Number(m[1]), Number(m[2])] : null;
  }

  async waitTitle(re, timeoutMs = 30000) {
    const end = Date.now() + timeoutMs;
    let title = '';
    while (Date.now() < end) {
      title = await this.page.title();
      if (re.test(title)) return title;
      await sleep(50);
    }
    return this.fail(`the title is '${title}', not ${re}, after ${timeoutMs / 1000}s`);
  }

  // Opens the page so that the largest mode is width x height: the modes are
  // fitted to the viewport less the page's controls, so the viewport grows by
  // what the controls took at the first try.
  async open({ width, height }) {
    let vw = width, vh = height;
    for (let attempt = 0; attempt < 3; attempt++) {
      await this.load(vw, vh);
      await this.waitTitle(/^KORVELANDE .*\d+x\d+$/);
      const [w, h] = await this.titleSize();
      if (w === width && h === height) {
        this.log(`viewport ${vw}x${vh}: '${await this.page.title()}'`);
        await this.expectCanvas(width, height);
        return;
      }
      vw += width - w;
      vh += height - h;
    }
    return this.fail(`no viewport gives a ${width}x${height} mode (last '${await this.page.title()}')`);
  }

  // The canvas is at the page's corner, one canvas pixel a CSS pixel, and
  // has the mode's size.
  async expectCanvas(w, h) {
    const end = Date.now() + 10000;
    let got;
    while (Date.now() < end) {
      got = await this.page.evaluate(() => {
        const c = document.getElementById('screen');
        if (!c) return null;
        const r = c.getBoundingClientRect();
        return { w: c.width, h: c.height, x: r.left, y: r.top, cw: r.width, ch: r.height };
      });
      if (got && got.w === w && got.h === h && got.cw === w && got.ch === h && got.x === 0 && got.y === 0) {
        return;
      }
      await sleep(50);
    }
    return this.fail(`canvas ${JSON.stringify(got)}, not ${w}x${h} at (0, 0) one pixel a CSS pixel`);
  }

  async status() {
    return this.page.evaluate(() => (window.korvelande ? { ...window.korvelande } : null));
  }

  // A screenshot of the canvas alone, saved as NAME.png; returns its file
  // name and its pixels.
  async shot(name) {
    const file = path.join(this.art, `${name}.png`);
    // The page's region of the canvas, taken at once (a locator's screenshot
    // first waits for the element to be still, which costs timed tests).
    const r = await this.page.evaluate(() => {
      const b = document.getElementById('screen').getBoundingClientRect();
      return { x: b.left, y: b.top, width: b.width, height: b.height };
    });
    const buf = await this.page.screenshot({ path: file, clip: r, animations: 'allow', timeout: 15000 });
    const img = decodePng(buf);
    img.file = file;
    return img;
  }

  // The text of `cells` glyph cells at canvas point (x, y) of a shot.
  text(img, x, y, cells, { font = 16, fg = '128,128,128' } = {}) {
    const r = spawnSync('python3', [GLYPHS, 'text', img.file, String(x), String(y), String(cells),
      '--font', String(font), '--fg', fg], { encoding: 'utf8' });
    if (r.status !== 0) throw new Error(`glyphs.py: ${r.stderr}`);
    return r.stdout.replace(/\n$/, '');
  }

  // Waits until the start-up demonstration is over, which it shows by
  // setting the delay to 1 (box 16 reads "dly=1"); its 313 passes take a
  // time that depends on the machine, so it is watched, not slept through.
  // Returns a shot taken a moment after the end.
  async waitDemo({ bw, bh, top }, timeoutMs = 60000) {
    const [bx, by] = gridBox(16, bw, bh, top);
    const end = Date.now() + timeoutMs;
    let read = '';
    while (Date.now() < end) {
      const st = await this.status();
      if (st && st.ended) return this.fail(`the program ended during the demonstration: ${JSON.stringify(st)}`);
      const img = await this.shot('after-demo');
      read = this.text(img, bx + Math.floor(bw / 5) + 8, by + Math.floor((bh - 16) / 2), 8);
      if (read === 'dly=1   ') {
        await sleep(300);
        return this.shot('after-demo');
      }
      await sleep(200);
    }
    return this.fail(`box 16 reads '${read}', not 'dly=1', ${timeoutMs / 1000}s after start`);
  }

  // Waits for the title and the canvas of a mode. document.title collapses
  // runs of blanks (mode 0's "KORVELANDE  5.4.2g RV" reads with one).
  async expectMode(title, w, h, timeoutMs = 15000) {
    const end = Date.now() + timeoutMs;
    const want = title.replace(/\s+/g, ' ');
    let got = '';
    while (Date.now() < end) {
      got = await this.page.title();
      if (got === want) return this.expectCanvas(w, h);
      await sleep(30);
    }
    return this.fail(`the title is '${got}', not '${want}'`);
  }

  // Waits until fn() (async, in the test) returns a true value.
  async until(fn, timeoutMs, what) {
    const end = Date.now() + timeoutMs;
    let v;
    while (Date.now() < end) {
      v = await fn();
      if (v) return v;
      await sleep(50);
    }
    return this.fail(`${what} (after ${timeoutMs / 1000}s)`);
  }

  // The number of passes the status counts, for "the program moves on".
  async passes() {
    const st = await this.status();
    return st ? st.passes : NaN;
  }
}

// Where the read-outs and small boxes of the control panel stand, from a
// mode's box size and panel top (the desktop tests' arithmetic).
export function panel({ bw, bh, top }) {
  const sw = Math.floor(bw / 5) + 2, sh = Math.floor(bh / 3) + 2;
  const g = Math.floor((bh - 2 * sh) / 3), q = Math.floor((bh - 4) / 3);
  const [vx, vy] = gridBox(12, bw, bh, top);
  // Panel 20's small boxes: three columns of two rows; "x" the last.
  const step = Math.floor((bw - 3 * sw - 4) / 2) + sw;
  const [qx, qy] = gridBox(20, bw, bh, top);
  const value = (i, label) => {
    const [x, y] = gridBox(i, bw, bh, top);
    return [x + sw + 6 + 8 * label.length, y + Math.floor((bh - 16) / 2)];
  };
  return {
    sw, sh, g, q,
    box12: [vx, vy],
    v1: [vx + sw + 6 + 16, vy + 1],
    c: [vx + sw + 6 + 16, vy + q + 1 + 4],
    b1: [vx + sw + 6 + 16, vy + 2 * q + 1],
    // Box 21 (+ and the up arrow) at the left of box 12.
    box21: [vx + 2, vy + g],
    // The middle of the "x" box (box 46), which asks the exit question.
    xBox: [qx + 2 + 2 * step + Math.floor(sw / 2), qy + sh + 2 * g + Math.floor(sh / 2)],
    or: value(13, 'or='),
    dly: value(16, 'dly='),
    // The S2 panel (box 59) right of the grid, while S2 is shown.
    v2: [7 * (bw + 2) + sw + 6 + 16, top + 12 + 1],
    b2: [7 * (bw + 2) + sw + 6 + 16, top + 12 + 2 * q + 1],
  };
}

// The help pane's first lines, at the top of the pane below the boxes
// (row top + 18 + 3 * bh); helpLine reads row `row` of the pane in a shot.
export const HELP_LINES = [
  'Les formules de Lorentz interprétées en mécanique classique des ondes.',
  'Version 5.4.2g.W. Quadrivel.',
  'Tourne sous tout système WINDOWS. Cliquer -w pour accélérer, +W pour ralentir.',
];
export function helpTop({ top, bh }) {
  return top + 18 + 3 * bh;
}
export function helpLine(t, img, layout, row) {
  return t.text(img, 0, helpTop(layout) + 16 * row, 80).replace(/ +$/, '');
}

// [red, black] pixels where the exit question's 12 cells of 24 x 48 stand
// over the animation of a w-wide mode whose panel starts at row top.
export function exitQuestion(img, w, top) {
  const x = w / 2 - 144, y = top / 2 - 24;
  return [img.count(COLOURS.red, x, y, 288, 48), img.count(COLOURS.black, x, y, 288, 48)];
}

// What the desktop program reads after its demonstration on a 1024x768
// screen: v and b of S1 (box 12) and of S2 (the S2 panel), c, the origin
// "or" (box 13) and the delay (box 16).
export const DEMO_READOUTS = { v1: '1.0060', b1: '0.9795', c: '5.000 ', v2: '3.8163', b2: '0.6460', or: '5.000', dly: '1   ' };

// The read-outs of DEMO_READOUTS as a shot of the 1024x768 mode shows them.
export function readouts(t, img, p) {
  return {
    v1: t.text(img, ...p.v1, 6),
    b1: t.text(img, ...p.b1, 6),
    c: t.text(img, ...p.c, 6, { font: 8 }),
    v2: t.text(img, ...p.v2, 6),
    b2: t.text(img, ...p.b2, 6),
    or: t.text(img, ...p.or, 5),
    dly: t.text(img, ...p.dly, 4),
  };
}

// The page in the 1024x768 mode (or another of LAYOUT), the demonstration
// over; returns the layout and the first shot after it.
export async function afterDemo(t, size = '1024x768') {
  const [w, h] = size.split('x').map(Number);
  await t.open({ width: w, height: h });
  const layout = LAYOUT[size];
  const img = await t.waitDemo(layout);
  return { layout, img, p: panel(layout), w, h };
}

export const COLOURS = {
  navy: [0, 0, 140], white: [255, 255, 255], red: [255, 0, 0], black: [0, 0, 0],
  night: [0, 0, 60], green: [0, 200, 0], taupe: [120, 100, 100], brown: [140, 100, 40],
  grey: [128, 128, 128],
};
