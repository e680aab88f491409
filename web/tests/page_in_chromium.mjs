// The page in Debian's Chromium: the window's requests as a user makes them, with clicks on the
// core-painted canvases, typing in the fields and the dialogs, checked against the texts the
// core drew and against the native tool's design.
//
//   node page_in_chromium.mjs SITE [TIMER555-CLI]   (SITE holds index.html and the module)
import { spawnSync } from 'node:child_process';
import { resolve } from 'node:path';
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { imagePixels, windowPixels } from './browser.mjs';
import { servedForTests } from './chromium.mjs';

const site = resolve(process.argv[2] ?? '');
const cli = process.argv[3] && resolve(process.argv[3]);

const served = servedForTests(site);

// --- the page's state ---

const paints = (page) => page.evaluate(() => Number(document.documentElement.dataset.paints ?? 0));
const texts = (page, surface) =>
  page.evaluate((name) => window.timer555Page.textBoxes(name).map((box) => box.text), surface);

// Waits until the page has repainted since `count`.
async function paintedSince(page, count) {
  await page.waitForFunction((n) => Number(document.documentElement.dataset.paints) > n, count);
}

// A page in a new browser profile, past the terms (agreed to) unless `terms` is false.
async function openPage({ agree = true, context, touch = false } = {}) {
  const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, hasTouch: true,
                  isMobile: true };
  const ctx = context ?? (await served.browser.newContext(touch ? phone : {}));
  const page = await ctx.newPage();
  page.touch = touch;
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  page.errors = errors;
  await page.goto(`${served.url}/index.html`);
  await page.waitForFunction(() => document.documentElement.dataset.ready);
  assert.equal(await page.evaluate(() => document.documentElement.dataset.ready), '1');
  if (agree && (await page.isVisible('#terms'))) await page.click('#terms-agree');
  return page;
}

// Clicks canvas `surface` at its own point (x, y), in window pixels, with the mouse or, on a
// page with a touch screen, with a finger; returns the paint count before.
async function clickAt(page, surface, x, y) {
  const box = await page.locator(`canvas#${surface}`).boundingBox();
  const size = await page.evaluate((name) => window.timer555Page.size(name), surface);
  const before = await paints(page);
  const at = [box.x + ((x + 0.5) * box.width) / size.width,
              box.y + ((y + 0.5) * box.height) / size.height];
  if (page.touch) {
    await page.touchscreen.tap(...at);
  } else {
    await page.mouse.move(...at);
    await page.mouse.down();
    await page.mouse.up();
  }
  return before;
}

// Clicks a word of the navigation bar where the core drew it; returns the paint count before.
async function clickWord(page, word) {
  const boxes = await page.evaluate(() => window.timer555Page.textBoxes('bar'));
  const box = boxes.find((b) => b.text === word);
  assert.ok(box, `the bar shows "${word}"`);
  return clickAt(page, 'bar', (box.left + box.right) >> 1, (box.top + box.bottom) >> 1);
}

// ... and waits for the page it opens.
async function navigate(page, word) {
  await paintedSince(page, await clickWord(page, word));
}

async function clickContent(page, x, y) {
  await paintedSince(page, await clickAt(page, 'content', x, y));
}

// The design menu, then mode `mode`'s quadrant where the window's own lookup places it.
async function openMode(page, mode) {
  await navigate(page, 'Design');
  const at = await page.evaluate((m) => window.timer555Page.menuPoint('design', m), mode);
  await clickContent(page, at.x, at.y);
}

// The design page of mode 1 (the design menu's first quadrant) with `frequency` and `duty` typed.
async function designPage(page, frequency, duty) {
  await openMode(page, 1);
  await page.waitForSelector('#gb1', { state: 'visible' });
  await page.click('#field1');
  await page.keyboard.type(frequency);
  await page.click('#field2');
  await page.keyboard.type(duty);
}

async function calculate(page) {
  const before = await paints(page);
  await page.click('#calculate');
  await paintedSince(page, before);
}

async function expectMessage(page, text) {
  await page.waitForSelector('#message', { state: 'visible' });
  assert.equal(await page.textContent('#message-text'), text);
  await page.click('#message-ok');
  await page.waitForSelector('#message', { state: 'hidden' });
}

function nativeDesign(args) {
  const run = spawnSync(cli, ['design', '--json', ...args], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return JSON.parse(run.stdout);
}

describe('the window in the page', () => {
  test('the title page, its caption and the window size', async () => {
    const page = await openPage();
    assert.equal(await page.title(), 'Version 1.3');
    const box = await page.locator('#timer555').boundingBox();
    assert.deepEqual([box.width, box.height], [650, 350]);
    assert.deepEqual(await texts(page, 'bar'), ['Design', 'Applications', 'Data', 'Quit', 'Help']);
    assert.ok((await texts(page, 'content')).includes('555'));
    assert.equal(await page.isVisible('#gb1'), false);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  test('the typical request: 1000 Hz at 75 % on the schematic and in the Vout panel', async () => {
    const page = await openPage();
    await designPage(page, '1000', '75');
    assert.equal(await page.title(), (await page.evaluate(() => window.timer555Page.view())).caption);
    await calculate(page);
    const vout = await texts(page, 'vout');
    assert.ok(vout.includes('tH = 750.0us'), vout.join(' | '));
    assert.ok(vout.includes('tL = 250.0us'), vout.join(' | '));
    const shown = (await texts(page, 'content')).join('\n');
    if (cli) {
      const want = nativeDesign(['--mode', '1', '--frequency', '1000', '--duty', '75']);
      for (const key of ['c1_text', 'r1_text', 'r2_text']) {
        assert.ok(shown.includes(want[key]), `${key} "${want[key]}" on the schematic`);
      }
      assert.equal(await page.inputValue('#field1'), want.frequency_text);
      assert.equal(await page.inputValue('#field2'), want.duty_text);
    }
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  // [name, frequency typed, duty typed, the message]
  const refusals = [
    ['a frequency beyond the range', '9999999', '50', 'Frequency not realistic.'],
    ['a duty cycle this mode cannot give', '1000', '50', 'Duty cycle not realistic for this mode.'],
    ['a duty cycle of 100 %', '1000', '100', 'Duty cycle invalid.'],
  ];
  for (const [name, frequency, duty, message] of refusals) {
    test(`a refused field: ${name}`, async () => {
      const page = await openPage();
      await designPage(page, frequency, duty);
      await page.click('#calculate');
      await expectMessage(page, message);
      await page.context().close();
    });
  }

  test('on a narrow touch screen the window fits the width and a finger acts as the mouse',
       async () => {
    const page = await openPage({ touch: true });
    const box = await page.locator('#timer555').boundingBox();
    // Taller than wide: the bar is shown as wide as its words, the content area at the width.
    assert.ok(Math.abs(box.width - 360) < 1 && box.height >= (350 * 360) / 650 - 1,
              JSON.stringify(box));
    await openMode(page, 1);
    await page.waitForSelector('#gb1', { state: 'visible' });
    await page.fill('#field1', '1000');
    await page.fill('#field2', '75');
    const before = await paints(page);
    await page.tap('#calculate');
    await paintedSince(page, before);
    assert.ok((await texts(page, 'vout')).includes('tH = 750.0us'));
    // A tap on C1 opens its value dialog: the finger arrives over it, then presses.
    const c1 = await page.evaluate(() => window.timer555Page.hitRect('C1'));
    await clickAt(page, 'content', (c1.left + c1.right) >> 1, (c1.top + c1.bottom) >> 1);
    await page.waitForSelector('#value-dialog', { state: 'visible' });
    await page.context().close();
  });

  test('the key filter: letters are refused, Enter moves on to the next field', async () => {
    const page = await openPage();
    await designPage(page, '1a0x0', '');
    assert.equal(await page.inputValue('#field1'), '100');
    await page.click('#field1');
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'field2');
    await page.context().close();
  });

  test('both arrows step C1 and, switched, the timer', async () => {
    const page = await openPage();
    await designPage(page, '1000', '75');
    await calculate(page);
    const start = await texts(page, 'content');
    const arrow = async (x) => paintedSince(page, await clickAt(page, 'arrows', x, 10));
    await arrow(10);  // up
    const up = await texts(page, 'content');
    assert.notDeepEqual(up, start);
    await arrow(52);  // down
    assert.deepEqual(await texts(page, 'content'), start);
    await page.check('#step-timer');
    await arrow(10);
    const timer = await texts(page, 'content');
    assert.notDeepEqual(timer, start);
    assert.deepEqual(await page.evaluate(() => window.timer555Page.view().stepC1), false);
    await page.context().close();
  });

  test('the value dialog refuses more than 20 % and stores a value within', async () => {
    const page = await openPage();
    await designPage(page, '1000', '75');
    await calculate(page);
    const c1 = await page.evaluate(() => window.timer555Page.hitRect('C1'));
    const x = (c1.left + c1.right) >> 1;
    const y = (c1.top + c1.bottom) >> 1;
    const box = await page.locator('canvas#content').boundingBox();
    await page.mouse.move(box.x + x + 0.5, box.y + y + 0.5);
    await page.waitForSelector('#content.pointer-capacitor');
    await page.mouse.down();
    await page.mouse.up();
    await page.waitForSelector('#value-dialog', { state: 'visible' });
    const shown = await page.inputValue('#value-input');
    const base = Number(shown);
    assert.ok(base > 0, shown);
    await page.fill('#value-input', String(base * 1.3));
    await page.click('#value-ok');
    await expectMessage(page, 'Maximum adjustment is +/- 20%.');
    await page.waitForSelector('#value-dialog', { state: 'hidden' });
    const vout = await texts(page, 'vout');
    assert.ok(vout.includes('tH = 750.0us'), 'nothing stored');

    await page.mouse.move(box.x + x + 1.5, box.y + y + 0.5);
    await page.mouse.down();
    await page.mouse.up();
    await page.waitForSelector('#value-dialog', { state: 'visible' });
    await page.fill('#value-input', String(base * 1.1));
    const before = await paints(page);
    await page.click('#value-ok');
    await page.waitForSelector('#value-dialog', { state: 'hidden' });
    await paintedSince(page, before);
    assert.ok(!(await texts(page, 'vout')).includes('tH = 750.0us'), 'the timing follows C1');
    assert.equal(await page.isVisible('#message'), false);
    await page.context().close();
  });

  // [name, the bar's word, a point on the menu, a text on the page it opens]
  const pages = [
    ['an application page', 'Applications', [100, 20], null],
    ['a data page', 'Data', [100, 150], null],
    ['help', 'Help', null, null],
  ];
  for (const [name, word, point] of pages) {
    test(`${name} is painted in place of the menu`, async () => {
      const page = await openPage();
      await navigate(page, word);
      const menu = await texts(page, 'content');
      assert.ok(menu.length > 0);
      if (point) {
        await clickContent(page, ...point);
        const shown = await texts(page, 'content');
        assert.ok(shown.length > 0);
        assert.notDeepEqual(shown, menu);
      }
      assert.equal(await page.title(), 'Version 1.3');
      assert.equal(await page.isVisible('#gb1'), false);
      await page.context().close();
    });
  }

  test('the caption and the input panel show the session\'s view after every step', async () => {
    const page = await openPage();
    const shown = () => page.evaluate(() => {
      const view = window.timer555Page.view();
      const $ = (id) => document.getElementById(id);
      return {
        wanted: [view.caption, view.panel.visible, view.panel.label1, view.field1, view.field2,
                 view.stepC1],
        shown: [document.title, !$('gb1').hidden, $('label1').textContent, $('field1').value,
                $('field2').value, $('step-c1').checked],
      };
    });
    const steps = [
      ['design page 1 typed', () => designPage(page, '1000', '75')],
      ['calculated', () => calculate(page)],
      ['a frequency refused', async () => {
        await page.fill('#field1', '9999999');
        await page.click('#calculate');
        await expectMessage(page, 'Frequency not realistic.');
      }],
      ['the astable below 50 %', () => openMode(page, 3)],
      ['design page 1 again', () => openMode(page, 1)],
      ['help', () => navigate(page, 'Help')],
    ];
    for (const [name, step] of steps) {
      await step();
      const { wanted, shown: seen } = await shown();
      assert.deepEqual(seen, wanted, name);
    }
    await page.context().close();
  });

  test('Quit closes the window', async () => {
    const page = await openPage();
    await clickWord(page, 'Quit');
    await page.waitForSelector('#closed', { state: 'visible' });
    assert.equal(await page.isEnabled('#field1'), false);
    await page.context().close();
  });
});

describe('the first-run terms', () => {
  test('shown on the first visit only, once agreed to', async () => {
    const context = await served.browser.newContext();
    const first = await openPage({ agree: false, context });
    assert.equal(await first.isVisible('#terms'), true);
    await first.click('#terms-agree');
    await first.waitForSelector('#terms', { state: 'hidden' });
    await first.close();
    const second = await openPage({ agree: false, context });
    assert.equal(await second.isVisible('#terms'), false);
    await context.close();
  });

  // [how the terms are declined, what does it]
  const declines = [
    ['Cancel', (page) => page.click('#terms-decline')],
    ['Escape', (page) => page.keyboard.press('Escape')],
  ];
  for (const [name, decline] of declines) {
    test(`declined with ${name}, the window closes and the terms come again`, async () => {
      const context = await served.browser.newContext();
      const first = await openPage({ agree: false, context });
      await decline(first);
      await first.waitForSelector('#closed', { state: 'visible' });
      await first.close();
      const second = await openPage({ agree: false, context });
      assert.equal(await second.isVisible('#terms'), true);
      await context.close();
    });
  }
});

describe('the first frame', () => {
  // The page's own paint of the title page against the picture the page showed first, at one and
  // two device pixels per CSS pixel: every pixel the same outside the texts' boxes (and a pixel
  // round them, where a glyph may hang over), whose glyphs are the browser's own drawing.
  for (const ratio of [1, 2]) {
    test(`the picture is the title page as the page paints it, at ${ratio} device pixels per ` +
         'CSS pixel', async () => {
      const context = await served.browser.newContext({ deviceScaleFactor: ratio });
      const page = await openPage({ context });
      const painted = await windowPixels(page);
      const picture = await imagePixels(page, ratio === 1 ? 'title.webp' : `title@${ratio}x.webp`);
      assert.deepEqual([picture.width, picture.height], [painted.width, painted.height]);
      const boxes = await page.evaluate(() => ['bar', 'content'].flatMap((name) => {
        const surface = document.getElementById(name);
        return window.timer555Page.textBoxes(name).map((b) => ({
          left: b.left + surface.offsetLeft - 1, top: b.top + surface.offsetTop - 1,
          right: b.right + surface.offsetLeft + 1, bottom: b.bottom + surface.offsetTop + 1 }));
      }));
      assert.ok(boxes.length >= 7, `text boxes: ${boxes.length}`);
      const inText = (x, y) => boxes.some((b) => x >= b.left * ratio && x < b.right * ratio &&
                                                 y >= b.top * ratio && y < b.bottom * ratio);
      let differing = 0;
      let first = null;
      for (let i = 0; i < painted.rgba.length; i += 4) {
        const x = (i / 4) % painted.width;
        const y = Math.floor(i / 4 / painted.width);
        if ([0, 1, 2].every((c) => painted.rgba[i + c] === picture.rgba[i + c]) || inText(x, y)) {
          continue;
        }
        first ??= { x, y };
        ++differing;
      }
      assert.equal(differing, 0, `the picture differs from the page at ${JSON.stringify(first)}: ` +
                                 'make it again with web/assets/first_frame.mjs');
      await context.close();
    });
  }

  // The page with its WebAssembly held back until `release()`, so that it shows the first frame
  // only; the service worker kept out, so that every request is the network's.
  async function heldPage(context) {
    const page = await context.newPage();
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error));
    let release;
    const released = new Promise((done) => (release = done));
    await page.route('**/timer555.wasm', async (route) => {
      await released;
      await route.continue();
    });
    page.release = release;
    return page;
  }

  // Clicks the window at its point (x, y) while only the first frame's picture is there.
  async function clickPicture(page, x, y) {
    await page.waitForFunction(() => {
      const picture = document.getElementById('first-frame');
      return picture?.complete && picture.naturalWidth > 0;
    });
    const box = await page.locator('#timer555').boundingBox();
    await page.mouse.click(box.x + x, box.y + y);
    assert.equal(await page.evaluate(() => document.documentElement.dataset.ready), undefined,
                 'the page was up before the press');
  }

  test('the document holds the picture alone until its frame, then the rest as the page writes it',
       async () => {
    // The page's elements in document order (scripts aside), each with its attributes; the
    // window's and its stage's own style is the fitting's.
    const shape = (html) => {
      const doc = typeof html === 'string' ? new DOMParser().parseFromString(html, 'text/html')
        : document;
      return [...doc.querySelectorAll('head style, body *:not(script)')].map((e) => [
        e.localName,
        ...[...e.attributes].filter((a) => !(a.name === 'style' && /^(stage|timer555)$/.test(e.id)))
          .map((a) => `${a.name}=${a.value}`)].join(' '));
    };
    const html = await (await fetch(`${served.url}/index.html`)).text();
    const whole = html.replace(
      /<script type="text\/html" class="after-first-frame">([^]*?)<\/script>/g, '$1');
    assert.notEqual(whole, html);
    const context = await served.browser.newContext({ serviceWorkers: 'block' });
    const page = await heldPage(context);
    await page.goto(`${served.url}/index.html`, { waitUntil: 'commit' });
    const first = await page.evaluate(`(${shape})(${JSON.stringify(html)})`);
    assert.deepEqual(first.map((e) => e.split(' ')[0]), ['style', 'div', 'div', 'img']);
    assert.match(first[3], /id=first-frame/);
    // Once the frame is shown, with the module held back: every element as written, in place.
    await page.waitForFunction(() => document.getElementById('sim-view') !== null);
    assert.deepEqual(await page.evaluate(`(${shape})()`),
                     await page.evaluate(`(${shape})(${JSON.stringify(whole)})`));
    page.release();
    await page.waitForFunction(() => document.documentElement.dataset.ready);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('a press on the picture is acted on once the page is up', async () => {
    const context = await served.browser.newContext({ serviceWorkers: 'block' });
    const up = await openPage({ context });
    const design = (await up.evaluate(() => window.timer555Page.textBoxes('bar')))
      .find((b) => b.text === 'Design');
    await navigate(up, 'Design');
    const menu = await texts(up, 'content');
    await up.close();
    // Agreed to before: the press on "Design" opens the design menu.
    const page = await heldPage(context);
    await page.goto(`${served.url}/index.html`, { waitUntil: 'commit' });
    await clickPicture(page, (design.left + design.right) >> 1, (design.top + design.bottom) >> 1);
    page.release();
    await page.waitForFunction((want) => document.documentElement.dataset.ready === '1' &&
      JSON.stringify(window.timer555Page.textBoxes('content').map((b) => b.text)) === want,
    JSON.stringify(menu));
    assert.equal(await page.locator('#first-frame').count(), 0);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('a press on the picture is not taken as an answer to the first-run terms', async () => {
    const context = await served.browser.newContext({ serviceWorkers: 'block' });
    const page = await heldPage(context);
    await page.goto(`${served.url}/index.html`, { waitUntil: 'commit' });
    // Where "Design" lies on the bar, and where the terms' buttons come.
    await clickPicture(page, 40, 20);
    await clickPicture(page, 350, 280);
    page.release();
    await page.waitForSelector('#terms', { state: 'visible' });
    await page.click('#terms-agree');
    await page.waitForSelector('#terms', { state: 'hidden' });
    assert.ok((await texts(page, 'content')).includes('555'), 'the title page stays');
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});
