// The site's service worker: keeps every file of one build in a cache of its own and answers from
// it, so the page works offline once it has been loaded. The build writes the list of files and a
// version made from their contents; a new build's worker fills a new cache, takes over and drops
// the old one. Requests to other origins are not touched.
//
// The notices are left out of the list: the page works without them, so the worker keeps them in
// the build's cache once they have been read. So are the first frame's pictures, of which a screen
// shows one: the worker keeps the one the page showed, from the browser's own cache.
//
// The simulator's folder is not in the list: it is large and loaded only for the page's first
// simulation. The worker keeps it when it is first fetched, in a cache named by its own version,
// which a new build of the rest of the site leaves alone.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const SHOWN = @SHOWN@;
const CACHE = `timer555-${VERSION}`;
const ENGINE_DIR = new URL('@ENGINE_DIR@/', self.location.href).href;
const ENGINE_CACHE = `timer555-engine-@ENGINE_VERSION@`;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Each file checked with the server, so that the files are those of this build; those the
    // page has just loaded come back as "not modified", not a second time. The page by its name
    // is the page by its folder, asked for once.
    const page = FILES.includes('./') && FILES.includes('index.html');
    await cache.addAll(FILES.filter((file) => !page || file !== 'index.html')
      .map((file) => new Request(file, { cache: 'no-cache' })));
    if (page) await cache.put('index.html', await cache.match('./'));
    for (const file of SHOWN) {
      const request = new Request(file, { cache: 'only-if-cached', mode: 'same-origin' });
      const response = await fetch(request).catch(() => null);
      if (response?.status === 200) await cache.put(file, response);
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key.startsWith('timer555-') && key !== CACHE && key !== ENGINE_CACHE) {
        await caches.delete(key);
      }
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.url.startsWith(ENGINE_DIR)) {
    event.respondWith(engineFile(request));
    return;
  }
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page itself is the same file whatever its query says.
    const navigation = request.mode === 'navigate';
    const cached = await cache.match(request, { ignoreSearch: navigation });
    if (cached) return cached;
    try {
      const response = await fetch(request);
      // A file of the site the install left out (the notices, a picture) is kept once read.
      if (response.status === 200 && !navigation) await cache.put(request, response.clone());
      return response;
    } catch (error) {
      const page = navigation && (await cache.match('./'));
      if (page) return page;
      throw error;
    }
  })());
});

// A file of the simulator: from its cache, else from the server (checked with it, so that an
// older copy in the browser's own cache does not come back), kept when it came whole.
async function engineFile(request) {
  const cache = await caches.open(ENGINE_CACHE);
  const cached = await cache.match(request, { ignoreSearch: true });
  if (cached) return cached;
  const response = await fetch(request.url, { cache: 'no-cache', credentials: 'same-origin' });
  if (response.status === 200) await cache.put(request, response.clone());
  return response;
}
