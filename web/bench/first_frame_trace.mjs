// Where a first visit's main thread spends its time before the title's first frame: Chromium's
// trace (devtools.timeline, loading, blink) of the page and of the browser's floor (a page holding
// nothing but the same picture, as page_bench.mjs makes it), each visit in a fresh context at a
// CPU slowdown, the pages taken in turn. For each page: the frame's time, the main thread's busy
// time before it, and the self time of each kind of work before it, medians over the visits.
//
//   node web/bench/first_frame_trace.mjs SITE_DIR [OTHER_SITE_DIR] [--runs N] [--slowdown N]
//                                        [--top N] [--timeline] [--save DIR]
//
// With OTHER_SITE_DIR, that site's page is traced in turn with the others (a build to compare).
// --timeline lists the first visit's tasks before the frame, each with what it holds; --save
// writes each visit's trace into DIR (trace-N.json, to open in the browser's performance panel).
import { rmSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { launchChromium, serve } from '../tests/browser.mjs';
import { floorSite, slowedPage } from './first_visit.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args[at + 1]) : fallback;
};
const valued = ['--runs', '--slowdown', '--top', '--save'];
const sites = args.filter((a, i) => !a.startsWith('--') && !valued.includes(args[i - 1]))
  .map((dir) => resolve(dir));
const runs = option('--runs', 5);
const slowdown = option('--slowdown', 4);
const top = option('--top', 25);
if (sites.length < 1 || sites.length > 2 || !(runs >= 1) || !(slowdown >= 1)) {
  console.error('usage: node web/bench/first_frame_trace.mjs SITE_DIR [OTHER_SITE_DIR] ' +
                '[--runs N] [--slowdown N] [--top N] [--timeline] [--save DIR]');
  process.exit(2);
}

// Runs in the page before its own scripts: the picture's frame time, by Element Timing.
function observe() {
  window.timer555Frame = null;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (entry.identifier === 'title' && entry.renderTime > 0) {
        window.timer555Frame ??= entry.renderTime;
      }
    }
  }).observe({ type: 'element', buffered: true });
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

const categories = ['devtools.timeline', 'loading', 'blink', 'blink.user_timing', 'v8.execute',
                    'disabled-by-default-devtools.timeline'];

// The main thread's work before the frame in `events` (the trace of one visit to `address`):
// the self time of each kind, the busy time and the frame's time, in ms after navigation start.
function beforeFrame(events, address, frameAt) {
  const start = events.find((e) => e.name === 'navigationStart' &&
                            e.args?.data?.documentLoaderURL?.startsWith(address) &&
                            e.args.data.isLoadingMainFrame);
  if (!start) throw new Error(`the trace holds no navigation to ${address}`);
  const main = events.find((e) => e.ph === 'M' && e.name === 'thread_name' && e.pid === start.pid &&
                           e.args?.name === 'CrRendererMain');
  const tid = main?.tid ?? start.tid;
  const end = start.ts + frameAt * 1000;
  const work = events.filter((e) => e.ph === 'X' && e.pid === start.pid && e.tid === tid &&
                             e.ts >= start.ts && e.ts < end && e.dur > 0)
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const self = new Map();
  const stack = [];
  const timeline = [];
  let busy = 0;
  for (const e of work) {
    while (stack.length && stack.at(-1).ts + stack.at(-1).dur <= e.ts) stack.pop();
    const inside = Math.min(e.dur, end - e.ts);
    if (stack.length) {
      const parent = stack.at(-1);
      self.set(parent.name, self.get(parent.name) - inside);
      if (stack.length === 1 && inside >= 300) {
        timeline.at(-1).inner.push(`${e.name} ${(inside / 1000).toFixed(1)}`);
      }
    } else {
      busy += inside;
      timeline.push({ at: (e.ts - start.ts) / 1000, dur: inside / 1000, inner: [] });
    }
    const name = e.name === 'EvaluateScript' || e.name === 'v8.compile'
      ? `${e.name} ${(e.args?.data?.url ?? '').split('/').pop()}:${e.args?.data?.lineNumber ?? ''}`
      : e.name;
    e.name = name;
    self.set(name, (self.get(name) ?? 0) + inside);
    stack.push(e);
  }
  // The picture's request: when it was sent and when its data was in, from the network events.
  const requests = events.filter((e) => e.pid === start.pid && e.ts >= start.ts && e.ts < end);
  const picture = requests.find((e) => e.name === 'ResourceSendRequest' &&
                                /title(@2x)?\.webp/.test(e.args?.data?.url ?? ''));
  const id = picture?.args.data.requestId;
  const finished = requests.find((e) => e.name === 'ResourceFinish' && id &&
                                 e.args?.data?.requestId === id);
  const ms = (ts) => (ts === undefined ? NaN : (ts - start.ts) / 1000);
  return { timeline, frameAt, busy: busy / 1000,
           self: new Map([...self].map(([k, v]) => [k, v / 1000])),
           pictureSent: ms(picture?.ts), pictureIn: ms(finished?.ts) };
}

const browser = await launchChromium();

const saveAt = args.indexOf('--save');
let saved = 0;
async function traceVisit(address) {
  const page = await slowedPage(browser, observe, slowdown);
  await browser.startTracing(page, { categories });
  await page.goto(address);
  await page.waitForFunction(() => window.timer555Frame !== null);
  const frameAt = await page.evaluate(() => window.timer555Frame);
  const text = (await browser.stopTracing()).toString();
  if (saveAt >= 0) writeFileSync(join(args[saveAt + 1], `trace-${saved++}.json`), text);
  const trace = JSON.parse(text);
  await page.context().close();
  return beforeFrame(trace.traceEvents, address, frameAt);
}

const floorDir = floorSite(sites[0]);
const servers = await Promise.all([...sites, floorDir].map((dir) => serve(dir, () => {})));
const names = [...sites.map((dir, i) => (i === 0 ? `page ${dir}` : `other ${dir}`)), 'floor'];
const results = names.map(() => []);
for (let i = 0; i < runs; ++i) {
  for (let s = 0; s < servers.length; ++s) results[s].push(await traceVisit(`${servers[s].url}/`));
}
await browser.close();
for (const { server } of servers) server.kill();
rmSync(floorDir, { recursive: true, force: true });

const fixed = (v) => v.toFixed(1);
console.log(`${runs} visits of each page at a ${slowdown}x slowdown, medians (ms after ` +
            'navigation start)');
for (let s = 0; s < names.length; ++s) {
  const all = results[s];
  console.log(`\n== ${names[s]}`);
  console.log(`frame ${fixed(median(all.map((r) => r.frameAt)))}, main thread busy before it ` +
              `${fixed(median(all.map((r) => r.busy)))}, picture sent ` +
              `${fixed(median(all.map((r) => r.pictureSent)))} and in ` +
              `${fixed(median(all.map((r) => r.pictureIn)))}`);
  const kinds = new Set(all.flatMap((r) => [...r.self.keys()]));
  const rows = [...kinds].map((k) => [k, median(all.map((r) => r.self.get(k) ?? 0))])
    .filter(([, v]) => v >= 0.05).sort((a, b) => b[1] - a[1]).slice(0, top);
  for (const [kind, v] of rows) console.log(`  ${fixed(v).padStart(7)}  ${kind}`);
  if (args.includes('--timeline')) {
    console.log('  the first visit\'s tasks of 0.3 ms or more (start, length, what they hold):');
    for (const t of all[0].timeline.filter((t) => t.dur >= 0.3)) {
      const at = `${fixed(t.at).padStart(6)} ${fixed(t.dur).padStart(5)}`;
      console.log(`    ${at}  ${t.inner.join(', ')}`);
    }
  }
}
