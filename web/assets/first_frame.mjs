// Makes the first frame's pictures, web/page/title.webp and title@2x.webp: the title page as the
// page itself paints it in Debian's Chromium, at one and at two device pixels per CSS pixel, the
// navigation bar over the content area, stored as lossless WebP (cwebp, Debian package webp). The
// page shows the picture until its module has painted the window; the page's tests hold the
// pictures against the page's own paint, so a change to the title page, the bar or the faces
// asks for them to be made again:
//
//   node web/assets/first_frame.mjs build/web/site web/page
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { imagePixels, launchChromium, serve, whenReady, windowPixels } from '../tests/browser.mjs';

const [siteDir, outDir] = process.argv.slice(2).map((path) => path && resolve(path));
if (!siteDir || !outDir) {
  console.error('usage: node web/assets/first_frame.mjs SITE_DIR OUT_DIR');
  process.exit(2);
}

const { server, url } = await serve(siteDir, () => {});
const browser = await launchChromium();
const work = mkdtempSync(join(tmpdir(), 'first-frame-'));
try {
  for (const ratio of [1, 2]) {
    const context = await browser.newContext({ deviceScaleFactor: ratio });
    const page = await context.newPage();
    await page.goto(`${url}/`);
    await whenReady(page);
    const { width, height, png, rgba } = await windowPixels(page);
    const name = ratio === 1 ? 'title.webp' : `title@${ratio}x.webp`;
    const source = join(work, `${ratio}.png`);
    writeFileSync(source, png);
    const run = spawnSync('cwebp', ['-quiet', '-lossless', '-exact', '-z', '9', '-metadata', 'none',
                                    source, '-o', join(outDir, name)], { encoding: 'utf8' });
    if (run.error || run.status !== 0) {
      throw new Error(`cwebp failed (Debian package webp): ${run.error?.message ?? run.stderr}`);
    }
    // The picture as the browser reads it back must be the page's pixels, every one.
    copyFileSync(join(outDir, name), join(siteDir, name));
    const back = await imagePixels(page, `${name}?made`);
    if (back.width !== width || back.height !== height || !back.rgba.equals(rgba)) {
      throw new Error(`${name} does not read back as the page's pixels`);
    }
    console.log(`${name}: ${width} x ${height}, ${readFileSync(join(outDir, name)).length} bytes`);
    await context.close();
  }
} finally {
  rmSync(work, { recursive: true, force: true });
  await browser.close();
  server.kill();
}
