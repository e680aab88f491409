// The site's service worker: keeps every file of one build in a cache of its own and answers from
// it, so the page works offline once it has been loaded. The build writes the list of files and a
// version made from their contents. A new build's worker fills a new cache and waits while a page
// of the build before is open: an open page is served the build it was loaded from to its end. It
// takes over when the page asks (the page offers a reload), and then drops the old cache. Requests
// to other origins, and for files that are not the site's, are not touched.
//
// The notices are left out of the list: the page works without them, so the worker keeps them in
// the build's cache once they have been read. So are the first frame's pictures, of which a screen
// shows one: the worker keeps the one the page showed, from the browser's own cache.
//
// The hand-off module (the writer of the KiCad schematic and the BOMs) is not in the list either:
// the page fetches it once its window is up, and the worker keeps it in the build's cache then,
// or when the page asks it to keep the simulator.
//
// The simulator's folder is not in the list: it is large and not needed for the page's start.
// The worker keeps it when the page asks, once its window is up, or when it is first fetched, in a
// cache named by its own version, which a new build of the rest of the site leaves alone.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const ON_DEMAND = @ON_DEMAND@;
const SHOWN = @SHOWN@;
const ENGINE_FILES = @ENGINE_FILES@;
const HANDOFF_FILES = @HANDOFF_FILES@;
const CACHE = `timer555-${VERSION}`;
const ENGINE_CACHE = `timer555-engine-@ENGINE_VERSION@`;

// Each file by its address without a query: a file is kept once, whatever query it was asked with.
const address = (file) => new URL(file, self.location.href).href;
const SITE = new Set([...FILES, ...ON_DEMAND, ...SHOWN, ...HANDOFF_FILES].map(address));
const ENGINE = new Set(ENGINE_FILES.map(address));
const PAGE = address('./');

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Each file checked with the server, so that the files are those of this build; those the
    // page has just loaded come back as "not modified", not a second time. The page by its name
    // is the page by its folder, asked for once.
    const page = FILES.includes('./') && FILES.includes('index.html');
    await cache.addAll(FILES.filter((file) => !page || file !== 'index.html')
      .map((file) => new Request(file, { cache: 'no-cache' })));
    if (page) await cache.put(address('index.html'), await cache.match(PAGE));
    for (const file of SHOWN) {
      const request = new Request(file, { cache: 'only-if-cached', mode: 'same-origin' });
      const response = await fetch(request).catch(() => null);
      if (response?.status === 200) await cache.put(address(file), response);
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key.startsWith('timer555-') && key !== CACHE && key !== ENGINE_CACHE) {
        await caches.delete(key);
      }
    }
    // The first build to serve the site serves the page that installed it, which is of the same
    // build.
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') {
    event.waitUntil(self.skipWaiting());
  } else if (event.data === 'keep-simulator') {
    event.waitUntil(Promise.all([keepEngine().catch(() => {}), keepHandOff().catch(() => {})]));
  }
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const key = url.origin + url.pathname;
  if (ENGINE.has(key)) {
    event.respondWith(engineFile(key));
    return;
  }
  const navigation = request.mode === 'navigate';
  if (!SITE.has(key) && !navigation) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const cached = SITE.has(key) && (await cache.match(key));
    if (cached) return cached;
    try {
      const response = await fetch(request);
      // A file of the site the install left out (the notices, a picture) is kept once read.
      if (response.status === 200 && SITE.has(key)) await cache.put(key, response.clone());
      return response;
    } catch (error) {
      const page = navigation && (await cache.match(PAGE));
      if (page) return page;
      throw error;
    }
  })());
});

// The simulator's files being fetched, by address: one fetch for each, however often asked, with
// the promise of its keeping.
const fetching = new Map();

// A file of the simulator: from its cache, else from the server (checked with it, so that an
// older copy in the browser's own cache does not come back), passed on as it arrives and kept
// when it came whole. Resolves to { response, kept }.
async function engineFetch(url) {
  const cache = await caches.open(ENGINE_CACHE);
  const cached = await cache.match(url);
  if (cached) return { response: cached, kept: Promise.resolve() };
  let fetched = fetching.get(url);
  if (!fetched) {
    const response = fetch(url, { cache: 'no-cache', credentials: 'same-origin' });
    const kept = response
      .then((r) => (r.status === 200 ? cache.put(url, r.clone()) : undefined))
      .catch(() => {})  // not kept: the next fetch tries again
      .finally(() => fetching.delete(url));
    fetched = { response, kept };
    fetching.set(url, fetched);
  }
  return { response: (await fetched.response).clone(), kept: fetched.kept };
}

async function engineFile(url) {
  return (await engineFetch(url)).response;
}

// Every file of the simulator, kept.
async function keepEngine() {
  await Promise.all([...ENGINE].map(async (url) => {
    const { response, kept } = await engineFetch(url);
    // Its own copy is not read: the cache reads its own.
    response.body?.cancel();
    await kept;
  }));
}

// The hand-off module, kept in the build's cache (checked with the server, as the install does).
async function keepHandOff() {
  const cache = await caches.open(CACHE);
  await Promise.all(HANDOFF_FILES.map(async (file) => {
    if (await cache.match(address(file))) return;
    const response = await fetch(new Request(file, { cache: 'no-cache' }));
    if (response.status === 200) await cache.put(address(file), response);
  }));
}
