// The site's service worker: keeps every file of one build in a cache of its own and answers from
// it, so the page works offline once it has been loaded. The build writes the list of files and a
// version made from their contents; a new build's worker fills a new cache, takes over and drops
// the old one. Requests to other origins are not touched.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = `timer555-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Each file checked with the server, so that the files are those of this build; those the
    // page has just loaded come back as "not modified", not a second time.
    await cache.addAll(FILES.map((file) => new Request(file, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key.startsWith('timer555-') && key !== CACHE) await caches.delete(key);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page itself is the same file whatever its query says.
    const navigation = request.mode === 'navigate';
    const cached = await cache.match(request, { ignoreSearch: navigation });
    if (cached) return cached;
    try {
      return await fetch(request);
    } catch (error) {
      const page = navigation && (await cache.match('./'));
      if (page) return page;
      throw error;
    }
  })());
});
