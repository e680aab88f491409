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

// A surface's box on the screen, scrolled into sight first (an open Simulation view may have
// scrolled the window away).
async function surfaceInSight(page, surface) {
  const canvas = page.locator(`canvas#${surface}`);
  await canvas.scrollIntoViewIfNeeded();
  return canvas.boundingBox();
}

// The centre of the box of `text` in a surface's last paint, in the page's coordinates.
export async function textCentre(page, surface, text) {
  const boxes = await page.evaluate((s) => window.timer555Page.textBoxes(s), surface);
  const box = boxes.find((b) => b.text === text);
  if (!box) throw new Error(`the ${surface} shows no "${text}"`);
  const origin = await surfaceInSight(page, surface);
  // The window may be shown scaled.
  const size = await page.evaluate((s) => window.timer555Page.size(s), surface);
  return { x: origin.x + (((box.left + box.right) / 2) * origin.width) / size.width,
           y: origin.y + (((box.top + box.bottom) / 2) * origin.height) / size.height };
}

// Clicks a surface at (x, y) of its own pixels and waits for the repaint.
export async function clickSurface(page, surface, x, y) {
  const origin = await surfaceInSight(page, surface);
  await repaintAfter(page, () => page.mouse.click(origin.x + x, origin.y + y));
}

// The ways to the pages the tests and benchmarks look at, as a user takes them: the navigation
// word, a click on the menu (a quadrant for a design, an application's line, where the window's
// own lookup places them), the fields and Calculate.
export async function openMenu(page, word) {
  const at = await textCentre(page, 'bar', word);
  await repaintAfter(page, () => page.mouse.click(at.x, at.y));
}

// Clicks the entry of the menu shown that opens design mode n (`kind` "design") or application n
// ("application"), and waits for the repaint.
async function clickMenuEntry(page, kind, n) {
  const { at, width } = await page.evaluate(([k, i]) => ({
    at: window.timer555Page.menuPoint(k, i),
    width: window.timer555Page.size('content').width,
  }), [kind, n]);
  const box = await page.locator('canvas#content').boundingBox();
  const scale = box.width / width;
  await clickSurface(page, 'content', (at.x + 0.5) * scale, (at.y + 0.5) * scale);
}

export async function openDesign(page, mode) {
  await openMenu(page, 'Design');
  await clickMenuEntry(page, 'design', mode);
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
export function clickApplication(page, n) {
  return clickMenuEntry(page, 'application', n);
}

// The pixels of a picture the page holds, as RGBA bytes and as PNG, with its size in device
// pixels: with `file`, that image file of the site as the page decodes it; without, the window's
// title page as the page painted it, the navigation bar and the content area where the window
// places them.
async function pagePixels(page, file) {
  const { width, height, ratio, rgba, png } = await page.evaluate(async (file) => {
    const base64 = (bytes) => {
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) {
        text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      }
      return btoa(text);
    };
    let canvas;
    let ratio = 1;
    if (file) {
      const bitmap = await createImageBitmap(await (await fetch(file)).blob());
      canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      canvas.getContext('2d').drawImage(bitmap, 0, 0);
    } else {
      const window555 = document.getElementById('timer555');
      ratio = document.getElementById('bar').width / window555.offsetWidth;
      canvas = new OffscreenCanvas(Math.round(window555.offsetWidth * ratio),
                                   Math.round(window555.offsetHeight * ratio));
      for (const id of ['bar', 'content']) {
        const surface = document.getElementById(id);
        canvas.getContext('2d').drawImage(surface, Math.round(surface.offsetLeft * ratio),
                                          Math.round(surface.offsetTop * ratio));
      }
    }
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const png = new Uint8Array(await (await canvas.convertToBlob()).arrayBuffer());
    return { width: canvas.width, height: canvas.height, ratio, rgba: base64(rgba),
             png: base64(png) };
  }, file ?? null);
  return { width, height, ratio, rgba: Buffer.from(rgba, 'base64'), png: Buffer.from(png, 'base64') };
}

// The window's title page as the page painted it, in device pixels.
export function windowPixels(page) {
  return pagePixels(page);
}

// An image file of the site as the page decodes it.
export function imagePixels(page, file) {
  return pagePixels(page, file);
}
