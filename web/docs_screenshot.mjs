// The README's picture of the page: the typical design (the first quadrant, 1000 Hz, 75 %) after
// Calculate, taken in Debian's headless Chromium from the served site; with --phone, the whole
// page on a phone's screen of 390 x 844 CSS pixels (at two device pixels to one).
//
//   node web/docs_screenshot.mjs build/web/site docs/page.png
//   node web/docs_screenshot.mjs build/web/site docs/phone.png --phone
import { resolve } from 'node:path';
import { launchChromium, openDesign, repaintAfter, serve, typeDesign,
         whenReady } from './tests/browser.mjs';

const phone = process.argv.includes('--phone');
const [siteDir, out] = process.argv.slice(2).filter((arg) => arg !== '--phone')
  .map((path) => path && resolve(path));
if (!siteDir || !out) {
  console.error('usage: node web/docs_screenshot.mjs SITE_DIR OUT.png');
  process.exit(2);
}
const { server, url } = await serve(siteDir, () => {});  // its log read and left unshown
const browser = await launchChromium();
try {
  const page = await browser.newPage(phone
    ? { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true,
        hasTouch: true }
    : { viewport: { width: 900, height: 600 }, deviceScaleFactor: 1 });
  await page.goto(`${url}/`);
  await whenReady(page);
  await openDesign(page, 1);
  await typeDesign(page, '1000', '75');
  await repaintAfter(page, () => page.click('#calculate'));
  if (phone) await page.screenshot({ path: out });
  else await page.locator('#timer555').screenshot({ path: out });
} finally {
  await browser.close();
  server.kill();
}
