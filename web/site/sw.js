// SPDX-License-Identifier: Apache-2.0
// The service worker: keeps every file of this build of the site in the browser's cache, so that
// the page starts and works with no server at all, and serves them from there. Each build has a
// cache of its own, named after its version, git revision and files (scripts/web.sh writes them
// in); a new build waits until the page asks for it (the page's Reload), and its first start
// removes the caches of older builds.
'use strict';

const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'corvane-' + BUILD;

self.addEventListener('install', (event) => {
  // Every file from the server itself, not from the browser's HTTP cache.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((file) => new Request(file,
    {cache: 'reload'})))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key.startsWith('corvane-') && key !== CACHE)
      .map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, {ignoreSearch: true}))
    .then((cached) => cached || fetch(request)));
});

self.addEventListener('message', (event) => {
  if (event.data === 'activate') self.skipWaiting();
});
