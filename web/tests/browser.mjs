// The ways through the page that the pixel test, the benchmarks and the README's picture share:
// the page's own signs of being painted and the clicks a user makes to reach a page.
export { launch as launchChromium, serve, servedForTests } from './chromium.mjs';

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

// The centre of the box of `text` in a surface's last paint, in the page's coordinates.
export async function textCentre(page, surface, text) {
  const boxes = await page.evaluate((s) => window.timer555Page.textBoxes(s), surface);
  const box = boxes.find((b) => b.text === text);
  if (!box) throw new Error(`the ${surface} shows no "${text}"`);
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
  const at = await textCentre(page, 'bar', word);
  await repaintAfter(page, () => page.mouse.click(at.x, at.y));
}

export async function openDesign(page, mode) {
  await openMenu(page, 'Design');
  const { width, height } = await page.locator('canvas#content').boundingBox();
  await clickSurface(page, 'content', (mode % 2 === 0 ? 3 * width : width) / 4,
                     (mode >= 3 ? 3 * height : height) / 4);
}

export async function typeDesign(page, field1, field2) {
  await page.fill('#field1', field1);
  await page.fill('#field2', field2);
}

export async function openApplication(page, n) {
  await openMenu(page, 'Applications');
  await clickApplication(page, n);
}

// Application `n`'s line on the applications menu.
export async function clickApplication(page, n) {
  const { width, height } = await page.locator('canvas#content').boundingBox();
  await clickSurface(page, 'content', (n > 7 ? 3 * width : width) / 4,
                     (((n - 1) % 7) * height) / 7 + height / 14);
}
