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

// Rows y .. y + rows - 1 of the frame; a present sends one or more bands.
export function present(heap, ptr, w, h, y, rows, first) {
  if (canvas.width !== w || canvas.height !== h) return;
  const pixels = new Uint8ClampedArray(heap.buffer, ptr + y * w * 4, rows * w * 4);
  ctx.putImageData(new ImageData(pixels, w, rows), 0, y);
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
// The program draws a picture only when one has begun since its last
// present (the driver's frame-due answer).
let frames = 0;
function countFrame() {
  frames++;
  requestAnimationFrame(countFrame);
}
export function startFrameCount() {
  requestAnimationFrame(countFrame);
}
export function animationFrames() { return frames; }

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
export function wait(ms) {
  return new Promise((resolve) => {
    if (document.hidden) setTimeout(resolve, Math.max(ms, 1));
    else if (ms < 1) nextTask(resolve);
    else nextTask(() => setTimeout(resolve, ms));
  });
}
