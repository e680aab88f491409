// How long a design link takes to open in Debian's headless Chromium, once the window is up: a new
// page on the link's address (the terms agreed to before, in the same profile), from the window up
// (the page sets data-ready) to the frame after the link's design is set up and painted (the page
// sets data-link once it is; the frame is the next animation frame after that). Beside it, the
// page's own measure "timer555-link": from reading the address to the design painted on the
// canvases. At full speed and at a 4x CPU slowdown (Chromium's throttling); medians and the
// largest of several runs.
//
//   node web/bench/link_bench.mjs build/web/site [--runs N]
import { resolve } from 'node:path';
import { launchChromium, serve, whenReady } from '../tests/browser.mjs';

const args = process.argv.slice(2);
const siteDir = args[0] && resolve(args[0]);
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Number(args[runsAt + 1]) : 9;
if (!siteDir || !(runs >= 1)) {
  console.error('usage: node web/bench/link_bench.mjs SITE_DIR [--runs N]');
  process.exit(2);
}

// [name, fragment]: a design calculated, its C1 stepped and two values typed; and the same with
// the Simulation view open (its first simulation starts, and is not waited for).
const kLinks = [
  ['design with values', '#v=1&mode=3&f1=1000&f2=25&step=1,9&timer=556a&c1=1.2e-07&r1=2700&' +
                         'r2=9016.844005556022'],
  ['with the Simulation view', '#v=1&mode=1&f1=1000&f2=75&step=0,9&timer=555&model=cmos&vcc=5'],
];

// Runs in the page before its own scripts: the times the window is up and the link's frame.
function observe() {
  const bench = { readyAt: null, shownAt: null };
  window.timer555LinkBench = bench;
  new MutationObserver(() => {
    const root = document.documentElement;
    if (bench.readyAt === null && root.dataset.ready === '1') bench.readyAt = performance.now();
    if (bench.shownAt === null && root.dataset.link !== undefined) {
      bench.shownAt = 0;
      requestAnimationFrame(() => {
        bench.shownAt = performance.now();
      });
    }
  }).observe(document, { attributes: true, subtree: true,
                        attributeFilter: ['data-ready', 'data-link'] });
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

async function visit(context, url, slowdown) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  await page.goto(url);
  await whenReady(page);
  await page.waitForFunction(() => window.timer555LinkBench.shownAt > 0);
  const times = await page.evaluate(() => {
    const bench = window.timer555LinkBench;
    const measure = performance.getEntriesByName('timer555-link', 'measure')[0];
    return { shown: bench.shownAt - bench.readyAt, measure: measure.duration,
             link: document.documentElement.dataset.link };
  });
  await page.close();
  if (!url.endsWith(`#${times.link}`)) throw new Error(`the link was not set up: ${times.link}`);
  return times;
}

const { server, url } = await serve(siteDir);
const browser = await launchChromium();
try {
  const context = await browser.newContext();
  await context.addInitScript(observe);
  // The terms, once for the profile.
  const first = await context.newPage();
  await first.goto(`${url}/index.html`);
  await whenReady(first);
  await first.close();
  console.log('link                       slowdown   ready -> frame (ms)     page\'s measure (ms)');
  for (const slowdown of [1, 4]) {
    for (const [name, fragment] of kLinks) {
      const shown = [];
      const measured = [];
      for (let run = 0; run < runs; ++run) {
        const times = await visit(context, `${url}/index.html${fragment}`, slowdown);
        shown.push(times.shown);
        measured.push(times.measure);
      }
      const figure = (values) => `${median(values).toFixed(1)} (max ${Math.max(...values).toFixed(1)})`;
      console.log(`${name.padEnd(27)}${`${slowdown}x`.padEnd(11)}${figure(shown).padEnd(24)}` +
                  `${figure(measured)}`);
    }
  }
} finally {
  await browser.close();
  server.kill();
}
