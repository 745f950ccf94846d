// SPDX-FileCopyrightText: 2026 Die Autoren von Druckflieger
// SPDX-License-Identifier: GPL-3.0-or-later
// The page offline: every file of it is kept in the browser at the first
// visit. A file comes from that store at once, and the store takes the
// server's newer file in the background when there is a network, for the
// next visit: a school's failing WLAN never holds the page up.
'use strict';

const STORE = 'druckflieger';
// Every file of build/web; the Flugmappe (Info.pdf) too when the build has it.
const FILES = [
  './', 'index.html', 'page.js', 'texts.js', 'svg.js', 'worker.js', 'style.css', 'sw.js',
  'manifest.webmanifest', 'druckflieger.svg', 'druckflieger-web.js', 'druckflieger-web.wasm',
  'druckflieger-sans.woff2',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(STORE)
    .then((store) => store.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })))
      .then(() => store.add(new Request('Info.pdf', { cache: 'reload' })).catch(() => {})))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (new URL(request.url).origin !== self.location.origin) {
    return;
  }
  if (request.method !== 'GET') {
    return;
  }
  event.respondWith(caches.open(STORE).then(async (store) => {
    // A link's query names a rocket, not another file.
    const kept = await store.match(request, { ignoreSearch: true });
    const fresh = fetch(request).then((response) => {
      if (response.ok) {
        const url = new URL(request.url);
        url.search = '';
        store.put(url.href, response.clone());
      }
      return response;
    });
    if (kept) {
      fresh.catch(() => {});
      return kept;
    }
    return fresh;
  }));
});
