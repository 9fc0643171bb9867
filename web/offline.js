// The offline copy (sw.js). Once one load has installed it, the page starts
// from it without the server. A new build's worker installs beside the
// running one; this page lets it take over only once it has all it needs of
// its own version (the program compiled, korvelande.js run), so that it
// never mixes the files of two builds; the next load is the new build's. No
// worker (a private window, a refused quota, a file missing on the server):
// the page runs from the server as before.
import { compiledProgram } from './lifecycle.js';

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

export function initOffline() {
  if (!('serviceWorker' in navigator)) return;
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
