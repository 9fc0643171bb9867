// The page's offline copy. On install every file of the folder is fetched
// from the server (past the HTTP cache), checked against the digest the
// build wrote here and stored under one cache of this build; it is all or
// nothing, so a file missing or of another build (an upload half done)
// fails the install and the version already installed keeps serving. The
// files are then served from that cache first. A new build is a new worker
// (this file changes with every build): the page lets it take over once its
// own load is done, and its activation deletes the caches of other builds of
// this folder, so a page runs entirely on one version's files.
// The build fills in BUILD and FILES (cmake/Web.cmake).
'use strict';

const BUILD = '@KORVELANDE_BUILD@';
// Path below the folder -> SHA-256 of the file, in hex.
const FILES = { /* @KORVELANDE_FILES@ */ };
// One cache a build and a folder: two deployments on one site (a copy under
// another path) keep their own.
const PREFIX = 'korvelande ';
const SCOPE = self.registration.scope;
const CACHE = PREFIX + BUILD + ' ' + SCOPE;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function fetchChecked(name) {
  const response = await fetch(new Request(name, { cache: 'no-store', credentials: 'same-origin' }));
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  if (digest !== FILES[name]) throw new Error(`${name}: not the file of build ${BUILD}`);
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // Every file fetched and checked before any is stored.
    const names = Object.keys(FILES);
    const responses = await Promise.all(names.map(fetchChecked));
    try {
      const cache = await caches.open(CACHE);
      await Promise.all(names.map((name, i) => cache.put(name, responses[i])));
    } catch (e) {
      // A quota refused: no part of a copy left behind.
      await caches.delete(CACHE);
      throw e;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key !== CACHE && key.startsWith(PREFIX) && key.endsWith(' ' + SCOPE)) await caches.delete(key);
    }
  })());
});

// The page asks for it once it has everything it needs of its own version.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (!url.href.startsWith(SCOPE)) return;
  let name = decodeURIComponent(url.pathname.slice(new URL(SCOPE).pathname.length));
  if (name === '') name = 'index.html';
  if (!Object.hasOwn(FILES, name)) return;  // not the page's: the network's
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(name)) || fetch(request);
  })());
});
