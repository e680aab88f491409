// What the benchmarks of a first visit share: a page in a fresh context at their viewport and a
// CPU slowdown, and the browser's floor, a folder of pages that hold nothing but the first frame's
// picture or one line of text.
import { copyFileSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// A new page of a fresh context (`options` added to its own), with `observe` run before each
// document's own scripts and the CPU slowed `slowdown` times.
export async function slowedPage(browser, observe, slowdown, options = {}) {
  const context = await browser.newContext({ ...options, deviceScaleFactor: 1,
                                             viewport: { width: 900, height: 600 } });
  await context.addInitScript(observe);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  return page;
}

// A new folder holding index.html, the picture of `siteDir` alone, and text.html, one line of
// text, each marked for Element Timing as the page's picture is ("title").
export function floorSite(siteDir) {
  const dir = mkdtempSync(join(tmpdir(), 'timer555-floor-'));
  copyFileSync(join(siteDir, 'title.webp'), join(dir, 'title.webp'));
  const floorPage = (body) => '<!doctype html><html lang="en"><head><meta charset="utf-8">' +
    `<title>Floor</title></head><body>${body}</body></html>\n`;
  writeFileSync(join(dir, 'index.html'), floorPage('<img src="title.webp" width="650" ' +
    'height="350" alt="" elementtiming="title">'));
  writeFileSync(join(dir, 'text.html'), floorPage('<p elementtiming="title">Timer555</p>'));
  return dir;
}
