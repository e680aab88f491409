// What the page's simulations cost in Debian's headless Chromium, served by Python's plain static
// server, for the typical design (mode 1, 1000 Hz at 75 %, the bipolar model at 9 V):
//   - the first simulation: from the click on the Vout panel to the table shown, the simulator's
//     loading and start included (each run in a new browser profile, nothing cached);
//   - a later simulation: from the change of the supply to the table shown, the simulator up;
//   - a spread of 200 samples: from the click on Spread to the histogram, with the number of
//     progress steps the view showed on the way;
// medians of several runs.
//
//   node web/bench/sim_bench.mjs build/web/site [--runs N]
import { resolve } from 'node:path';
import { launchChromium, openDesign, repaintAfter, serve, whenReady } from '../tests/browser.mjs';

const args = process.argv.slice(2);
const siteDir = args[0] && resolve(args[0]);
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Number(args[runsAt + 1]) : 5;
if (!siteDir || !(runs >= 1)) {
  console.error('usage: node web/bench/sim_bench.mjs SITE_DIR [--runs N]');
  process.exit(2);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

// Resolves once the view has no task running, with the page's clock at that moment; the view is
// watched on every frame, so the time is within a frame of the table being shown.
function settledAt(page, timeout = 120000) {
  return page.evaluate((limit) => new Promise((resolve, reject) => {
    const start = performance.now();
    const look = () => {
      const v = window.timer555Page.simulation();
      if (v.task === '' && (v.figures !== null || v.hasSpread)) resolve(performance.now());
      else if (performance.now() - start > limit) reject(new Error('no result'));
      else requestAnimationFrame(look);
    };
    look();
  }), timeout);
}

// The page's clock at the next click of the element, and the click.
async function clickedAt(page, selector) {
  const at = page.evaluate((s) => new Promise((resolve) => {
    document.querySelector(s).addEventListener('click', () => resolve(performance.now()),
                                               { once: true, capture: true });
  }), selector);
  await page.click(selector);
  return at;
}

const { server, url } = await serve(siteDir);
const browser = await launchChromium();
const first = [];
const later = [];
const spread = [];
const steps = [];
try {
  for (let run = 0; run < runs; ++run) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(`${url}/index.html`);
    await whenReady(page);
    await openDesign(page, 1);
    await page.fill('#field1', '1000');
    await page.fill('#field2', '75');
    await repaintAfter(page, () => page.click('#calculate'));

    const clicked = await clickedAt(page, '#vout');
    first.push((await settledAt(page)) - clicked);

    for (const volts of ['10', '9']) {
      const decks = await page.evaluate(() => window.timer555Page.decksRun());
      const changed = page.evaluate(() => new Promise((resolve) => {
        document.querySelector('#sim-supply').addEventListener(
          'change', () => resolve(performance.now()), { once: true, capture: true });
      }));
      await page.fill('#sim-supply', volts);
      await page.dispatchEvent('#sim-supply', 'change');
      const start = await changed;
      later.push((await settledAt(page)) - start);
      // Each change is a run of its own in the simulator, nothing kept from an earlier one.
      if (await page.evaluate(() => window.timer555Page.decksRun()) !== decks + 1) {
        throw new Error(`the change to ${volts} V did not run one deck`);
      }
    }

    // The progress the view shows, counted as it changes.
    await page.evaluate(() => {
      window.progressSteps = new Set();
      new MutationObserver(() => window.progressSteps.add(
        document.querySelector('#sim-progress-text').textContent))
        .observe(document.querySelector('#sim-progress-text'), { childList: true, subtree: true,
                                                                 characterData: true });
    });
    const spreadClicked = await clickedAt(page, '#sim-spread');
    spread.push((await settledAt(page, 300000)) - spreadClicked);
    steps.push(await page.evaluate(() => [...window.progressSteps].filter((t) => t).length));
    await context.close();
  }
} finally {
  await browser.close();
  server.kill();
}

const ms = (values) =>
  `${median(values).toFixed(0)} ms (runs: ${values.map((v) => v.toFixed(0)).join(', ')})`;
console.log(`first simulation, simulator start included: ${ms(first)}`);
console.log(`later simulation: ${ms(later)}`);
console.log(`spread of 200 samples: ${ms(spread)}; progress steps shown: ${steps.join(', ')}`);
