// What the page says where its modules (page.js and the files it imports)
// do not run: opened from the disk (file://), where the browser refuses to
// read korvelande.wasm, and Chromium the modules themselves; served with
// a type that is not JavaScript, which module scripts must have; or one of
// the modules missing (texts.js left out of an upload). A classic
// script, so that it runs there: it shows the end panel and the status
// (window.korvelande) of a run that could not start. Its texts are its own,
// as no module reaches it.
'use strict';

window.addEventListener('DOMContentLoaded', () => {
  // The modules ran before this event: they have started the page.
  if (window.KorvelandePage) return;
  const error = location.protocol === 'file:'
    ? 'Cette page doit être servie par un serveur web (http:// ou https://) : '
      + 'ouverte depuis le disque (file://), le navigateur refuse d\u2019y lire korvelande.wasm.\n'
      + 'This page needs a web server: opened from the disk (file://), the browser refuses to read korvelande.wasm.'
    : 'page.js: not run (a file it imports is missing, or the server does not send the page\u2019s .js '
      + 'files as text/javascript)';
  const st = { presents: 0, passes: 0, ended: true, status: null, error };
  Object.defineProperty(window, 'korvelande', { value: Object.freeze(st), writable: false });
  document.getElementById('end-message').textContent = 'Le programme n\u2019a pas pu démarrer.\n' + error;
  document.getElementById('end').hidden = false;
  document.getElementById('restart').focus();
});
