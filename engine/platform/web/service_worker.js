// Keeps the game playable offline. The packaging step puts the build's version (a hash
// of every file's content) and its file list in front of this file, as BUILD.
// A new build installs beside the running one under its own cache and waits: it takes
// over only once every page of the old one is closed, so a page never mixes versions
// and a level in play is never cut short; the next launch runs the new one.
'use strict';
/* global BUILD */
const CACHE = 'zorvan-drive-' + BUILD.version;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(BUILD.files)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith('zorvan-drive-') && name !== CACHE).map((name) => caches.delete(name)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page itself, whatever its query (?autoplay=1 and the like), is the cached page.
  const isPage = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const cached = await cache.match(isPage ? 'index.html' : request, { ignoreSearch: isPage });
    return cached || fetch(request);
  }));
});
