// The served site in Debian's Chromium: it loads from its own origin only, its fonts load (each
// once), its manifest makes it installable, and once loaded it works with the network gone, its
// own files each kept once; the simulator and the hand-off module are kept in the background once
// the window is up, so a first visit offline simulates and saves a schematic, and where it cannot be had the view says why; an open page
// keeps its build while a new build waits for the reload the page offers, after which the new
// build's worker replaces the old cache and keeps the simulator's; a page whose scripts or
// WebAssembly cannot be loaded says so in place of the window.
//
//   node site_offline.mjs SITE_DIR PYTHON SITE_ASSETS_PY WORKER_TEMPLATE
//
// The site is copied to a folder of its own, so that the test can make a new build of it there.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, afterEach, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import { allowConsole, checkConsole, chromiumOptions, serve, watchConsole } from './chromium.mjs';
import { openDesign, repaintAfter, whenReady } from './browser.mjs';

const [siteDir, python, makeWorker, workerTemplate] = process.argv.slice(2).map((a) => resolve(a));
const dir = mkdtempSync(join(tmpdir(), 'timer555-site-'));
cpSync(siteDir, dir, { recursive: true });

// The simulator, as the page's worker imports it.
const ENGINE = 'engine/eecircuit-engine.mjs';
assert.ok(existsSync(join(dir, ENGINE)), `the site has no ${ENGINE}: run \`npm ci\` in web/`);
const engineDigest = createHash('sha256').update(readFileSync(join(dir, ENGINE))).digest('hex');

// The SHA-256 of a file of the site as the page fetches it.
const fetchedDigest = (page, file) => page.evaluate(async (file) => {
  const response = await fetch(file);
  if (!response.ok) return `${file}: ${response.status}`;
  const digest = await crypto.subtle.digest('SHA-256', await response.arrayBuffer());
  return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
}, file);

// Rewrites the copy's service worker, as the build does after any change to the site.
const rebuildWorker = () => execFileSync(python, [makeWorker, dir, workerTemplate]);

// The page is up when it says so, and the core, in WebAssembly, has painted its canvases.
async function pageWorks(page) {
  await page.waitForFunction(() => document.documentElement.dataset.ready);
  assert.equal(await page.evaluate(() => document.documentElement.dataset.ready), '1');
  assert.ok(await page.evaluate(() => Number(document.documentElement.dataset.paints) > 0));
}

let server;
let url;
const profiles = [];
// The paths the server has answered GET requests for, from the page and its worker alike, and
// a way to wait until its log has shown one.
const served = [];
// The same with the server's status, as "STATUS PATH".
const answered = [];
const onServed = [];
const servedSoon = (check) => new Promise((done) => {
  const waiter = () => check() && done();
  onServed.push(waiter);
  waiter();
});

before(async () => {
  ({ server, url } = await serve(dir, (method, path, status) => {
    if (method === 'GET') served.push(path);
    if (method === 'GET') answered.push(`${status} ${path}`);
    for (const waiter of onServed) waiter();
  }));
  url += '/';
});

afterEach(checkConsole);

after(() => {
  server?.kill();
  for (const d of [dir, ...profiles]) rmSync(d, { recursive: true, force: true, maxRetries: 5 });
});

// The page loaded and its service worker in control, in a browser of its own whose profile is on
// disk (a page in a private profile is never installable); context.close() ends it.
async function loadedPage() {
  const profile = mkdtempSync(join(tmpdir(), 'timer555-profile-'));
  const context = watchConsole(await chromium.launchPersistentContext(profile, chromiumOptions));
  profiles.push(profile);
  const page = context.pages()[0] ?? await context.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(url);
  await pageWorks(page);
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done));
    }
  });
  return { context, page, requests };
}

// The loaded faces of a family, by weight.
const loadedFaces = (page, family) => page.evaluate(async (family) => {
  await document.fonts.ready;
  return [...document.fonts].filter((f) => f.family.replace(/"/g, '') === family)
    .map((f) => `${f.weight} ${f.status}`).sort();
}, family);

test('the page loads nothing from another origin, and its fonts load, each once', async () => {
  const from = answered.length;
  const { context, page, requests } = await loadedPage();
  // Each face asked for once by the page, and sent once by the server (the worker's install
  // checks it with the server, which answers that it has not changed).
  await page.evaluate(() => document.fonts.ready);
  for (const face of ['ComicNeue-Regular', 'ComicNeue-Bold', 'osifont']) {
    const file = `/fonts/${face}.woff2`;
    assert.equal(requests.filter((r) => new URL(r).pathname === file).length, 1, file);
    assert.deepEqual(answered.slice(from).filter((a) => a === `200 ${file}`), [`200 ${file}`]);
  }
  const origin = new URL(url).origin;
  assert.ok(requests.length > 3, `requests: ${requests}`);
  assert.deepEqual(requests.filter((r) => new URL(r).origin !== origin), []);
  await page.evaluate(() => Promise.all(['13px "Comic Neue"', 'bold 13px "Comic Neue"',
                                         '13px osifont'].map((f) => document.fonts.load(f))));
  assert.deepEqual(await loadedFaces(page, 'Comic Neue'), ['400 loaded', '700 loaded']);
  assert.deepEqual(await loadedFaces(page, 'osifont'), ['400 loaded']);
  assert.ok(await page.evaluate(() => document.fonts.check('13px "Comic Neue"') &&
                                      document.fonts.check('13px osifont')));
  await context.close();
});

test('the manifest parses, its icons have their sizes, and the page is installable', async () => {
  const { context, page } = await loadedPage();
  const cdp = await context.newCDPSession(page);
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, []);
  const parsed = JSON.parse(manifest.data);
  assert.equal(parsed.name, 'Timer555');
  assert.equal(parsed.start_url, '.');
  assert.equal(parsed.display, 'standalone');
  const icons = await page.evaluate((icons) => Promise.all(icons.map((icon) => new Promise(
    (done) => {
      const img = new Image();
      img.onload = () => done(`${img.naturalWidth}x${img.naturalHeight}`);
      img.onerror = () => done(`${icon.src} did not load`);
      img.src = new URL(icon.src, new URL('manifest.webmanifest', location.href)).href;
    }))), parsed.icons);
  assert.deepEqual(icons, parsed.icons.map((icon) => icon.sizes));
  assert.ok(parsed.icons.some((icon) => icon.sizes === '192x192'));
  assert.ok(parsed.icons.some((icon) => icon.sizes === '512x512'));
  assert.ok(parsed.icons.some((icon) => icon.purpose === 'maskable'));
  assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
  await context.close();
});

test('once loaded, the page works offline', async () => {
  const { context, page } = await loadedPage();
  // The first frame's picture the page showed is kept, the other is not fetched for it; the page
  // by its name is the page.
  const cached = (file) => page.evaluate((file) => caches.match(file).then((r) => r?.status), file);
  assert.equal(await cached('title.webp'), 200);
  assert.equal(await cached('title@2x.webp'), undefined);
  assert.ok(!served.includes('/title@2x.webp'));
  await context.setOffline(true);
  assert.match(await page.evaluate(() => fetch('index.html').then((r) => r.text())),
               /id="first-frame"/);
  await page.reload();
  await pageWorks(page);
  assert.deepEqual(await loadedFaces(page, 'osifont'), ['400 loaded']);
  // A file the worker does not know is not there offline: the network is really gone.
  allowConsole(/\/no-such-file/);
  assert.equal(await page.evaluate(() => fetch('no-such-file').then(() => 'fetched', () => 'failed')),
               'failed');
  // A file asked for with a query is the file, kept once; a file not the site's is not kept.
  await context.setOffline(false);
  await page.evaluate(() => Promise.all(['NOTICES.txt?a', 'NOTICES.txt?b', 'no-such-file?c']
    .map((file) => fetch(file))));
  await context.setOffline(true);
  assert.match(await page.evaluate(() => fetch('NOTICES.txt?x=1').then((r) => r.text())),
               /Comic Neue/, 'the notices offline');
  const kept = await page.evaluate(async () => {
    const names = (await caches.keys()).filter((name) => !name.startsWith('timer555-engine-'));
    const cache = await caches.open(names[0]);
    return { caches: names.length, urls: (await cache.keys()).map((r) => r.url) };
  });
  assert.equal(kept.caches, 1);
  const paths = kept.urls.map((u) => new URL(u).pathname + new URL(u).search);
  assert.deepEqual(paths.filter((p) => p.includes('?') || p.includes('no-such')), []);
  assert.deepEqual(paths.filter((p) => p === '/NOTICES.txt'), ['/NOTICES.txt']);
  assert.equal(new Set(paths).size, paths.length, `kept twice: ${paths}`);
  await context.close();
});

// The Simulation view opened on design 1 at 1000 Hz and 75 %; resolves to the view once its
// simulation has ended.
async function simulated(page) {
  await whenReady(page);
  await openDesign(page, 1);
  await page.waitForSelector('#gb1', { state: 'visible' });
  await page.fill('#field1', '1000');
  await page.fill('#field2', '75');
  await repaintAfter(page, () => page.click('#calculate'));
  await page.click('#vout');
  await page.waitForFunction(() => {
    const v = window.timer555Page.simulation();
    return v.task === '' && v.status !== '';
  }, null, { timeout: 60000 });
  return page.evaluate(() => window.timer555Page.simulation());
}

const kEngineFiles = [ENGINE, 'engine/spice.wasm'];
const kHandOffFiles = ['handoff/handoff.mjs', 'handoff/handoff.wasm'];
const filesKept = (page, files) => page.waitForFunction((files) => Promise.all(
  files.map((file) => caches.match(file))).then((kept) => kept.every((r) => r)), files);
const engineKept = (page) => filesKept(page, kEngineFiles);

test('the simulator and the hand-off module are kept in the background once the window is up: '
     + 'offline, it simulates and saves the KiCad schematic', async () => {
  const from = served.length;
  const { context, page, requests } = await loadedPage();
  // Not with the page's start: the worker fetches it once the window is up, each file once.
  assert.deepEqual(requests.filter((r) => r.includes('/engine/')), []);
  await engineKept(page);
  const engineServed = () => served.slice(from).filter((path) => path.startsWith('/engine/'));
  await servedSoon(() => engineServed().length >= kEngineFiles.length);
  assert.deepEqual(engineServed().sort(), kEngineFiles.map((f) => `/${f}`).sort());
  assert.equal(await fetchedDigest(page, ENGINE), engineDigest);
  // The hand-off module, which the page fetched once its window was up, is kept too.
  await filesKept(page, kHandOffFiles);
  // A first visit to the Simulation view, with the network gone.
  await context.setOffline(true);
  await page.reload();
  const shown = await simulated(page);
  assert.equal(shown.figures?.ok, true, shown.status);
  assert.match(shown.status, /^Simulated with the bipolar timer model/);
  assert.deepEqual(engineServed().sort(), kEngineFiles.map((f) => `/${f}`).sort());
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#sim-kicad')]);
  assert.equal(download.suggestedFilename(), 'timer555-mode1.kicad_sch');
  assert.match(Buffer.concat(await (await download.createReadStream()).toArray()).toString(),
               /^\(kicad_sch /);
  await context.close();
});

describe('a simulator not to be had: the view says why', () => {
  // The requests held unanswered.
  const held = [];
  // [case, what the page's context does to the simulator's file, the status line]
  const cases = [
    ['not kept yet, offline', (context) => context.setOffline(true),
     /^The simulator could not be loaded: the network cannot be reached and the simulator has not been kept for use offline yet\.$/],
    ['a file that does not arrive', (context) => context.route('**/engine/spice.wasm',
      (route) => held.push(route)),
     /^The simulator could not be loaded: engine\/spice\.wasm did not arrive within 5 s\.$/],
    ['a file the server refuses', (context) => context.route('**/engine/spice.wasm',
      (route) => route.fulfill({ status: 503, body: 'busy' })),
     /^The simulator could not be loaded: engine\/spice\.wasm: 503 Service Unavailable\.$/],
  ];
  for (const [name, spoil, status] of cases) {
    test(name, async () => {
      // Without the site's worker, which would keep the simulator: the browser's requests as
      // the page makes them (a failed request is the browser's own console error: not watched).
      const browser = await chromium.launch(chromiumOptions);
      const context = await browser.newContext({ serviceWorkers: 'block' });
      const page = await context.newPage();
      await page.goto(url);
      await whenReady(page);
      await spoil(context);
      const started = Date.now();
      const shown = await simulated(page);
      assert.match(shown.status, status);
      assert.ok(Date.now() - started < 30000, 'the view waited for the simulator');
      await browser.close();
    });
  }
});

test('an open page keeps its build; the next takes over at the reload the page offers', async () => {
  const { context, page } = await loadedPage();
  const cacheNames = () => page.evaluate(() => caches.keys());
  const isEngine = (name) => name.startsWith('timer555-engine-');
  await engineKept(page);
  const before = await cacheNames();
  assert.equal(before.length, 2);
  const engineCache = before.find(isEngine);
  const first = before.find((name) => !isEngine(name));
  assert.ok(engineCache && first, `caches: ${before}`);
  // The next build: a new file, and a changed page script and simulator worker, which says so.
  const changed = ['glyphs.mjs', 'sim-worker.mjs'].map((file) => join(dir, file));
  const oldTexts = changed.map((file) => readFileSync(file, 'utf8'));
  writeFileSync(join(dir, 'icons', 'new-build.txt'), 'a file of the next build\n');
  writeFileSync(changed[0], `${oldTexts[0]}/* the next build */\n`);
  writeFileSync(changed[1], `${oldTexts[1]}self.timer555NextBuild = true;\n`);
  rebuildWorker();
  try {
    const oldWorker = await page.evaluate(() => navigator.serviceWorker.controller.scriptURL);
    await page.evaluate(async () => (await navigator.serviceWorker.ready).update());
    // The new build waits, and the page offers the reload.
    await page.waitForSelector('#new-build', { state: 'visible' });
    assert.match(await page.textContent('#new-build'), /A new version of Timer555 is ready/);
    assert.ok(await page.evaluate(async () => !!(await navigator.serviceWorker.ready).waiting));
    // The open page's simulator is still its own build's.
    const shown = await simulated(page);
    assert.equal(shown.figures?.ok, true, shown.status);
    const simWorker = () => page.workers().find((w) => w.url().endsWith('/sim-worker.mjs'));
    assert.equal(await simWorker().evaluate(() => self.timer555NextBuild ?? false), false);
    assert.equal(await page.evaluate(() => fetch('glyphs.mjs').then((r) => r.text())),
                 oldTexts[0]);
    // The new build's cache filled beside the old one's, which is still there.
    const waiting = await cacheNames();
    assert.equal(waiting.length, 3, `caches: ${waiting}`);
    assert.ok(before.every((name) => waiting.includes(name)), `caches: ${waiting}`);
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller.scriptURL),
                 oldWorker);
    // The reload it offers: the new build in control, its cache in place of the old one's, the
    // simulator's kept.
    await Promise.all([page.waitForEvent('load'), page.click('#new-build-reload')]);
    // The new worker drops the old cache while it activates.
    await page.waitForFunction(() => navigator.serviceWorker.controller?.state === 'activated');
    const names = await cacheNames();
    assert.equal(names.length, 2, `caches: ${names}`);
    assert.equal(names.find(isEngine), engineCache);
    assert.notEqual(names.find((name) => !isEngine(name)), first);
    assert.equal(await page.$('#new-build'), null);
    await context.setOffline(true);
    const offline = (file) => page.evaluate((file) => fetch(file).then((r) => r.text()), file);
    assert.equal(await offline('icons/new-build.txt'), 'a file of the next build\n');
    assert.equal(await offline('glyphs.mjs'), `${oldTexts[0]}/* the next build */\n`);
    assert.equal(await fetchedDigest(page, ENGINE), engineDigest);
    const again = await simulated(page);
    assert.equal(again.figures?.ok, true, again.status);
    assert.equal(await simWorker().evaluate(() => self.timer555NextBuild ?? false), true);
  } finally {
    await context.close();
    rmSync(join(dir, 'icons', 'new-build.txt'));
    changed.forEach((file, i) => writeFileSync(file, oldTexts[i]));
    rebuildWorker();
  }
});

describe('a page that cannot start says so in place of the window', () => {
  // A copy of the site with one file spoiled at a time, served on its own.
  const broken = mkdtempSync(join(tmpdir(), 'timer555-broken-'));
  cpSync(dir, broken, { recursive: true });
  let brokenServer;
  let brokenUrl;
  before(async () => {
    ({ server: brokenServer, url: brokenUrl } = await serve(broken, () => {}));
  });
  after(() => {
    brokenServer?.kill();
    rmSync(broken, { recursive: true, force: true });
  });
  // [file, its spoiled content (null: absent), what the message says failed]
  const cases = [
    ['page.mjs', null, 'its scripts could not be loaded'],
    ['timer555.mjs', 'export default ;\n', 'its scripts could not be loaded'],
    ['timer555.wasm', 'not WebAssembly', 'its WebAssembly module could not be loaded'],
    ['timer555.wasm', null, 'its WebAssembly module could not be loaded'],
  ];
  for (const [file, content, what] of cases) {
    test(`${file} ${content === null ? 'missing' : 'spoiled'}`, async () => {
      const path = join(broken, file);
      const good = readFileSync(path);
      if (content === null) rmSync(path);
      else writeFileSync(path, content);
      // The failure is the console's error too: this page's console is not watched.
      const browser = await chromium.launch(chromiumOptions);
      try {
        const page = await (await browser.newContext({ serviceWorkers: 'block' })).newPage();
        await page.goto(`${brokenUrl}/`);
        await page.waitForFunction(() => document.documentElement.dataset.ready);
        assert.equal(await page.evaluate(() => document.documentElement.dataset.ready), 'failed');
        const message = page.locator('#timer555 #start-failed');
        await message.waitFor({ state: 'visible' });
        const text = await message.textContent();
        assert.ok(text.startsWith(`Timer555 could not start: ${what} (`), text);
        assert.ok(text.endsWith('). Reload the page to try again.'), text);
        // In place of the window: the first frame's picture and the canvases are gone.
        assert.equal(await page.locator('#first-frame, #bar, #content').count(), 0);
        const box = await message.boundingBox();
        assert.ok(box.width >= 600 && box.height >= 300, JSON.stringify(box));
      } finally {
        await browser.close();
        writeFileSync(path, good);
      }
    });
  }
});
