// Where a Calculate and a page paint spend their time: Chromium's sampling CPU profiler over
// repeated Calculates (the typical request) and page paints (application 7 from its menu; the
// menu itself is not profiled), at a CPU slowdown, with the self time of each function summed
// over the repeats. The WebAssembly's functions are named when the module is linked with
// --profiling-funcs.
//
//   node web/bench/page_profile.mjs build/web/site [--slowdown 4] [--repeats 40] [--top 40]
import { clickApplication, launchChromium, openDesign, openMenu, repaintAfter, serve, typeDesign,
         whenReady } from '../tests/browser.mjs';
import { resolve } from 'node:path';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args[at + 1]) : fallback;
};
const siteDir = args[0] && resolve(args[0]);
if (!siteDir) {
  console.error('usage: node web/bench/page_profile.mjs SITE_DIR [--slowdown N] [--repeats N] ' +
                '[--top N]');
  process.exit(2);
}
const slowdown = option('--slowdown', 4);
const repeats = option('--repeats', 40);
const top = option('--top', 40);

const { server, url } = await serve(siteDir);
const browser = await launchChromium();
const context = await browser.newContext({ deviceScaleFactor: 1,
                                           viewport: { width: 900, height: 600 } });
const page = await context.newPage();
const cdp = await context.newCDPSession(page);
await page.goto(`${url}/`);
await whenReady(page);
await openDesign(page, 1);
await typeDesign(page, '1000', '75');
await repaintAfter(page, () => page.click('#calculate'));

// The self time of each function in `profile` called from the page's own code (its scripts and
// the module), in ms, largest first: the test driver's own work in the page is left out.
function selfTimes(profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children ?? []) parent.set(c, n.id);
  const ours = (n) => /\/(page|glyphs|simulation|timer555)\.(mjs|wasm)$/.test(n.callFrame.url);
  const inPage = new Map();
  const fromPage = (id) => {
    if (!inPage.has(id)) {
      const n = byId.get(id);
      inPage.set(id, ours(n) || (parent.has(id) && fromPage(parent.get(id))));
    }
    return inPage.get(id);
  };
  const self = new Map();
  for (let i = 0; i < profile.samples.length; ++i) {
    if (!fromPage(profile.samples[i])) continue;
    const f = byId.get(profile.samples[i]).callFrame;
    const name = `${f.functionName || '(anonymous)'} ${f.url.split('/').pop()}`;
    self.set(name, (self.get(name) ?? 0) + profile.timeDeltas[i] / 1000);
  }
  return [...self].sort((a, b) => b[1] - a[1]);
}

// Profiles `action` alone, `repeats` times, each after `prepare` (not profiled).
async function profiled(label, prepare, action) {
  const total = new Map();
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
  // Once unprofiled first: the first showing of a page draws its glyphs, which later ones reuse.
  await prepare();
  await action();
  for (let i = 0; i < repeats; ++i) {
    await prepare();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
    await cdp.send('Profiler.start');
    await action();
    const { profile } = await cdp.send('Profiler.stop');
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    for (const [name, t] of selfTimes(profile)) total.set(name, (total.get(name) ?? 0) + t);
  }
  const times = [...total].sort((a, b) => b[1] - a[1]);
  const busy = times.reduce((sum, [, t]) => sum + t, 0);
  const each = (t) => (t / repeats).toFixed(3).padStart(8);
  console.log(`\n${label}: ${repeats} repeats at ${slowdown}x, the page's own code ` +
              `${(busy / repeats).toFixed(2)} ms each`);
  for (const [name, t] of times.slice(0, top)) {
    console.log(`${each(t)} ms  ${(100 * t / busy).toFixed(1).padStart(5)} %  ${name}`);
  }
}

await profiled('Calculate', async () => {},
               () => repaintAfter(page, () => page.click('#calculate')));
await profiled('page paint', () => openMenu(page, 'Applications'),
               () => repaintAfter(page, () => clickApplication(page, 7)));
await browser.close();
server.kill();
