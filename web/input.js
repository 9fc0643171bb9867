// The DOM's input gathered into the records the web driver takes: the
// keyboard, the mouse, the wheel, touch, the pointer lock while the program
// holds the pointer, and the page shown again.
import { canvas, stage } from './display.js';
import { st } from './status.js';

// --- input records: kind, code, x, y, kbstat ----------------------------
// Kinds as the driver's RawInput, plus 6 a typed Unicode character and 7
// the page shown again.
export const KEY_CHAR = 0, KEY_SCAN = 1;
const BUTTON_DOWN = 2, BUTTON_UP = 3, WHEEL = 4, MOTION = 5, TEXT = 6, EXPOSED = 7;
const queue = [];
let px = 0, py = 0;       // the pointer as the program knows it
let inside = false;       // the hand's pointer is over the canvas
let held = 0;             // DOM button bits of the presses delivered
let lockHeld = 0;         // Scroll Lock, Num Lock, Caps Lock, Insert held

function push(kind, code, x, y, kbstat) {
  if (st.ended) return;
  // Moves between two takes: only the last position counts.
  const last = queue.length - 5;
  if (kind === MOTION && last >= 0 && queue[last] === MOTION) {
    queue[last + 2] = x;
    queue[last + 3] = y;
    queue[last + 4] = kbstat;
    return;
  }
  queue.push(kind, code, x, y, kbstat);
}

// A key of the page's own controls, at the pointer, with no modifier.
export function sendKey(kind, code) {
  push(kind, code, px, py, 0);
}

// Up to max records into heap32 from index at; the number taken.
export function take(heap32, at, max) {
  const n = Math.min(queue.length / 5, max);
  for (let i = 0; i < n * 5; ++i) heap32[at + i] = queue[i];
  queue.splice(0, n * 5);
  return n;
}

// Nothing more for the run that ended.
export function dropQueued() {
  queue.length = 0;
}

// --- keyboard -------------------------------------------------------------
const CONTROL = { Enter: 13, Backspace: 8, Tab: 9, Escape: 27 };
// PC scan codes of the keys that give no character.
const EXTENDED = {
  Home: 0x47, ArrowUp: 0x48, PageUp: 0x49, ArrowLeft: 0x4B, ArrowRight: 0x4D, End: 0x4F,
  ArrowDown: 0x50, PageDown: 0x51, Insert: 0x52, Delete: 0x53,
  F1: 0x3B, F2: 0x3C, F3: 0x3D, F4: 0x3E, F5: 0x3F, F6: 0x40, F7: 0x41, F8: 0x42,
  F9: 0x43, F10: 0x44, F11: 0x57, F12: 0x58,
};
// The extended keys the program uses: the browser's own meaning of them
// (help, search, reload, address bar, scrolling) is withheld.
const USED = new Set(['F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'ArrowUp', 'ArrowDown',
  'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown']);
const HELD_BITS = { ScrollLock: 0x10, NumLock: 0x20, CapsLock: 0x40, Insert: 0x80 };
// Scan codes of the letter and digit keys by physical position.
const LETTER_SCANS = [0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26,
  0x32, 0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C];
function letterDigitScan(code) {
  let m = /^Key([A-Z])$/.exec(code);
  if (m) return LETTER_SCANS[m[1].charCodeAt(0) - 65];
  m = /^Digit([0-9])$/.exec(code);
  if (m) return m[1] === '0' ? 0x0B : 0x02 + Number(m[1]) - 1;
  return 0;
}
function altGraph(e) {
  return !!(e.getModifierState && e.getModifierState('AltGraph'));
}
function kbstat(e) {
  const ag = altGraph(e);
  let s = lockHeld;
  if (e.shiftKey) s |= 0x03;
  if (e.ctrlKey && !ag) s |= 0x04;
  if (e.altKey && !ag) s |= 0x08;
  return s;
}
let lastEscapeKey = -1e9;

// The character a letter or digit key gives without modifiers, by position.
function keyBase(code) {
  const m = /^(?:Key|Digit)(.)$/.exec(code);
  return m ? m[1].toLowerCase() : '';
}
// AltGr: reported as such, or (Windows) as Ctrl and Alt together with a
// character other than the key's own.
function isAltGr(e) {
  if (altGraph(e)) return true;
  const chars = Array.from(e.key);
  return e.ctrlKey && e.altKey && chars.length === 1 && e.key.toLowerCase() !== keyBase(e.code);
}
function onKeyDown(e) {
  if (st.ended || e.metaKey) return;
  const bit = HELD_BITS[e.key] || HELD_BITS[e.code];
  if (bit) lockHeld |= bit;
  const ag = isAltGr(e);
  const s = kbstat(e) & (ag ? ~0x0C : ~0);
  const alt = e.altKey && !ag;
  const ctrl = e.ctrlKey && !ag;
  const k = e.key;
  if (k === 'Escape') lastEscapeKey = performance.now();
  if (CONTROL[k] !== undefined) {
    push(KEY_CHAR, CONTROL[k], px, py, s);
    e.preventDefault();
    return;
  }
  const scan = EXTENDED[k];
  if (scan) {
    push(KEY_SCAN, scan, px, py, s);
    if (USED.has(k)) e.preventDefault();
    return;
  }
  if (alt) {  // Alt + letter or digit: its scan code; the browser keeps Alt's menus
    const sc = letterDigitScan(e.code);
    if (sc) push(KEY_SCAN, sc, px, py, s);
    return;
  }
  if (ctrl) {  // Ctrl + letter: its control character; the browser keeps its shortcuts
    const m = /^Key([A-Z])$/.exec(e.code);
    if (m) push(KEY_CHAR, m[1].charCodeAt(0) - 64, px, py, s);
    return;
  }
  // A character of the layout (AltGr ones included; a dead key gives its
  // character with the key that follows it).
  const chars = Array.from(k);
  if (chars.length === 1) {
    push(TEXT, chars[0].codePointAt(0), px, py, s);
    e.preventDefault();
  }
}
function onKeyUp(e) {
  const bit = HELD_BITS[e.key] || HELD_BITS[e.code];
  if (bit) lockHeld &= ~bit;
}

// --- pointer ---------------------------------------------------------------
let holding = false;      // the program holds the pointer where it warps it
let releasing = false;    // the page itself leaves the lock
function locked() {
  return document.pointerLockElement === canvas;
}
function canvasPoint(e) {
  const r = canvas.getBoundingClientRect();
  return [Math.floor(e.clientX - r.left), Math.floor(e.clientY - r.top)];
}
function overCanvas(x, y) {
  return x >= 0 && y >= 0 && x < canvas.width && y < canvas.height;
}
function clampX(x) { return Math.min(Math.max(x, 0), canvas.width - 1); }
function clampY(y) { return Math.min(Math.max(y, 0), canvas.height - 1); }

// Follows the hand: its place on the canvas, or, while the program holds
// the pointer, its motion from where the program put the pointer last.
function follow(e) {
  if (holding || locked()) {
    px = clampX(px + (e.movementX || 0));
    py = clampY(py + (e.movementY || 0));
  } else {
    const [x, y] = canvasPoint(e);
    if (!overCanvas(x, y)) return false;
    px = x;
    py = y;
  }
  inside = true;
  push(MOTION, 0, px, py, kbstat(e));
  return true;
}
const BUTTONS = [[1, 1], [2, 2], [4, 3]];  // DOM bit, the program's button
const BUTTON_BIT = { 0: 1, 1: 4, 2: 2 };   // DOM button number -> its bit
// A press is a button going down over the canvas: its pointerdown, or the
// move the browser reports when a second button goes down while one is
// held, which names that button. A button merely seen down in a move
// presses nothing: its press was made outside the canvas, or was released
// for the program when the page lost the focus or was hidden.
function syncButtons(e, over) {
  const pressed = e.type === 'pointerdown' || e.type === 'pointermove' ? BUTTON_BIT[e.button] || 0 : 0;
  for (const [bit, button] of BUTTONS) {
    const down = (e.buttons & bit) !== 0;
    if (down && bit === pressed && !(held & bit) && over) {
      held |= bit;
      push(BUTTON_DOWN, button, px, py, kbstat(e));
    } else if (!down && (held & bit)) {
      held &= ~bit;
      // Let go outside: released at the nearest point of the canvas.
      push(BUTTON_UP, button, clampX(px), clampY(py), kbstat(e));
    }
  }
}
function releaseAll() {
  for (const [bit, button] of BUTTONS) {
    if (held & bit) push(BUTTON_UP, button, clampX(px), clampY(py), lockHeld);
  }
  held = 0;
}
function onPointerDown(e) {
  if (e.pointerType === 'touch' || st.ended) return;
  canvas.focus({ preventScroll: true });
  // The release comes here wherever the button is let go.
  try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* no capture */ }
  const over = follow(e);
  syncButtons(e, over);
  e.preventDefault();
}
// A move or a release, over the canvas or (captured) outside it.
function pointerMoved(e) {
  if (e.pointerType === 'touch') return;
  const over = follow(e);
  if (!over && !holding && !locked()) {
    // A drag out of the canvas: the pointer leaves, the press stays held.
    const [x, y] = canvasPoint(e);
    px = x;
    py = y;
  }
  syncButtons(e, over);
}
function onPointerLeave(e) {
  if (e.pointerType === 'touch' || locked() || held) return;
  inside = false;
  // A position outside tells the layer to stop drawing the pointer.
  push(MOTION, 0, -1, -1, kbstat(e));
}

// The wheel: one notch a pair of wheel events, as on the desktop. A mouse
// sends one event a notch; a trackpad sends small deltas, summed here into
// notches. The page itself never scrolls.
const NOTCH_PX = 100, NOTCH_LINES = 3;
let wheelSum = 0, wheelLast = 0;
function notch(dir) { push(WHEEL, dir, px, py, lockHeld); }
function onWheel(e) {
  e.preventDefault();
  if (st.ended) return;
  const now = performance.now();
  if (now - wheelLast > 400) wheelSum = 0;
  wheelLast = now;
  let d = e.deltaY;
  if (d === 0) return;  // sideways
  if (e.deltaMode === 2) d *= NOTCH_PX;
  else if (e.deltaMode === 1) d *= NOTCH_PX / NOTCH_LINES;
  if (Math.sign(d) !== Math.sign(wheelSum)) wheelSum = 0;
  if (Math.abs(d) >= NOTCH_PX / 2) {
    // One event of a wheel: at least a notch.
    wheelSum = 0;
    const n = Math.max(1, Math.round(Math.abs(d) / NOTCH_PX));
    for (let i = 0; i < n; ++i) notch(d < 0 ? 1 : -1);
    return;
  }
  wheelSum += d;
  while (Math.abs(wheelSum) >= NOTCH_PX) {
    notch(wheelSum < 0 ? 1 : -1);
    wheelSum -= Math.sign(wheelSum) * NOTCH_PX;
  }
}

// --- touch: a tap a left click, a long press a right click, two fingers
// dragged up or down the wheel ------------------------------------------------
const LONG_PRESS_MS = 500, TAP_SLOP = 10, TOUCH_NOTCH_PX = 30;
let tap = null;   // {x, y, timer, done}
let pinch = null; // {y}
function touchPoint(t) {
  const r = canvas.getBoundingClientRect();
  return [clampX(Math.floor(t.clientX - r.left)), clampY(Math.floor(t.clientY - r.top))];
}
function click(button, x, y) {
  px = x;
  py = y;
  inside = true;
  push(MOTION, 0, x, y, 0);
  push(BUTTON_DOWN, button, x, y, 0);
  push(BUTTON_UP, button, x, y, 0);
}
function averageY(touches) {
  let y = 0;
  for (const t of touches) y += t.clientY;
  return y / touches.length;
}
function onTouchStart(e) {
  e.preventDefault();
  if (st.ended) return;
  if (e.touches.length === 1) {
    const [x, y] = touchPoint(e.touches[0]);
    tap = { x, y, done: false, timer: 0 };
    const me = tap;
    tap.timer = setTimeout(() => {
      if (tap === me && !me.done) {
        me.done = true;
        click(2, me.x, me.y);
      }
    }, LONG_PRESS_MS);
  } else {
    if (tap) {
      clearTimeout(tap.timer);
      tap.done = true;
    }
    pinch = { y: averageY(e.touches) };
  }
}
function onTouchMove(e) {
  e.preventDefault();
  if (pinch && e.touches.length >= 2) {
    const y = averageY(e.touches);
    // Fingers up scroll the content down, as a wheel turned backwards.
    while (Math.abs(y - pinch.y) >= TOUCH_NOTCH_PX) {
      const up = y < pinch.y;
      notch(up ? -1 : 1);
      pinch.y += up ? -TOUCH_NOTCH_PX : TOUCH_NOTCH_PX;
    }
    return;
  }
  if (tap && !tap.done && e.touches.length === 1) {
    const [x, y] = touchPoint(e.touches[0]);
    if (Math.abs(x - tap.x) > TAP_SLOP || Math.abs(y - tap.y) > TAP_SLOP) {
      clearTimeout(tap.timer);
      tap.done = true;
    }
  }
}
function touchEnd(e) {
  e.preventDefault();
  if (e.touches.length === 0) {
    if (tap && !tap.done) {
      clearTimeout(tap.timer);
      click(1, tap.x, tap.y);
    }
    tap = null;
    pinch = null;
  } else if (e.touches.length < 2) {
    pinch = null;
  }
}

// --- pointer lock while the program holds the pointer ---------------------
function onPointerLockChange() {
  if (locked()) {
    inside = true;
    return;
  }
  const ours = releasing;
  releasing = false;
  if (ours || !holding) return;
  // The browser left the lock: the user pressed Escape (which the browser
  // may keep for itself) or the page lost the focus. The rest of this
  // hold goes on with the hand's relative motion.
  setTimeout(() => {
    if (document.hasFocus() && !document.hidden &&
        performance.now() - lastEscapeKey > 300) {
      push(KEY_CHAR, 27, px, py, lockHeld);
    }
  }, 60);
}

// The program holds the pointer (the wave editor) or lets it go.
export function holdPointer(on) {
  holding = on;
  if (on) {
    // A refused lock leaves the hold to the hand's relative motion.
    if (!locked()) {
      try {
        const p = canvas.requestPointerLock();
        if (p && p.catch) p.catch(() => {});
      } catch (err) { /* no pointer lock here */ }
    }
  } else {
    leavePointerLock();
  }
}
// The page's own leaving of the lock, which is no Escape of the user's.
export function leavePointerLock() {
  if (locked()) {
    releasing = true;
    document.exitPointerLock();
  }
}
export function warp(x, y) {
  px = x;
  py = y;
}
export function pointerInside() { return inside || locked(); }

// The input as a first load leaves it, for a new run.
export function resetInput() {
  queue.length = 0;
  px = 0;
  py = 0;
  inside = false;
  held = 0;
  holding = false;
  releasing = false;
  wheelSum = 0;
  if (tap) clearTimeout(tap.timer);
  tap = null;
  pinch = null;
}

export function initInput() {
  window.addEventListener('keydown', onKeyDown, true);
  window.addEventListener('keyup', onKeyUp, true);
  canvas.addEventListener('pointerdown', onPointerDown);
  canvas.addEventListener('pointermove', pointerMoved);
  canvas.addEventListener('pointerup', pointerMoved);
  canvas.addEventListener('pointercancel', releaseAll);
  canvas.addEventListener('lostpointercapture', (e) => {
    if (e.pointerType !== 'touch' && e.buttons === 0) syncButtons(e, false);
  });
  canvas.addEventListener('pointerleave', onPointerLeave);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  // The middle button neither pastes nor scrolls the page.
  canvas.addEventListener('mousedown', (e) => e.preventDefault());
  canvas.addEventListener('auxclick', (e) => e.preventDefault());
  window.addEventListener('blur', releaseAll);
  stage.addEventListener('wheel', onWheel, { passive: false });
  canvas.addEventListener('touchstart', onTouchStart, { passive: false });
  canvas.addEventListener('touchmove', onTouchMove, { passive: false });
  canvas.addEventListener('touchend', touchEnd, { passive: false });
  canvas.addEventListener('touchcancel', touchEnd, { passive: false });
  document.addEventListener('pointerlockchange', onPointerLockChange);
  document.addEventListener('visibilitychange', () => {
    if (!document.hidden) push(EXPOSED, 0, px, py, 0);
    else releaseAll();
  });
}
