// The page around the program: the canvas the web driver presents to, the
// DOM input gathered into the records the driver takes, the terminal element
// of the settings dialog, the buttons for the keyboard-only commands, the
// panel shown at the end of the run and the runs themselves: the program's
// WebAssembly compiled once, each run (the first, and every "Recommencer")
// a new instance of it, with no request to the server after the first load.
// Loaded before korvelande.js, which defines the factory of a run.
'use strict';

(function () {
  const canvas = document.getElementById('screen');
  const ctx = canvas.getContext('2d', { alpha: false, desynchronized: true });
  const stage = document.getElementById('stage');
  const consoleEl = document.getElementById('console');
  const endEl = document.getElementById('end');
  const endMessage = document.getElementById('end-message');

  // --- the status object the tests read ---------------------------------
  const st = { presents: 0, passes: 0, ended: false, status: null, error: '' };
  const pub = {};
  for (const k of Object.keys(st)) {
    Object.defineProperty(pub, k, { get: () => st[k], enumerable: true });
  }
  Object.defineProperty(window, 'korvelande', { value: pub, writable: false });

  // --- input records: kind, code, x, y, kbstat ----------------------------
  // Kinds as the driver's RawInput, plus 6 a typed Unicode character and 7
  // the page shown again.
  const KEY_CHAR = 0, KEY_SCAN = 1, BUTTON_DOWN = 2, BUTTON_UP = 3, WHEEL = 4, MOTION = 5,
    TEXT = 6, EXPOSED = 7;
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
  const USED = new Set(['F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'ArrowUp', 'ArrowDown', 'ArrowLeft',
    'ArrowRight', 'PageUp', 'PageDown']);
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
  window.addEventListener('keydown', onKeyDown, true);
  window.addEventListener('keyup', onKeyUp, true);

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
  canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'touch' || st.ended) return;
    canvas.focus({ preventScroll: true });
    // The release comes here wherever the button is let go.
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* no capture */ }
    const over = follow(e);
    syncButtons(e, over);
    e.preventDefault();
  });
  // A move or a release, over the canvas or (captured) outside it.
  const pointerMoved = (e) => {
    if (e.pointerType === 'touch') return;
    const over = follow(e);
    if (!over && !holding && !locked()) {
      // A drag out of the canvas: the pointer leaves, the press stays held.
      const [x, y] = canvasPoint(e);
      px = x;
      py = y;
    }
    syncButtons(e, over);
  };
  canvas.addEventListener('pointermove', pointerMoved);
  canvas.addEventListener('pointerup', pointerMoved);
  canvas.addEventListener('pointercancel', releaseAll);
  canvas.addEventListener('lostpointercapture', (e) => {
    if (e.pointerType !== 'touch' && e.buttons === 0) syncButtons(e, false);
  });
  canvas.addEventListener('pointerleave', (e) => {
    if (e.pointerType === 'touch' || locked() || held) return;
    inside = false;
    // A position outside tells the layer to stop drawing the pointer.
    push(MOTION, 0, -1, -1, kbstat(e));
  });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  // The middle button neither pastes nor scrolls the page.
  canvas.addEventListener('mousedown', (e) => e.preventDefault());
  canvas.addEventListener('auxclick', (e) => e.preventDefault());
  window.addEventListener('blur', releaseAll);

  // The wheel: one notch a pair of wheel events, as on the desktop. A mouse
  // sends one event a notch; a trackpad sends small deltas, summed here into
  // notches. The page itself never scrolls.
  const NOTCH_PX = 100, NOTCH_LINES = 3;
  let wheelSum = 0, wheelLast = 0;
  function notch(dir) { push(WHEEL, dir, px, py, lockHeld); }
  stage.addEventListener('wheel', (e) => {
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
  }, { passive: false });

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
  canvas.addEventListener('touchstart', (e) => {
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
  }, { passive: false });
  canvas.addEventListener('touchmove', (e) => {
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
  }, { passive: false });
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
  canvas.addEventListener('touchend', touchEnd, { passive: false });
  canvas.addEventListener('touchcancel', touchEnd, { passive: false });

  // --- pointer lock while the program holds the pointer ---------------------
  document.addEventListener('pointerlockchange', () => {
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
  });

  // --- the page's buttons ----------------------------------------------------
  const BUTTON_KEYS = {
    'btn-c': [KEY_CHAR, 0x63], 'btn-C': [KEY_CHAR, 0x43], 'btn-star': [KEY_CHAR, 0x2A],
    'btn-f6': [KEY_SCAN, 0x40], 'btn-esc': [KEY_CHAR, 27], 'btn-enter': [KEY_CHAR, 13],
    'btn-backspace': [KEY_CHAR, 8],
  };
  for (const [id, [kind, code]] of Object.entries(BUTTON_KEYS)) {
    const b = document.getElementById(id);
    // The keyboard stays with the canvas.
    b.addEventListener('mousedown', (e) => e.preventDefault());
    b.addEventListener('click', (e) => {
      e.preventDefault();
      push(kind, code, px, py, 0);
    });
  }

  // --- the terminal element: what the console layer sends -----------------
  let term, decoder;
  function termReset() {
    term = { lines: [''], row: 0, col: 0, state: 0, csi: '' };
    decoder = new TextDecoder('utf-8');
    consoleEl.textContent = '';
  }
  termReset();
  function termPut(ch) {
    let line = term.lines[term.row];
    if (line.length < term.col) line = line.padEnd(term.col);
    const chars = Array.from(line);
    chars[term.col] = ch;
    term.lines[term.row] = chars.join('');
    term.col++;
  }
  function termNewLine() {
    term.row++;
    term.col = 0;
    while (term.lines.length <= term.row) term.lines.push('');
  }
  function termCsi(params, final) {
    if (final === 'H') {
      term.row = 0;
      term.col = 0;
    } else if (final === 'J' && (params === '2' || params === '3')) {
      term.lines = term.lines.map(() => '');
      if (params === '3') term.lines = term.lines.slice(0, term.row + 1);
    } else if (final === 'K') {
      term.lines[term.row] = Array.from(term.lines[term.row]).slice(0, term.col).join('');
    }
  }
  function termWrite(text) {
    for (const ch of text) {
      if (term.state === 1) {  // after ESC
        if (ch === '[') {
          term.state = 2;
          term.csi = '';
          continue;
        }
        term.state = 0;
      } else if (term.state === 2) {  // inside ESC [
        if (/[0-9;?]/.test(ch) && term.csi.length < 16) {
          term.csi += ch;
        } else {
          termCsi(term.csi, ch);
          term.state = 0;
        }
        continue;
      }
      if (ch === '\x1b') term.state = 1;
      else if (ch === '\n') termNewLine();
      else if (ch === '\r') term.col = 0;
      else if (ch === '\b') term.col = Math.max(term.col - 1, 0);
      else if (ch === '\t') term.col = (Math.floor(term.col / 8) + 1) * 8;
      else if (ch < ' ' || ch === '\x7f') continue;  // other control characters show nothing
      else termPut(ch);
    }
    // Clearing the screen leaves no empty lines below the cursor.
    while (term.lines.length > term.row + 1 && term.lines[term.lines.length - 1] === '') {
      term.lines.pop();
    }
    consoleEl.textContent = term.lines.join('\n');
    consoleEl.scrollTop = consoleEl.scrollHeight;
  }

  // --- the end of the run -------------------------------------------------------
  const errors = [];
  function showEnd(status, error) {
    if (st.ended) return;
    st.ended = true;
    st.status = status;
    st.error = error;
    queue.length = 0;
    document.body.classList.remove('dialog');
    if (locked()) {
      releasing = true;
      document.exitPointerLock();
    }
    let text;
    if (status === 0) {
      text = 'Le programme est terminé.';
    } else if (st.presents === 0) {
      text = 'Le programme n\u2019a pas pu démarrer.';
    } else {
      text = 'Le programme s\u2019est arrêté.';
    }
    if (error) text += '\n' + error;
    if (status !== 0 && status !== null) text += '\n(code de sortie ' + status + ')';
    endMessage.textContent = text;
    endEl.hidden = false;
    document.getElementById('restart').focus();
  }
  document.getElementById('restart').addEventListener('click', () => {
    if (st.ended) startRun();
  });

  // --- what the driver calls ----------------------------------------------------
  const hop = new MessageChannel();
  const hopWaiting = [];
  hop.port1.onmessage = () => {
    const f = hopWaiting.shift();
    if (f) f();
  };
  // A task of its own: timers set from it are not nested timers, which the
  // browser would hold to 4 ms.
  function nextTask(f) {
    hopWaiting.push(f);
    hop.port2.postMessage(0);
  }

  // The display's frames: the program draws a picture only when one has
  // begun since its last present (the driver's frame-due answer).
  let animationFrames = 0;
  function countFrame() {
    animationFrames++;
    requestAnimationFrame(countFrame);
  }
  requestAnimationFrame(countFrame);

  window.KorvelandePage = {
    animationFrames() { return animationFrames; },
    open(w, h) {
      canvas.width = w;
      canvas.height = h;
      canvas.style.width = w + 'px';
      canvas.style.height = h + 'px';
    },
    setTitle(bytes) {
      let t = '';
      for (const b of bytes) t += b < 0x80 ? String.fromCharCode(b) : '?';
      document.title = t;
    },
    // Rows y .. y + rows - 1 of the frame; a present sends one or more bands.
    present(heap, ptr, w, h, y, rows, first) {
      if (canvas.width !== w || canvas.height !== h) return;
      const pixels = new Uint8ClampedArray(heap.buffer, ptr + y * w * 4, rows * w * 4);
      ctx.putImageData(new ImageData(pixels, w, rows), 0, y);
      if (first) st.presents++;
    },
    take(heap32, at, max) {
      const n = Math.min(queue.length / 5, max);
      for (let i = 0; i < n * 5; ++i) heap32[at + i] = queue[i];
      queue.splice(0, n * 5);
      return n;
    },
    roomWidth() { return stage.clientWidth; },
    roomHeight() { return stage.clientHeight; },
    consoleWrite(bytes) { termWrite(decoder.decode(bytes, { stream: true })); },
    holdPointer(on) {
      holding = on;
      if (on) {
        // A refused lock leaves the hold to the hand's relative motion.
        if (!locked()) {
          try {
            const p = canvas.requestPointerLock();
            if (p && p.catch) p.catch(() => {});
          } catch (err) { /* no pointer lock here */ }
        }
      } else if (locked()) {
        releasing = true;
        document.exitPointerLock();
      }
    },
    warp(x, y) {
      px = x;
      py = y;
    },
    pointerInside() { return inside || locked(); },
    countPoll() { st.passes++; },
    // The program waits for a typed key (the dialog's answers): Entrée and
    // ⌫ stand out meanwhile (page.css, body.dialog).
    keyWait(on) { document.body.classList.toggle('dialog', on && !st.ended); },
    wait(ms) {
      return new Promise((resolve) => {
        if (document.hidden) setTimeout(resolve, Math.max(ms, 1));
        else if (ms < 1) nextTask(resolve);
        else nextTask(() => setTimeout(resolve, ms));
      });
    },
  };
  document.addEventListener('visibilitychange', () => {
    if (!document.hidden) push(EXPOSED, 0, px, py, 0);
    else releaseAll();
  });

  // --- the runs ------------------------------------------------------------------
  // The program's WebAssembly, fetched and compiled once: every run is an
  // instance of it, so that "Recommencer" needs no server (a school's
  // network may be gone by then).
  let compiled = null;
  function compiledProgram() {
    compiled ??= fetch('korvelande.wasm', { credentials: 'same-origin' }).then((r) => {
      if (!r.ok) throw new Error('korvelande.wasm: HTTP ' + r.status);
      return r.arrayBuffer();
    }).then((bytes) => WebAssembly.compile(bytes));
    // A failed fetch is tried again by the next run.
    compiled.catch(() => { compiled = null; });
    return compiled;
  }
  if (location.protocol !== 'file:') compiledProgram();

  // The page as a first load leaves it: a run starts afresh on it.
  function resetPage() {
    st.presents = 0;
    st.passes = 0;
    st.ended = false;
    st.status = null;
    st.error = '';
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
    errors.length = 0;
    termReset();
    document.body.classList.remove('dialog');
    endEl.hidden = true;
    endMessage.textContent = '';
    // No picture of the run before while the new one opens its mode.
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, canvas.width, canvas.height);
  }

  // A run: a new instance of the program, all its state new, its main() run
  // as on the first load (korvelande.js is built as a factory of runs).
  function startRun() {
    resetPage();
    canvas.focus({ preventScroll: true });
    if (location.protocol === 'file:') {
      showEnd(null, 'Cette page doit être servie par un serveur web (http:// ou https://) : '
        + 'ouverte depuis le disque (file://), le navigateur refuse d\u2019y lire korvelande.wasm.\n'
        + 'This page needs a web server: opened from the disk (file://), the browser refuses to read korvelande.wasm.');
      return;
    }
    if (typeof window.KorvelandeProgram !== 'function') {
      showEnd(null, 'korvelande.js: not loaded');
      return;
    }
    const run = window.KorvelandeProgram({
      print(text) { console.log(text); },
      printErr(text) {
        console.error(text);
        errors.push(text);
      },
      onExit(status) {
        const grx = errors.filter((t) => /^(GrSetMode|GRX Error)/.test(t));
        showEnd(status, status === 0 ? '' : (grx.length ? grx[grx.length - 1] : errors.join('\n')));
      },
      onAbort(what) {
        showEnd(null, errors.length ? errors[errors.length - 1] : String(what));
      },
      instantiateWasm(imports, receive) {
        compiledProgram()
          .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
          .catch((e) => showEnd(null, String(e && e.message ? e.message : e)));
        return {};  // the exports come through receive
      },
    });
    // The run's end is told by onExit and onAbort; its promise adds nothing.
    if (run && run.catch) run.catch(() => {});
  }
  window.addEventListener('DOMContentLoaded', startRun);

  // --- the offline copy (sw.js) ---------------------------------------------
  // Once one load has installed it, the page starts from it without the
  // server. A new build's worker installs beside the running one; this page
  // lets it take over only once it has all it needs of its own version (the
  // program compiled, korvelande.js run), so that it never mixes the files
  // of two builds; the next load is the new build's. No worker (a private
  // window, a refused quota, a file missing on the server): the page runs
  // from the server as before.
  function offerTakeOver(registration) {
    const waiting = registration.waiting;
    if (waiting && navigator.serviceWorker.controller) waiting.postMessage('take-over');
  }
  function watchWorker(registration) {
    const ready = () => compiledProgram().then(() => offerTakeOver(registration), () => {});
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      if (!worker) return;
      worker.addEventListener('statechange', () => {
        if (worker.state === 'installed') ready();
      });
    });
    if (registration.waiting) ready();
  }
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').then((registration) => {
        watchWorker(registration);
        // A page started from its offline copy asks for a new build at once
        // (the browser's own check may come much later).
        if (navigator.serviceWorker.controller) registration.update().catch(() => {});
      }, (e) => {
        console.info('No offline copy: ' + (e && e.message ? e.message : e));
      });
    });
  }
})();
