// The served site in Debian's Chromium: it loads from its own origin only, its fonts load, its
// manifest makes it installable, and once loaded it works with the network gone; the simulator is
// not loaded with the page, but kept once fetched; a new build's worker replaces the old cache
// and keeps the simulator's.
//
//   node site_offline.mjs SITE_DIR PYTHON SITE_ASSETS_PY WORKER_TEMPLATE
//
// The site is copied to a folder of its own, so that the test can make a new build of it there.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import { chromiumOptions, serve } from './chromium.mjs';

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
const onServed = [];
const servedSoon = (check) => new Promise((done) => {
  const waiter = () => check() && done();
  onServed.push(waiter);
  waiter();
});

before(async () => {
  ({ server, url } = await serve(dir, (method, path) => {
    if (method === 'GET') served.push(path);
    for (const waiter of onServed) waiter();
  }));
  url += '/';
});

after(() => {
  server?.kill();
  for (const d of [dir, ...profiles]) rmSync(d, { recursive: true, force: true, maxRetries: 5 });
});

// The page loaded and its service worker in control, in a browser of its own whose profile is on
// disk (a page in a private profile is never installable); context.close() ends it.
async function loadedPage() {
  const profile = mkdtempSync(join(tmpdir(), 'timer555-profile-'));
  const context = await chromium.launchPersistentContext(profile, chromiumOptions);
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

test('the page loads nothing from another origin, and its fonts load', async () => {
  const { context, page, requests } = await loadedPage();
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
  assert.equal(await page.evaluate(() => fetch('no-such-file').then(() => 'fetched', () => 'failed')),
               'failed');
  await context.close();
});

test('the simulator is not loaded with the page, but once fetched it is offline too', async () => {
  const { context, page, requests } = await loadedPage();
  const servedEngine = () => served.filter((path) => path.startsWith('/engine/'));
  assert.deepEqual(requests.filter((r) => r.includes('/engine/')), []);
  assert.deepEqual(servedEngine(), [], 'the simulator was loaded with the page');
  const cachedEngine = () => page.evaluate((file) => caches.match(file).then((r) => !!r), ENGINE);
  assert.equal(await cachedEngine(), false, 'the worker cached the simulator at its install');
  assert.equal(await fetchedDigest(page, ENGINE), engineDigest);
  await servedSoon(() => servedEngine().length > 0);
  assert.deepEqual(servedEngine(), [`/${ENGINE}`]);
  assert.equal(await cachedEngine(), true);
  await context.setOffline(true);
  assert.equal(await fetchedDigest(page, ENGINE), engineDigest);
  await context.close();
});

test('a new build replaces the old cache', async () => {
  const { context, page } = await loadedPage();
  const cacheNames = () => page.evaluate(() => caches.keys());
  // The simulator fetched once, in a cache of its own.
  assert.equal(await fetchedDigest(page, ENGINE), engineDigest);
  const isEngine = (name) => name.startsWith('timer555-engine-');
  const before = await cacheNames();
  assert.equal(before.length, 2);
  const engineCache = before.find(isEngine);
  const first = before.find((name) => !isEngine(name));
  assert.ok(engineCache && first, `caches: ${before}`);
  const changed = join(dir, 'glyphs.mjs');
  const oldText = readFileSync(changed, 'utf8');
  writeFileSync(join(dir, 'icons', 'new-build.txt'), 'a file of the next build\n');
  writeFileSync(changed, `${oldText}/* the next build */\n`);
  rebuildWorker();
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    const changed = new Promise((done) =>
      navigator.serviceWorker.addEventListener('controllerchange', done));
    await registration.update();
    await changed;
    // The new worker drops the old cache while it activates.
    const worker = navigator.serviceWorker.controller;
    if (worker.state !== 'activated') {
      await new Promise((done) => worker.addEventListener('statechange',
        () => worker.state === 'activated' && done()));
    }
  });
  // The site's cache is new, the simulator's is kept.
  const names = await cacheNames();
  assert.equal(names.length, 2);
  assert.equal(names.find(isEngine), engineCache);
  assert.notEqual(names.find((name) => !isEngine(name)), first);
  await context.setOffline(true);
  const offline = (file) => page.evaluate((file) => fetch(file).then((r) => r.text()), file);
  assert.equal(await offline('icons/new-build.txt'), 'a file of the next build\n');
  assert.equal(await offline('glyphs.mjs'), `${oldText}/* the next build */\n`);
  assert.equal(await fetchedDigest(page, ENGINE), engineDigest);
  await context.close();
  rmSync(join(dir, 'icons', 'new-build.txt'));
  writeFileSync(changed, oldText);
  rebuildWorker();
});
