// What the page costs in Debian's headless Chromium, served by Python's plain static server:
//   - the title page painted, in ms after navigation starts, on a first visit (empty cache): the
//     first frame that shows it (the browser's own time of the frame that showed the page's
//     picture of the title page, by Element Timing), and the window up (the page's module has
//     painted the window, and a press is acted on at once); beside them, the first frame of a
//     page that holds nothing but the same picture, and of one that holds one line of text, on
//     the same server: the browser's floor;
//   - the bytes the server sent for the page before the first Calculate, each file counted at its
//     gzip size (the simulator and the hand-off module, which the page and its service worker
//     fetch in the background once the window is up, beside them)
//     (Python's server does not compress, so each body sent is compressed here, gzip level 6,
//     and the sizes summed), with the plain size beside;
//   - a Calculate with its repaint, and a page paint (the applications menu to an application
//     page), in ms from the input event the page acts on to the page's repaint;
// each at full speed and at a 4x CPU slowdown (Chromium's throttling), medians of several runs.
//
//   node web/bench/page_bench.mjs build/web/site [--runs N] [--files]
//
// --files lists the files of the first visit with their sizes.
//
// The page sets data-ready on its root once it is painted and bumps data-paints after each
// repaint; an observer installed before the page's own scripts notes the time of each change and
// of every input event, so the times are the page's own clock (performance.now(), which starts
// with the navigation). The picture's frame time is the browser's own (renderTime), noted the same
// way.
import { readFileSync, rmSync, statSync } from 'node:fs';
import { execSync } from 'node:child_process';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { clickApplication, launchChromium, openDesign, openMenu, serve, typeDesign,
         whenReady } from '../tests/browser.mjs';
import { floorSite, slowedPage } from './first_visit.mjs';

const args = process.argv.slice(2);
const siteDir = args[0] && resolve(args[0]);
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Number(args[runsAt + 1]) : 9;
if (!siteDir || !(runs >= 1)) {
  console.error('usage: node web/bench/page_bench.mjs SITE_DIR [--runs N]');
  process.exit(2);
}

// Runs in the page before its own scripts.
function observe() {
  // One log in the order things happened: the clock is coarse (a tenth of a millisecond or
  // more), so an input and the repaint it causes may carry the same time.
  const bench = { readyAt: null, pictureAt: null, paints: [], log: [] };
  window.timer555Bench = bench;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (entry.identifier === 'title' && entry.renderTime > 0) bench.pictureAt ??= entry.renderTime;
    }
  }).observe({ type: 'element', buffered: true });
  for (const type of ['pointerdown', 'mousedown', 'pointerup', 'mouseup', 'click']) {
    addEventListener(type, () => bench.log.push({ input: true, t: performance.now() }), true);
  }
  new MutationObserver(() => {
    const root = document.documentElement;
    if (bench.readyAt === null && root.dataset.ready === '1') bench.readyAt = performance.now();
    if (root.dataset.paints !== undefined) {
      const t = performance.now();
      bench.paints.push(t);
      bench.log.push({ paint: bench.paints.length - 1, t });
    }
  }).observe(document, { attributes: true, subtree: true,
                         attributeFilter: ['data-ready', 'data-paints'] });
}

// The time from the last input event to the end of the repaint that followed it (the last image
// the event repainted), for `action`.
async function repaintTime(page, action) {
  const before = await page.evaluate(() => timer555Bench.paints.length);
  await action();
  await page.waitForFunction((n) => timer555Bench.paints.length > n, before);
  // The images one event repaints are shown in one task: a frame later they all are.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  return page.evaluate((n) => {
    const log = timer555Bench.log;
    const first = log.findIndex((e) => e.paint === n);
    const input = log.slice(0, first).findLast((e) => e.input);
    return timer555Bench.paints.at(-1) - input.t;
  }, before);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

const sent = [];  // the files the server sent, in order
const { server, url } = await serve(siteDir, (method, path, status) => {
  if (method === 'GET' && status === 200) sent.push(path);
});
const browser = await launchChromium();

// The browser's state after the first-run terms were agreed to, so that the timed visits are
// first visits in all but the terms.
async function agreedState() {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(`${url}/`);
  await whenReady(page);
  const state = await context.storageState();
  await context.close();
  return state;
}

// The sizes of the files sent, plain and gzip; with `once`, each file counted once however often
// it was sent.
function fileSizes(paths, once = false) {
  let plain = 0;
  let gzip = 0;
  const each = [];
  const seen = new Set();
  for (const path of paths) {
    const file = join(siteDir, decodeURIComponent(path.split('?')[0]).replace(/\/$/, '/index.html'));
    if (!statSync(file, { throwIfNoEntry: false })?.isFile()) continue;
    if (once && seen.has(file)) continue;
    seen.add(file);
    const body = readFileSync(file);
    const packed = gzipSync(body, { level: 6 }).length;
    plain += body.length;
    gzip += packed;
    each.push(`${path} ${body.length} ${packed}`);
  }
  return { plain, gzip, each };
}

// One first visit: the title, the bytes before Calculate, and the Calculate and page paints
// that follow on the same page.
async function visit(state, slowdown) {
  const page = await slowedPage(browser, observe, slowdown, { storageState: state });
  sent.length = 0;
  await page.goto(`${url}/`);
  await whenReady(page);
  // The picture's entry comes with the frame after the one that showed it.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done))));
  const up = await page.evaluate(() => timer555Bench.readyAt);
  const title = Math.min(up, await page.evaluate(() => timer555Bench.pictureAt ?? Infinity));
  const marks = await page.evaluate(() => performance.getEntriesByType('mark')
    .map(({ name, startTime }) => ({ name, startTime })));
  await openDesign(page, 1);
  await typeDesign(page, '1000', '75');
  // The simulator and the hand-off module the service worker keeps for offline use once the
  // window is up are fetched beside the page, not for it: they are counted on their own.
  const background = (path) => path.startsWith('/engine/') || path.startsWith('/handoff/');
  const pageSent = sent.filter((path) => !background(path));
  const bytes = fileSizes(pageSent);
  const bytesOnce = fileSizes(pageSent, true);
  const kept = fileSizes(sent.filter(background), true);
  const files = pageSent.length;
  const calculate = [];
  for (let i = 0; i < 5; ++i) calculate.push(await repaintTime(page, () => page.click('#calculate')));
  // The first showing of a page draws its glyphs, which later showings reuse: it is reported on
  // its own, and the page paint is the median of seven showings, the first among them.
  const pagePaint = [];
  for (let i = 0; i < 7; ++i) {
    await openMenu(page, 'Applications');
    pagePaint.push(await repaintTime(page, () => clickApplication(page, 7)));
  }
  await page.context().close();
  return { title, up, marks, bytes, bytesOnce, kept, files, calculate: median(calculate.slice(1)),
           pagePaint: median(pagePaint), firstPaint: pagePaint[0] };
}

// The browser's floor: a page with nothing but the first frame's picture, and one with nothing
// but a line of text, on a server of their own, their frames timed the same way.
const floorDir = floorSite(siteDir);
const floorServer = await serve(floorDir, () => {});

async function floorVisit(slowdown, file = '') {
  const page = await slowedPage(browser, observe, slowdown);
  await page.goto(`${floorServer.url}/${file}`);
  await page.waitForFunction(() => timer555Bench.pictureAt !== null);
  const at = await page.evaluate(() => timer555Bench.pictureAt);
  await page.context().close();
  return at;
}

const state = await agreedState();
const load = execSync('uptime').toString().trim();
const results = {};
for (const slowdown of [1, 4]) {
  const all = [];
  for (let i = 0; i < runs; ++i) {
    all.push({ ...(await visit(state, slowdown)), floor: await floorVisit(slowdown),
                textFloor: await floorVisit(slowdown, 'text.html') });
  }
  results[slowdown] = all;
}
floorServer.server.kill();
rmSync(floorDir, { recursive: true, force: true });
const loadAfter = execSync('uptime').toString().trim();
await browser.close();
server.kill();

const ms = (v) => v.toFixed(2);
console.log(`runs: ${runs} first visits per speed; load before: ${load}; after: ${loadAfter}`);
console.log(`page marks seen: ${JSON.stringify(results[1][0].marks.map((m) => m.name))}`);
if (args.includes('--files')) {
  console.log('files sent before the first Calculate (path, bytes, gzip bytes):');
  for (const line of results[1][0].bytes.each) console.log(`  ${line}`);
}
console.log('| figure | target | full speed | 4x CPU slowdown |');
console.log('|---|---|---|---|');
const row = (name, target, pick, format) =>
  console.log(`| ${name} | ${target} | ${format(median(results[1].map(pick)))} | ` +
              `${format(median(results[4].map(pick)))} |`);
row('title page painted after navigation start (ms)', '≤ 300', (r) => r.title, ms);
row('the window up: painted by the module, a press acted on at once (ms)', '', (r) => r.up, ms);
row('a page with the picture alone painted (the browser\'s floor, ms)', '', (r) => r.floor, ms);
row('a page with one line of text painted (ms)', '', (r) => r.textFloor, ms);
row('sent before the first Calculate, gzip (KB)', '≤ 300', (r) => r.bytes.gzip, (v) => (v / 1024).toFixed(1));
row('sent before the first Calculate, as sent (KB)', '', (r) => r.bytes.plain, (v) => (v / 1024).toFixed(1));
row('files sent before the first Calculate', '', (r) => r.files, String);
row('the same, each file counted once, gzip (KB)', '', (r) => r.bytesOnce.gzip,
    (v) => (v / 1024).toFixed(1));
row('the simulator and the hand-off module, kept for offline use in the background by then, gzip (KB)', '',
    (r) => r.kept.gzip, (v) => (v / 1024).toFixed(1));
row('Calculate with its repaint (ms)', '≤ 5', (r) => r.calculate, ms);
row('page paint: application 7 from its menu (ms)', '≤ 5', (r) => r.pagePaint, ms);
row('the first showing of application 7 (ms)', '', (r) => r.firstPaint, ms);
