// The canvas the web driver presents to, the display's frames the program's
// pacing follows, and the waits between the program's passes.
import { st } from './status.js';

export const canvas = document.getElementById('screen');
export const stage = document.getElementById('stage');
const ctx = canvas.getContext('2d', { alpha: false, desynchronized: true });

// The mode's size, one canvas pixel a CSS pixel.
export function openScreen(w, h) {
  canvas.width = w;
  canvas.height = h;
  canvas.style.width = w + 'px';
  canvas.style.height = h + 'px';
}

export function setTitle(bytes) {
  let t = '';
  for (const b of bytes) t += b < 0x80 ? String.fromCharCode(b) : '?';
  document.title = t;
}

// The rectangle of cols x rows at (x, y) of the frame (w x h RGBA pixels at
// ptr); a present sends one or more, around what changed. The frame's
// ImageData is kept while it lies where it did.
let frame = null;
export function present(heap, ptr, w, h, y, rows, first, x = 0, cols = w) {
  if (canvas.width !== w || canvas.height !== h) return;
  if (!frame || frame.buffer !== heap.buffer || frame.ptr !== ptr || frame.w !== w || frame.h !== h) {
    const pixels = new Uint8ClampedArray(heap.buffer, ptr, w * h * 4);
    frame = { buffer: heap.buffer, ptr, w, h, image: new ImageData(pixels, w, h) };
  }
  ctx.putImageData(frame.image, 0, 0, x, y, cols, rows);
  if (first) st.presents++;
}

// No picture of the run before while the new one opens its mode.
export function clearScreen() {
  ctx.fillStyle = '#000';
  ctx.fillRect(0, 0, canvas.width, canvas.height);
}

// The room the modes are fitted to: the stage, the viewport less the controls.
export function roomWidth() { return stage.clientWidth; }
export function roomHeight() { return stage.clientHeight; }

// --- the display's frames ---------------------------------------------------------
// The program draws a picture only when a display frame has begun since its
// last present (the driver's frame-due answer). The page asks the browser
// for a frame only when the driver has a picture to show: a program at rest
// (paused, or iconified) costs the browser no frames. While a frame is
// asked for, the program's waits end as it begins (wait below), so that the
// program draws it as soon as it wakes.
let frames = 0;
let frameAsked = false;
let frameWaiters = [];
function wakeFrameWaiters() {
  const waiters = frameWaiters;
  frameWaiters = [];
  for (const w of waiters) {
    clearTimeout(w.timer);
    w.resolve();
  }
}
function countFrame() {
  frameAsked = false;
  frames++;
  wakeFrameWaiters();
}
function askFrame() {
  if (frameAsked) return;
  frameAsked = true;
  requestAnimationFrame(countFrame);
}
// A page hidden shows no frames: its waiters go on by the timer.
document.addEventListener('visibilitychange', () => {
  if (document.hidden) wakeFrameWaiters();
});
export function startFrameCount() {
  askFrame();
}
// The frames begun so far; with `ask`, the driver has a picture to show.
export function animationFrames(ask) {
  if (ask) askFrame();
  return frames;
}

// --- the waits ------------------------------------------------------------------------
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
// The program's waits: below a millisecond, a task's turn for the page;
// longer, until the display frame asked for begins (the driver's clock
// makes up for a wake-up sooner or later than ms), or ms and at least a
// tenth of a second should it not come; with no frame asked for (or a
// hidden page, which shows none), ms.
const FRAME_WAIT_MOST_MS = 100;
export function wait(ms) {
  return new Promise((resolve) => {
    if (document.hidden) {
      setTimeout(resolve, Math.max(ms, 1));
    } else if (ms < 1) {
      nextTask(resolve);
    } else if (!frameAsked) {
      nextTask(() => setTimeout(resolve, ms));
    } else {
      const w = { resolve, timer: 0 };
      w.timer = setTimeout(() => {
        frameWaiters = frameWaiters.filter((x) => x !== w);
        resolve();
      }, Math.max(ms, FRAME_WAIT_MOST_MS));
      frameWaiters.push(w);
    }
  });
}
