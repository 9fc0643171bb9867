// The lesson's buttons: the teacher's work kept and shared.
//   Enregistrer  F7: the scene, downloaded as a .korvelande file
//   Ouvrir       a scene file chosen, or dropped anywhere on the page
//   Lien         a link to this page that carries the scene (#scene=...),
//                copied to the clipboard, and shown to copy by hand
//   Image        F8: the screen, downloaded as a PNG
//   Film         F9: a film of the run, downloaded as a GIF ("Arrêter"
//                while it records)
// The program saves through download() (platform/web_user_files.cpp). What
// the page hands the program (a file's bytes, the wish for the scene's
// text) only waits here: the program takes it between two of its passes
// (platform/web_page_inbox.cpp), never from a page event, for nothing may
// call into it while it sleeps (Asyncify).
import { consoleWrite } from './console-panel.js';
import { KEY_SCAN, sendKey } from './input.js';
import { st } from './status.js';
import { text } from './strings.js';

// Button id -> the scan code of the key it sends.
const KEY_BUTTONS = { 'btn-save': 0x41, 'btn-picture': 0x42, 'btn-film': 0x43 };

// The page reads no more of a file than this: well above what the program
// takes (16 MB), which refuses a larger file with its own message.
const READ_MOST = 64 << 20;
// A longer address is more than browsers keep (Firefox: 1 MB).
const LINK_MOST = 1000000;
// The fragment of a link: d. deflate-raw, p. plain, then base64url.
const LINK_RE = /^#scene=([dp])\.([A-Za-z0-9_-]*)$/;

const encoder = new TextEncoder();

// --- what waits for the program ------------------------------------------------
// Files to open, oldest first, each once read: { name: UTF-8 bytes, size,
// bytes: Uint8Array, or null where it was not read (too large, unreadable) }.
const inbox = [];
let sceneWanted = false;
// Bumped as a run starts: what was on its way for the run before is dropped.
let runNumber = 0;

function queue(name, size, bytes) {
  inbox.push({ name: encoder.encode(name), size, bytes });
}

// What the program takes (KorvelandePage: page.js).
export function lessonRequests() {
  return (inbox.length ? 1 : 0) | (sceneWanted ? 2 : 0);
}
export function fileSize() {
  return inbox.length ? inbox[0].size : -1;
}
export function fileName(heap, at, max) {
  const name = inbox.length ? inbox[0].name : new Uint8Array(0);
  if (max > 0) heap.set(name.subarray(0, Math.min(max, name.length)), at);
  return name.length;
}
export function takeFile(heap, at, max) {
  const f = inbox.shift();
  if (!f || !f.bytes) return -1;
  const n = Math.min(max, f.bytes.length);
  if (n > 0) heap.set(f.bytes.subarray(0, n), at);
  return n;
}

// A file chosen or dropped: its bytes as they are (the program reads them
// as the desktop reads a file), queued once read.
async function openFile(file) {
  const mine = runNumber;
  let bytes = null;
  if (file.size <= READ_MOST) {
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch {
      bytes = null;  // the program says it could not be read
    }
  }
  if (mine === runNumber && !st.ended) queue(file.name, file.size, bytes);
}

// --- downloads -------------------------------------------------------------------
// A file the program saved, offered as a download; bytes are the program's
// memory and are copied into the Blob at once. false when the browser
// would not.
export function download(bytes, nameBytes, typeBytes) {
  try {
    const decoder = new TextDecoder();
    const name = decoder.decode(nameBytes);
    const url = URL.createObjectURL(new Blob([bytes], { type: decoder.decode(typeBytes) }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    a.hidden = true;
    document.body.append(a);
    a.click();
    a.remove();
    // Long enough for the browser to have read it.
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    return true;
  } catch (e) {
    console.error('download:', e);
    return false;
  }
}

// --- the film's button -------------------------------------------------------------
const filmButton = () => document.getElementById('btn-film');
export function recording(on) {
  const b = filmButton();
  b.dataset.text = on ? 'PageButtonFilmStop' : 'PageButtonFilm';
  b.textContent = text(b.dataset.text);
  b.classList.toggle('recording', on);
  b.setAttribute('aria-pressed', on ? 'true' : 'false');
}

// --- the link ----------------------------------------------------------------------
function base64url(bytes) {
  let s = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  }
  return btoa(s).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}
function fromBase64url(s) {
  const b = atob(s.replace(/-/g, '+').replace(/_/g, '/'));  // throws on what is not base64
  const out = new Uint8Array(b.length);
  for (let i = 0; i < b.length; i++) out[i] = b.charCodeAt(i);
  return out;
}

// bytes through a CompressionStream or DecompressionStream; at most `most`
// bytes come out (a small link must not inflate into gigabytes): past that,
// the count so far and no bytes.
async function through(bytes, stream, most = Infinity) {
  const reader = new Blob([bytes]).stream().pipeThrough(stream).getReader();
  const parts = [];
  let n = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    n += value.length;
    if (n > most) {
      reader.cancel().catch(() => {});
      return { size: n, bytes: null };
    }
    parts.push(value);
  }
  const out = new Uint8Array(n);
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return { size: n, bytes: out };
}

const canCompress = () => typeof CompressionStream === 'function';

async function linkOf(sceneBytes) {
  let payload = 'p.' + base64url(sceneBytes);
  if (canCompress()) {
    try {
      const { bytes } = await through(sceneBytes, new CompressionStream('deflate-raw'));
      payload = 'd.' + base64url(bytes);
    } catch {
      // 'deflate-raw' unknown to this browser: the plain form
    }
  }
  const url = new URL(location.href);
  url.hash = '';
  return url.href.replace(/#$/, '') + '#scene=' + payload;
}

function showLink(link, noteName, values = {}) {
  const box = document.getElementById('link-box');
  const field = document.getElementById('link-field');
  const note = document.getElementById('link-note');
  note.dataset.text = noteName;
  note.textContent = text(noteName, values);
  field.value = link;
  field.hidden = link === '';
  box.hidden = false;
  if (link !== '') field.select();
}

// The scene's text, which the program gave for the link asked for.
export function sceneText(view) {
  sceneWanted = false;
  const bytes = view.slice();
  const mine = runNumber;
  linkOf(bytes).then(async (link) => {
    if (mine !== runNumber) return;
    if (link.length > LINK_MOST) {
      showLink('', 'PageLinkTooLong', { size: Math.ceil(link.length / 1000) });
      return;
    }
    // Shown first, to copy by hand whatever the clipboard does.
    showLink(link, 'PageLinkCopyIt');
    try {
      await navigator.clipboard.writeText(link);
      if (mine === runNumber) showLink(link, 'PageLinkCopied');
    } catch {
      // refused (no permission, no secure context, no clipboard): by hand
    }
  }).catch((e) => console.error('link:', e));
}

// The scene a link carries, read once for the page: a file entry to queue
// at every run, or the line that says why there is none. Nothing of the
// fragment is ever shown or used but as the bytes of a scene.
let linkScene = null;  // Promise of { entry } or { problem }, or null: no scene in the address
function readLinkScene() {
  const hash = location.hash;
  if (!hash.startsWith('#scene=')) return null;
  return (async () => {
    const m = LINK_RE.exec(hash);
    if (!m) return { problem: 'PageLinkBroken' };
    let bytes;
    try {
      bytes = fromBase64url(m[2]);
    } catch {
      return { problem: 'PageLinkBroken' };
    }
    let size = bytes.length;
    if (m[1] === 'd') {
      if (typeof DecompressionStream !== 'function') return { problem: 'PageLinkUnsupported' };
      try {
        ({ size, bytes } = await through(bytes, new DecompressionStream('deflate-raw'), READ_MOST));
      } catch {
        return { problem: 'PageLinkBroken' };
      }
    }
    return { entry: { name: text('PageLinkName'), size, bytes } };
  })();
}

function queueLinkScene() {
  if (!linkScene) return;
  const mine = runNumber;
  linkScene.then((r) => {
    if (mine !== runNumber || st.ended) return;
    if (r.entry) {
      queue(r.entry.name, r.entry.size, r.entry.bytes);
    } else {
      consoleWrite(encoder.encode(text(r.problem) + '\n'));
    }
  });
}

// --- set-up ---------------------------------------------------------------------------
// As a run starts (lifecycle.js): nothing waits from the run before; the
// link's scene, if the address has one, waits for the new run.
export function resetLesson() {
  runNumber++;
  inbox.length = 0;
  sceneWanted = false;
  recording(false);
  queueLinkScene();
}

function dragsFiles(e) {
  return !!e.dataTransfer && Array.from(e.dataTransfer.types || []).includes('Files');
}

export function initLesson() {
  for (const [id, scan] of Object.entries(KEY_BUTTONS)) {
    const b = document.getElementById(id);
    // The keyboard stays with the canvas.
    b.addEventListener('mousedown', (e) => e.preventDefault());
    b.addEventListener('click', (e) => {
      e.preventDefault();
      sendKey(KEY_SCAN, scan);
    });
  }
  const chooser = document.getElementById('lesson-file');
  const openButton = document.getElementById('btn-open');
  openButton.addEventListener('mousedown', (e) => e.preventDefault());
  openButton.addEventListener('click', (e) => {
    e.preventDefault();
    if (!st.ended) chooser.click();
  });
  chooser.addEventListener('change', () => {
    const file = chooser.files && chooser.files[0];
    chooser.value = '';  // the same file can be chosen again
    if (file) openFile(file);
  });
  const linkButton = document.getElementById('btn-link');
  linkButton.addEventListener('mousedown', (e) => e.preventDefault());
  linkButton.addEventListener('click', (e) => {
    e.preventDefault();
    if (!st.ended) sceneWanted = true;
  });

  // A file dropped anywhere on the page opens; the browser never opens it
  // in the page's place.
  document.addEventListener('dragover', (e) => {
    if (!dragsFiles(e)) return;
    e.preventDefault();
    e.dataTransfer.dropEffect = 'copy';
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', (e) => {
    if (e.relatedTarget === null) document.body.classList.remove('dropping');
  });
  document.addEventListener('drop', (e) => {
    document.body.classList.remove('dropping');
    if (!dragsFiles(e)) return;
    e.preventDefault();
    const file = e.dataTransfer.files[0];
    if (file && !st.ended) openFile(file);
  });

  linkScene = readLinkScene();
  // A link pasted into the address of the open page: its scene opens in
  // the run going on.
  window.addEventListener('hashchange', () => {
    linkScene = readLinkScene();
    queueLinkScene();
  });
}
