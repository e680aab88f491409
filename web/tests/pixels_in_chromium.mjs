// The page's painted surfaces against the desktop window's, pixel for pixel: for the title page,
// the typical design after Calculate and an application page, the navigation bar, the content
// area and the Vout panel the page paints in Chromium (at one device pixel per CSS pixel) are held
// against the same surfaces cut from `timer555-cli render ... --window`. The glyphs come from each
// platform's own text drawing, so inside the texts' boxes the pixels may differ; every other pixel
// must be the same, and the boxes must be the same on both sides. A glyph may hang over its box by
// a pixel (the last letter's edge, a bold stroke): the rasteriser paints the platform's glyphs
// unclipped, so a band of kGlyphOverhang pixels round each box is the platform's too. Where the
// desktop window's input panel lies over the content area, the content area does not show and is
// not compared.
//
//   node pixels_in_chromium.mjs SITE_DIR TIMER555-CLI OUT_DIR
//
// A surface that differs is named with its first differing pixel and the number of them, and
// OUT_DIR gets an image of the differences: the desktop's pixels faded, the differing ones red,
// the text boxes outlined in blue, what the input panel hides in grey.
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openApplication, openDesign, repaintAfter, servedForTests, typeDesign,
         whenReady } from './browser.mjs';

const [siteDir, cliPath, outDir] = process.argv.slice(2).map((path) => path && resolve(path));
if (!siteDir || !cliPath || !outDir) {
  console.error('usage: node pixels_in_chromium.mjs SITE_DIR TIMER555-CLI OUT_DIR');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });

const kSurfaces = ['bar', 'content', 'vout'];
const kGlyphOverhang = 1;

// The pages, each with the tool's words for it and the user's way to it in the page; `wider`
// names a text whose box the desktop's hinted glyph advances make one pixel wider than the
// browser's text measure does (its start and height stay exact).
const kPages = [
  { name: 'title', args: ['title'], reach: async () => {} },
  {
    name: 'design after Calculate',
    args: ['design', '--mode', '1', '--frequency', '1000', '--duty', '75'],
    reach: async (page) => {
      await openDesign(page, 1);
      await typeDesign(page, '1000', '75');
      await repaintAfter(page, () => page.click('#calculate'));
    },
  },
  {
    name: 'application 7',
    args: ['application', '7'],
    reach: (page) => openApplication(page, 7),
    wider: 'Long interval timer',
  },
];

// The desktop window: its PNG and, for each surface, where it lies and its text boxes (null for a
// surface the window does not show).
function desktopWindow(args, stem) {
  const png = join(outDir, `${stem}-desktop.png`);
  const boxes = join(outDir, `${stem}-desktop.json`);
  const run = spawnSync(cliPath, ['render', ...args, '--window', '--out', png,
                                  '--text-boxes', boxes],
                        { encoding: 'utf8', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
  assert.equal(run.status, 0, run.stderr);
  return { png: readFileSync(png), surfaces: JSON.parse(readFileSync(boxes, 'utf8')) };
}

// In the page: the RGBA bytes of a canvas, as an array of numbers (with its size).
function canvasPixels(page, surface) {
  return page.evaluate((id) => {
    const canvas = document.querySelector(`canvas#${id}`);
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    return { width: canvas.width, height: canvas.height, data: Array.from(data.data) };
  }, surface);
}

// In the page: the RGBA bytes of a rectangle of a PNG (base64), decoded by Chromium as stored,
// with no colour conversion.
function pngPixels(page, base64, rect) {
  return page.evaluate(async ([png, r]) => {
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                           { colorSpaceConversion: 'none',
                                             premultiplyAlpha: 'none' });
    const canvas = new OffscreenCanvas(r.width, r.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, -r.left, -r.top);
    return Array.from(context.getImageData(0, 0, r.width, r.height).data);
  }, [base64, rect]);
}

// In the page: an RGBA image as PNG (base64).
function encodePng(page, width, height, rgba) {
  return page.evaluate(async ([w, h, data]) => {
    const canvas = new OffscreenCanvas(w, h);
    canvas.getContext('2d').putImageData(new ImageData(Uint8ClampedArray.from(data), w, h), 0, 0);
    const bytes = new Uint8Array(await (await canvas.convertToBlob()).arrayBuffer());
    let text = '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    return btoa(text);
  }, [width, height, rgba]);
}

// How the page's text boxes differ from the desktop's, or null when they are the same.
function boxesDiffer(desktop, web, wider) {
  const text = (b) => `[${b.left}, ${b.top}, ${b.right}, ${b.bottom}]`;
  for (let i = 0; i < Math.max(desktop.length, web.length); ++i) {
    const d = desktop[i];
    const w = web[i];
    if (d && w && text(d) === text(w)) continue;
    if (d && w && w.text === wider && text({ ...d, right: d.right - 1 }) === text(w)) continue;
    return `${desktop.length} text boxes on the desktop, ${web.length} in the page; box ${i} ` +
           `("${w?.text ?? ''}") at ${d ? text(d) : 'none'} on the desktop, ${w ? text(w) : 'none'} ` +
           'in the page';
  }
  return null;
}

function insideBoxes(boxes, x, y) {
  return boxes.some((b) => x >= b.left && x < b.right && y >= b.top && y < b.bottom);
}

// The pixels outside the boxes and the hidden parts that differ: the first (in reading order) and
// their number, and the image that shows them.
function differences(desktop, web, width, height, boxes, covered) {
  const glyphs = boxes.map((b) => ({ left: b.left - kGlyphOverhang, top: b.top - kGlyphOverhang,
                                     right: b.right + kGlyphOverhang,
                                     bottom: b.bottom + kGlyphOverhang }));
  let first = null;
  let count = 0;
  const image = new Array(width * height * 4);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const i = (y * width + x) * 4;
      const same = desktop[i] === web[i] && desktop[i + 1] === web[i + 1] &&
                   desktop[i + 2] === web[i + 2];
      const hidden = insideBoxes(covered, x, y);
      const counted = !same && !hidden && !insideBoxes(glyphs, x, y);
      if (counted) {
        first ??= { x, y, desktop: desktop.slice(i, i + 3), web: web.slice(i, i + 3) };
        ++count;
      }
      const edge = boxes.some((b) => (x === b.left || x === b.right - 1 || y === b.top ||
                                      y === b.bottom - 1) &&
                                     insideBoxes([b], x, y));
      const faded = (v) => 192 + (v >> 2);
      const colour = counted ? [255, 0, 0] : edge ? [0, 0, 255] : hidden ? [160, 160, 160]
                                                  : [faded(desktop[i]), faded(desktop[i + 1]),
                                                     faded(desktop[i + 2])];
      [image[i], image[i + 1], image[i + 2], image[i + 3]] = [...colour, 255];
    }
  }
  return { first, count, image };
}

const served = servedForTests(siteDir, () => {});  // the server's log read and left unshown

for (const { name, args, reach, wider } of kPages) {
  const title = `the ${name}: every pixel outside the texts as the desktop window paints it`;
  test(title, async () => {
    const stem = name.replaceAll(' ', '-');
    const desktop = desktopWindow(args, stem);
    const context = await served.browser.newContext({ viewport: { width: 900, height: 600 },
                                               deviceScaleFactor: 1 });
    try {
      const page = await context.newPage();
      await page.goto(`${served.url}/`);
      await whenReady(page);
      await reach(page);
      const failures = [];
      for (const surface of kSurfaces) {
        const place = desktop.surfaces[surface];
        if (place === null) continue;
        const web = await canvasPixels(page, surface);
        assert.deepEqual([web.width, web.height], [place.width, place.height],
                         `the ${surface} canvas's size`);
        const webBoxes = await page.evaluate((s) => window.timer555Page.textBoxes(s), surface);
        const moved = boxesDiffer(place.texts, webBoxes, wider);
        if (moved) failures.push(`the ${surface}: ${moved}`);
        const desktopPixels = await pngPixels(page, desktop.png.toString('base64'), place);
        const diff = differences(desktopPixels, web.data, place.width, place.height, place.texts,
                                 place.covered);
        const file = join(outDir, `${stem}-${surface}-diff.png`);
        rmSync(file, { force: true });
        if (diff.count > 0) {
          writeFileSync(file, Buffer.from(await encodePng(page, place.width, place.height,
                                                          diff.image), 'base64'));
          const { x, y, desktop: d, web: w } = diff.first;
          failures.push(`the ${surface}: ${diff.count} pixels differ outside the texts, the ` +
                        `first at (${x}, ${y}): desktop rgb(${d}), page rgb(${w}); see ${file}`);
        }
      }
      assert.deepEqual(failures, []);
    } finally {
      await context.close();
    }
  });
}
