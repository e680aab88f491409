// What the browser tests and benchmarks share: the site served over HTTP by Python's plain static
// server, Debian's Chromium through playwright-core, and the page's own signs of being painted.
import { spawn } from 'node:child_process';
import { chromium } from 'playwright-core';

// Serves `dir` on a free port of 127.0.0.1; resolves to the server and its address.
// `onRequest(method, path, status)` hears of every request the server answered.
export function serve(dir, onRequest = () => {}) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                   '--directory', dir], { stdio: ['ignore', 'pipe', 'pipe'] });
  let log = '';
  server.stderr.on('data', (chunk) => {
    log += chunk;
    const lines = log.split('\n');
    log = lines.pop();
    for (const line of lines) {
      const request = /"(\w+) (\S+) HTTP\/[\d.]+" (\d+)/.exec(line);
      if (request) onRequest(request[1], request[2], Number(request[3]));
    }
  });
  return new Promise((resolve, reject) => {
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const port = /port (\d+)/.exec(seen);
      if (port) resolve({ server, url: `http://127.0.0.1:${port[1]}` });
    });
    server.on('exit', (code) => reject(new Error(`the web server ended (${code})`)));
  });
}

export function launchChromium() {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
}

// Waits until the page has painted its window, agreeing to the first-run terms when they are
// asked.
export async function whenReady(page) {
  await page.waitForFunction(() => document.documentElement.dataset.ready === '1' ||
                                   document.querySelector('#terms')?.checkVisibility());
  if (await page.locator('#terms').isVisible()) {
    await page.click('#terms-agree');
    await page.waitForFunction(() => document.documentElement.dataset.ready === '1' &&
                                     !document.querySelector('#terms').checkVisibility());
  }
}

// The number of repaints so far.
export function paints(page) {
  return page.evaluate(() => Number(document.documentElement.dataset.paints ?? 0));
}

// Does `action` and waits until the page has repainted after it.
export async function repaintAfter(page, action) {
  const before = await paints(page);
  await action();
  await page.waitForFunction((n) => Number(document.documentElement.dataset.paints ?? 0) > n,
                             before);
}

// The centre of the text box `index` of a surface's last paint, in the page's coordinates.
export async function textCentre(page, surface, index) {
  const box = (await page.evaluate(([s]) => window.timer555Page.textBoxes(s), [surface]))[index];
  const origin = await page.locator(`canvas#${surface}`).boundingBox();
  return { x: origin.x + (box.left + box.right) / 2, y: origin.y + (box.top + box.bottom) / 2 };
}

// Clicks a surface at (x, y) of its own pixels and waits for the repaint.
export async function clickSurface(page, surface, x, y) {
  const origin = await page.locator(`canvas#${surface}`).boundingBox();
  await repaintAfter(page, () => page.mouse.click(origin.x + x, origin.y + y));
}

// The ways to the pages the tests and benchmarks look at, as a user takes them: the navigation
// word, a click on the menu (a quadrant for a design, an application's line), the fields and
// Calculate.
export async function openMenu(page, word) {
  const words = { design: 0, applications: 1 };
  const at = await textCentre(page, 'bar', words[word]);
  await repaintAfter(page, () => page.mouse.click(at.x, at.y));
}

export async function openDesign(page, mode) {
  await openMenu(page, 'design');
  const { width, height } = await page.locator('canvas#content').boundingBox();
  await clickSurface(page, 'content', (mode % 2 === 0 ? 3 * width : width) / 4,
                     (mode >= 3 ? 3 * height : height) / 4);
}

export async function typeDesign(page, field1, field2) {
  await page.fill('#field1', field1);
  await page.fill('#field2', field2);
}

export async function openApplication(page, n) {
  await openMenu(page, 'applications');
  await clickApplication(page, n);
}

// Application `n`'s line on the applications menu.
export async function clickApplication(page, n) {
  const { width, height } = await page.locator('canvas#content').boundingBox();
  await clickSurface(page, 'content', (n > 7 ? 3 * width : width) / 4,
                     (((n - 1) % 7) * height) / 7 + height / 14);
}
