// Horodisk's service worker: the whole site is cached on the first visit and served from
// the cache from then on, so a lesson goes on when the network drops. A new version (a new
// site build) is fetched in the background into a cache of its own; the page says when it
// is ready and it takes over at the next start. scripts/finish-site.mjs stamps the two
// lines below at build time.
const VERSION = 'unstamped';
const FILES = ['./'];
const CACHE = `horodisk-${VERSION}`;

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache: a new version never takes an old file.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('horodisk-') && name !== CACHE) await caches.delete(name);
    // The first visit's page is served by the worker from now on, without a reload.
    await self.clients.claim();
  })());
});

// The page asks for this when it has told the user that the new version starts next time.
self.addEventListener('message', (event) => {
  if (event.data === 'horodisk-take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(request, { ignoreSearch: true, ignoreVary: true }) ??
      (request.mode === 'navigate' ? await cache.match('./', { ignoreVary: true }) : undefined);
    return hit ?? fetch(request);
  })());
});
