// The page for everyone, in Debian's Chromium: axe-core finds no WCAG 2.2 A/AA violation on any
// page, dialog or the Simulation view; the typical request and its simulation are made with the
// keyboard alone; dialogs keep the focus; the pages' texts follow the session; large and narrow
// screens and a change of resolution after load.
//
//   node access_in_chromium.mjs SITE
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { openApplication, openMenu, repaintAfter, servedForTests,
         whenReady } from './browser.mjs';

const site = resolve(process.argv[2] ?? '');
const served = servedForTests(site);
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
                               'utf8');
const kTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'];

// A page in a new profile, past the terms unless `agree` is false.
async function open({ agree = true, ...options } = {}) {
  const context = await served.browser.newContext(options);
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error));
  await page.goto(`${served.url}/index.html`);
  if (agree) {
    await whenReady(page);
  } else {
    await page.waitForFunction(() => document.querySelector('#terms')?.checkVisibility());
  }
  return page;
}

// axe-core's violations of the WCAG 2.2 A and AA rules on the page as it is, one line each.
async function violations(page) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ content: axeSource });
  const found = await page.evaluate(async (tags) => {
    const result = await window.axe.run(document, { runOnly: { type: 'tag', values: tags } });
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(', ')}`);
  }, kTags);
  return found;
}

const text = (page, id) => page.locator(`#${id}`).textContent();
const focused = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return e.id || e.textContent || e.tagName;
});

// Presses Tab until the focus is on the element `selector` finds; fails after `limit` presses.
async function tabTo(page, selector, limit = 40) {
  for (let i = 0; i < limit; ++i) {
    if (await page.evaluate((s) => document.activeElement?.matches(s), selector)) return;
    await page.keyboard.press('Tab');
  }
  assert.fail(`Tab never reached ${selector}`);
}
const button = (name) => `button:text-is("${name}")`;
// The choice `name` pressed from the keyboard (the mouse goes through to the image under it).
async function choose(page, name) {
  await page.focus(button(name));
  await repaintAfter(page, () => page.keyboard.press('Enter'));
}

// Waits until the Simulation view has no task running and a simulation shown.
function simulated(page) {
  return page.waitForFunction(() => {
    const v = window.timer555Page.simulation();
    return v.task === '' && v.figures !== null;
  }, null, { timeout: 60000 });
}

// The typical request calculated, the design chosen from the keyboard.
async function calculated(page) {
  await choose(page, 'Design');
  await choose(page, 'Astable (Duty cycle > 50%)');
  await page.fill('#field1', '1000');
  await page.fill('#field2', '75');
  await repaintAfter(page, () => page.click('#calculate'));
}

describe('the page for everyone', () => {
  test('axe-core: no WCAG 2.2 A/AA violation on any page, dialog or the Simulation view',
       async () => {
    const terms = await open({ agree: false });
    assert.deepEqual(await violations(terms), [], 'the terms');
    await terms.context().close();

    const page = await open();
    const check = async (what) => assert.deepEqual(await violations(page), [], what);
    await check('the title page');
    for (const word of ['Design', 'Applications', 'Data', 'Help']) {
      await openMenu(page, word);
      await check(word);
    }
    await openApplication(page, 7);
    await check('an application');
    for (const choice of ['Selecting components', 'Typical Timer specifications']) {
      await openMenu(page, 'Data');
      await choose(page, choice);
      await check(choice);
    }
    await calculated(page);
    await check('a design after Calculate');
    await page.focus(button('C1 100nF'));
    await page.keyboard.press('Enter');
    await page.waitForSelector('#value-dialog', { state: 'visible' });
    await check('the value dialog');
    await page.fill('#value-input', '900');
    await page.keyboard.press('Enter');  // on to OK, as on the desktop
    await page.keyboard.press('Enter');
    await page.waitForSelector('#message', { state: 'visible' });
    await check('a message box');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#value-dialog', { state: 'hidden' });
    await page.click('#vout');
    await page.waitForSelector('#sim-view', { state: 'visible' });
    await check('the Simulation view');
    await simulated(page);
    await page.focus('#sim-model');
    await check('the Simulation view with its figures');
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  test('the typical request and its simulation with the keyboard alone', async () => {
    const page = await open();
    await tabTo(page, '#bar-choices button:first-child');
    await page.keyboard.press('Enter');
    // The design menu's first choice takes the focus; the arrow keys move among its four.
    await page.waitForFunction(() => document.activeElement?.textContent === 'Astable (Duty cycle > 50%)');
    await page.keyboard.press('ArrowDown');
    assert.equal(await focused(page), 'Astable (Duty cycle = 50%)');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.activeElement?.id === 'field1');
    await page.keyboard.type('1000');
    await page.keyboard.press('Enter');  // moves on, as on the desktop
    assert.equal(await focused(page), 'field2');
    await page.keyboard.type('75x');     // the x is refused
    assert.equal(await page.inputValue('#field2'), '75');
    await tabTo(page, '#calculate');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelector('#page-values').textContent !== '');
    const values = await text(page, 'page-values');
    for (const part of ['R1 7.214K', 'R2 3.607K', 'C1 100nF', 'tH = 750.0us', 'tL = 250.0us']) {
      assert.ok(values.includes(part), values);
    }
    assert.equal(await page.getAttribute('#page-values', 'aria-live'), 'polite');

    // A step of C1 up and back down, said again in the live region.
    await tabTo(page, '#arrow-up');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelector('#page-values').textContent.includes('C1 120nF'));
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'arrow-down');
    await page.keyboard.press('Space');
    await page.waitForFunction(() => document.querySelector('#page-values').textContent.includes('C1 100nF'));

    // "Timer" chosen for the arrows with the keyboard: the arrows step the timer.
    await tabTo(page, '#step-c1');
    await page.keyboard.press('ArrowRight');
    assert.equal(await page.isChecked('#step-timer'), true);
    await tabTo(page, '#arrow-up');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelector('#page-values').textContent.includes('556'));

    // The Vout panel's hint, a tooltip for the mouse, shows as text while it has the focus.
    assert.equal(await page.isVisible('#vout-hint'), false);
    await tabTo(page, '#vout');
    assert.equal(await page.getAttribute('#vout', 'aria-label'), 'Simulate this design');
    assert.ok(await page.isVisible('#vout-hint'));
    assert.equal(await text(page, 'vout-hint'), await page.getAttribute('#vout', 'title'));
    await page.keyboard.press('Enter');
    await page.waitForSelector('#sim-view', { state: 'visible' });
    await simulated(page);
    // Escape in a dialog over the view is the dialog's own; in the view, or on the Vout panel,
    // it closes the view and the focus is back on the Vout panel.
    await page.focus(button('R1 7.214K'));
    await page.keyboard.press('Enter');
    await page.waitForSelector('#value-dialog', { state: 'visible' });
    await page.keyboard.press('Escape');
    await page.waitForSelector('#value-dialog', { state: 'hidden' });
    assert.ok(await page.isVisible('#sim-view'));
    await tabTo(page, '#sim-supply');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#sim-view', { state: 'hidden' });
    assert.equal(await focused(page), 'vout');
    assert.ok(await page.isVisible('#vout-hint'));
    await page.keyboard.press('Enter');
    await simulated(page);
    assert.equal(await focused(page), 'vout');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#sim-view', { state: 'hidden' });
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  test('the value dialog and a message box are modal: named, focus inside and kept, Escape',
       async () => {
    const page = await open();
    await calculated(page);
    await page.focus(button('R1 7.214K'));
    await page.keyboard.press('Enter');
    await page.waitForSelector('#value-dialog', { state: 'visible' });
    assert.equal(await focused(page), 'value-input');
    assert.equal(await page.getByRole('dialog', { name: 'R1' }).count(), 1);
    // Tab goes round the dialog's field, OK and Close, and nothing behind it.
    const seen = new Set();
    for (let i = 0; i < 7; ++i) {
      await page.keyboard.press('Tab');
      seen.add(await focused(page));
    }
    assert.deepEqual([...seen].sort(), ['value-cancel', 'value-input', 'value-ok']);
    // Escape is Cancel: the focus is back on R1, which is unchanged.
    await page.fill('#value-input', '7.5');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#value-dialog', { state: 'hidden' });
    assert.equal(await focused(page), 'R1 7.214K');
    assert.ok((await text(page, 'page-values')).includes('R1 7.214K'));
    // A refused value: a message over the dialog, with its own name, the focus kept on its OK;
    // Escape is its OK, and the focus comes back to R1 when the dialog has closed.
    await page.keyboard.press('Enter');
    await page.waitForSelector('#value-dialog', { state: 'visible' });
    await page.fill('#value-input', '1');
    await page.keyboard.press('Enter');
    assert.equal(await focused(page), 'value-ok');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#message', { state: 'visible' });
    assert.equal(await page.getByRole('alertdialog', { name: 'Error' }).count(), 1);
    assert.equal(await focused(page), 'message-ok');
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'message-ok');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#message', { state: 'hidden' });
    await page.waitForSelector('#value-dialog', { state: 'hidden' });
    assert.equal(await focused(page), 'R1 7.214K');
    assert.ok((await text(page, 'page-values')).includes('R1 7.214K'));
    await page.context().close();
  });

  test('the terms are a named dialog with their text, the focus kept inside', async () => {
    const page = await open({ agree: false });
    assert.equal(await page.getByRole('dialog', { name: 'Terms of use' }).count(), 1);
    assert.ok((await text(page, 'terms-lines')).length > 100);
    assert.equal(await focused(page), 'terms-agree');
    for (let i = 0; i < 3; ++i) await page.keyboard.press('Tab');
    assert.ok(['terms-agree', 'terms-decline'].includes(await focused(page)));
    await page.keyboard.press('Enter');
    await page.context().close();
  });

  test('the pages as text: headings, notes, a table, help', async () => {
    const page = await open();
    assert.equal(await text(page, 'page-heading'), '555 Timer Design');
    await openApplication(page, 1);
    assert.equal(await text(page, 'page-heading'), 'Triggering in monostable mode');
    assert.ok((await text(page, 'page-lines')).includes('Trigger pulse must be shorter'));
    await openMenu(page, 'Data');
    await choose(page, 'Typical Timer specifications');
    assert.equal(await page.locator('#page-table tr').count(), 12);
    assert.equal(await page.locator('#page-table th[scope=col]').count(), 5);
    assert.equal(await page.locator('#page-table tbody tr').first().textContent(),
                 'Vcc4.5 - 182 - 18V');
    await openMenu(page, 'Help');
    assert.ok((await page.locator('#page-lines p').count()) >= 6);
    // A sentence the page wraps reads as one paragraph.
    assert.equal(await page.locator('#page-lines p', { hasText: 'values, place cursor over' })
      .count(), 1);
    // From the keyboard: an application chosen, the focus on its page; Help, the focus stays on
    // the bar's word.
    await choose(page, 'Applications');
    await choose(page, 'Frequency divider');
    assert.equal(await focused(page), 'page');
    await choose(page, 'Help');
    assert.equal(await focused(page), 'Help');
    await page.context().close();
  });
});

// The window's box, the canvases' device pixels against their size on the screen.
function layout(page) {
  return page.evaluate(() => {
    const box = (id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    };
    const crisp = ['bar', 'content', 'vout', 'calculate', 'arrows'].map((id) => {
      const canvas = document.getElementById(id);
      const r = canvas.getBoundingClientRect();
      if (r.width === 0) return null;
      return { id, x: canvas.width / (r.width * devicePixelRatio),
               y: canvas.height / (r.height * devicePixelRatio) };
    }).filter(Boolean);
    return { window: box('timer555'), gb1: box('gb1'), gb2: box('gb2'), gb3: box('gb3'),
             up: box('arrow-up'), down: box('arrow-down'), crisp,
             width: document.documentElement.clientWidth };
  });
}

function assertCrisp(shown) {
  for (const c of shown.crisp) {
    assert.ok(Math.abs(c.x - 1) < 0.02 && Math.abs(c.y - 1) < 0.02, JSON.stringify(c));
  }
}

// The smallest text the page shows outside the canvases, in CSS pixels on the screen.
function smallestText(page) {
  return page.evaluate(() => {
    let smallest = Infinity;
    let where = '';
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    while (walker.nextNode()) {
      const node = walker.currentNode;
      const element = node.parentElement;
      if (!node.textContent.trim() || !element.checkVisibility() ||
          element.closest('.sr-only, .choices')) continue;
      const rect = element.getBoundingClientRect();
      if (rect.width === 0) continue;
      const size = parseFloat(getComputedStyle(element).fontSize) *
                   (rect.height / element.offsetHeight || 1);
      if (size < smallest) {
        smallest = size;
        where = node.textContent.trim();
      }
    }
    return { smallest, where };
  });
}

describe('any screen', () => {
  test('at 1920 x 1080 the window is centred, at least 1.5 times its size and crisp', async () => {
    const page = await open({ viewport: { width: 1920, height: 1080 } });
    await calculated(page);
    const shown = await layout(page);
    assert.ok(shown.window.width >= 1.5 * 650 && shown.window.height >= 1.5 * 350,
              JSON.stringify(shown.window));
    const margin = shown.width - shown.window.left - shown.window.width;
    assert.ok(Math.abs(shown.window.left - margin) <= 1, JSON.stringify(shown.window));
    assertCrisp(shown);
    await page.context().close();
  });

  test('at 390 x 844 the content area and the input panel stack at the full width', async () => {
    const page = await open({ agree: false, viewport: { width: 390, height: 844 },
                              deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    // The terms first, whole on the screen.
    const terms = await page.locator('#terms .legal').boundingBox();
    assert.ok(terms.x >= 0 && terms.y >= 0 && terms.x + terms.width <= 390 &&
              terms.y + terms.height <= 844, JSON.stringify(terms));
    assert.ok((await smallestText(page)).smallest >= 12);
    await page.tap('#terms-agree');
    await whenReady(page);
    await calculated(page);
    // Nothing hovers on a touch screen: the Vout panel's hint is shown as text.
    assert.ok(await page.isVisible('#vout-hint'));
    const shown = await layout(page);
    assert.ok(Math.abs(shown.window.width - 390) < 1, JSON.stringify(shown.window));
    for (const group of [shown.gb1, shown.gb2, shown.gb3]) {
      assert.ok(Math.abs(group.left) < 1 && Math.abs(group.width - 390) < 2, JSON.stringify(group));
    }
    assert.ok(shown.gb1.top >= 350 * (390 / 650) && shown.gb2.top > shown.gb1.top &&
              shown.gb3.top > shown.gb2.top, JSON.stringify(shown));
    for (const arrow of [shown.up, shown.down]) {
      assert.ok(arrow.width >= 44 && arrow.height >= 44, JSON.stringify(arrow));
    }
    // The bar as wide as its words, the last one on the screen: its words, 19 of the bar's 42
    // pixels high, at 12 CSS pixels or more.
    const words = await page.locator('#bar-choices button').evaluateAll((buttons) =>
      buttons.map((b) => b.getBoundingClientRect().toJSON()));
    assert.equal(words.length, 5);
    for (const word of words) {
      assert.ok((word.height * 19) / 42 >= 12 && word.right <= 390, JSON.stringify(word));
    }
    const { smallest, where } = await smallestText(page);
    assert.ok(smallest >= 12, `"${where}" at ${smallest} px`);
    assertCrisp(shown);
    assert.deepEqual(await violations(page), [], 'the design on the phone');
    // A finger on the arrows steps C1.
    await page.tap('#arrow-up');
    await page.waitForFunction(() => document.querySelector('#page-values').textContent.includes('C1 120nF'));
    // The value dialog on the phone: inside the screen and its text readable.
    await page.tap('#content', { position: await partAt(page, 'C1') });
    await page.waitForSelector('#value-dialog', { state: 'visible' });
    const dialog = await page.locator('#value-dialog form').boundingBox();
    assert.ok(dialog.x >= 0 && dialog.x + dialog.width <= 390, JSON.stringify(dialog));
    assert.ok((await smallestText(page)).smallest >= 12);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  // The phone of the README's picture: its texts under the window, read at their own size.
  const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true,
                  isMobile: true };

  // The page's texts as shown: each text element's box on the screen and its size in CSS pixels
  // there, and the boxes of the window's last group, of the footer and of the table's box; read
  // in the frame after the next, once the window has taken the texts' new height.
  const shownText = (page) => page.evaluate(async () => {
    for (let i = 0; i < 2; ++i) await new Promise((done) => requestAnimationFrame(done));
    const box = (element) => element.getBoundingClientRect().toJSON();
    const texts = [...document.querySelectorAll('#page-text :is(h2, p, th, td)')]
      .filter((element) => element.textContent.trim() !== '')
      .map((element) => {
        const r = box(element);
        return { id: element.id, text: element.textContent, ...r,
                 size: parseFloat(getComputedStyle(element).fontSize) *
                       (r.height / element.offsetHeight) };
      });
    const groups = ['gb1', 'gb2', 'gb3'].map((id) => document.getElementById(id))
      .filter((group) => !group.hidden);
    const last = groups.at(-1) ?? document.getElementById('content');
    return { texts, lastGroup: box(last),
             footer: box(document.querySelector('footer')),
             tableBox: box(document.querySelector('.table-box')),
             all: box(document.getElementById('page-text')),
             pageWidth: document.documentElement.scrollWidth };
  });

  // Every text shown whole, inside the screen's width, at 14 CSS pixels or more, between the
  // window's images and the footer; gives the texts shown by id (or by text when without one).
  function assertReadable(shown, what) {
    const visible = shown.texts.filter((t) => t.width > 1 && t.height > 1);
    assert.ok(visible.length > 0, `${what}: no text shown`);
    for (const t of visible) {
      assert.ok(t.size >= 14 && t.left >= 0 && t.right <= 390 + 0.5 &&
                t.top >= shown.lastGroup.bottom && t.bottom <= shown.footer.top,
                `${what}: ${JSON.stringify(t)}, the last group ${JSON.stringify(shown.lastGroup)}`);
    }
    assert.ok(shown.pageWidth <= 390, `${what}: the page is ${shown.pageWidth} px wide`);
    return new Map(visible.map((t) => [t.id || t.text, t.text]));
  }

  test('at 390 x 844 the page\'s texts are shown under the window at 14 CSS pixels or more',
       async () => {
    const page = await open(phone);
    await calculated(page);
    const session = () => page.evaluate(() => window.timer555Page.pageText());
    let shown = assertReadable(await shownText(page), 'the design');
    // The values as the session gives them, in place of the schematic's line, which they repeat.
    const calculatedText = await session();
    assert.equal(shown.get('page-values'), calculatedText.values);
    assert.ok(shown.get('page-values').includes('R1 7.214K'), shown.get('page-values'));
    assert.equal(shown.get('page-heading'), 'Astable, Duty Cycle > 50%');
    assert.deepEqual(calculatedText.lines,
                     ['Schematic: Timer 555, R1 7.214K, R2 3.607K, C1 100nF']);
    assert.ok(!shown.has(calculatedText.lines[0]), JSON.stringify([...shown]));
    // A step of C1 by a finger: shown, and written once into the live region.
    await page.evaluate(() => {
      window.valueWrites = 0;
      new MutationObserver((records) => (window.valueWrites += records.length))
        .observe(document.getElementById('page-values'),
                 { childList: true, characterData: true, subtree: true });
    });
    await page.tap('#arrow-up');
    await page.waitForFunction(() =>
      document.querySelector('#page-values').textContent.includes('C1 120nF'));
    shown = assertReadable(await shownText(page), 'the design after a step');
    assert.equal(shown.get('page-values'), (await session()).values);
    assert.equal(await page.evaluate(() => window.valueWrites), 1);
    const { smallest, where } = await smallestText(page);
    assert.ok(smallest >= 12, `"${where}" at ${smallest} px`);
    const arrows = await layout(page);
    for (const arrow of [arrows.up, arrows.down]) {
      assert.ok(arrow.width >= 44 && arrow.height >= 44, JSON.stringify(arrow));
    }
    assert.deepEqual(await violations(page), [], 'the design on the phone');

    await openApplication(page, 7);
    shown = assertReadable(await shownText(page), 'application 7');
    assert.equal(shown.get('page-heading'), 'Long interval timer');
    assert.ok([...shown.values()].some((t) => t.includes('Can cascade counter/dividers')),
              JSON.stringify([...shown]));
    assert.deepEqual(await violations(page), [], 'an application on the phone');

    await openMenu(page, 'Data');
    await choose(page, 'Typical Timer specifications');
    const table = await shownText(page);
    shown = assertReadable(table, 'the specifications');
    // Every cell the session gives is shown.
    const cells = await page.evaluate(() =>
      window.timer555Page.pageText().table.flat().filter((cell) => cell.trim() !== '').length);
    assert.ok(cells >= 50, `${cells} cells`);
    assert.equal(table.texts.filter((t) => t.width > 1 && t.id === '').length, cells);
    assert.ok(shown.has('Threshhold current') && shown.has('MHz'), JSON.stringify([...shown]));
    assert.ok(table.tableBox.right <= 390, JSON.stringify(table.tableBox));
    assert.deepEqual(await violations(page), [], 'a data page on the phone');

    await openMenu(page, 'Help');
    shown = assertReadable(await shownText(page), 'help');
    assert.ok([...shown.values()].some((t) => t.includes('Click on calculate')));
    assert.deepEqual(page.errors, []);
    await page.context().close();

    // On a wide screen the texts stay for screen readers only: the window as it was.
    const wide = await open({ viewport: { width: 900, height: 600 } });
    await calculated(wide);
    const hidden = await shownText(wide);
    assert.ok(hidden.texts.length >= 3 && hidden.all.width <= 1 && hidden.all.height <= 1,
              JSON.stringify(hidden));
    assert.equal(await wide.evaluate(() => document.getElementById('stage').offsetHeight), 350);
    await wide.context().close();
  });

  // The content area's device pixels, as base64 RGBA, with the canvas's size and its box.
  const contentPixels = (page) => page.evaluate(() => {
    const canvas = document.getElementById('content');
    const copy = new OffscreenCanvas(canvas.width, canvas.height).getContext('2d');
    copy.drawImage(canvas, 0, 0);
    const bytes = copy.getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    return { width: canvas.width, height: canvas.height,
             shown: canvas.getBoundingClientRect().width, rgba: btoa(text) };
  });

  test('a pinch zoom paints the window for the device pixels it is shown at, up to 4 a CSS ' +
       'pixel', async () => {
    const page = await open(phone);
    await calculated(page);
    const cdp = await page.context().newCDPSession(page);
    // Waits until the content area is painted at `ratio` device pixels per CSS pixel.
    const pinched = async (zoom, ratio) => {
      await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: zoom });
      await page.waitForFunction(([z, r]) => {
        const canvas = document.getElementById('content');
        return visualViewport.scale === z &&
               canvas.width === Math.round(canvas.getBoundingClientRect().width * r);
      }, [zoom, ratio]);
      return contentPixels(page);
    };
    const zoomed = await pinched(2, 4);
    // The same drawing as a screen of 4 device pixels to the CSS pixel paints unzoomed.
    const dense = await open({ ...phone, deviceScaleFactor: 4 });
    await calculated(dense);
    const reference = await contentPixels(dense);
    await dense.context().close();
    assert.deepEqual([zoomed.width, zoomed.height], [reference.width, reference.height]);
    const a = Buffer.from(zoomed.rgba, 'base64');
    const b = Buffer.from(reference.rgba, 'base64');
    let differing = 0;
    for (let i = 0; i < a.length; i += 4) if (a.readUInt32LE(i) !== b.readUInt32LE(i)) ++differing;
    assert.equal(differing, 0, 'pixels of the zoomed content area unlike the denser screen\'s');
    const values = await page.evaluate(() => window.timer555Page.pageText().values);
    assert.ok(values.includes('C1 100nF'), values);
    // Bounded however far the fingers go, and back to the screen's own once zoomed out.
    await pinched(5, 4);
    await pinched(1, 2);
    assertCrisp(await layout(page));
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  test('a change of zoom after load paints the window again at the new resolution', async () => {
    const page = await open({ viewport: { width: 1600, height: 1000 } });
    await calculated(page);
    await page.click('#vout');
    await simulated(page);
    const cdp = await page.context().newCDPSession(page);
    // A zoom as the browser makes it: more device pixels per CSS pixel, fewer CSS pixels.
    for (const ratio of [1.25, 2]) {
      const before = await page.evaluate(() => Number(document.documentElement.dataset.paints));
      await cdp.send('Emulation.setDeviceMetricsOverride',
                     { width: 1600 / ratio, height: 1000 / ratio, deviceScaleFactor: ratio,
                       mobile: false });
      await page.waitForFunction(([n, r]) => {
        const canvas = document.getElementById('content');
        const shown = canvas.getBoundingClientRect().width * devicePixelRatio;
        return devicePixelRatio === r && Number(document.documentElement.dataset.paints) > n &&
               Math.abs(canvas.width / shown - 1) < 0.02;
      }, [before, ratio]);
      assertCrisp(await layout(page));
      const ink = await page.evaluate(() => {
        // Read from a copy: the page's own canvas is not one the browser expects to be read back.
        const canvas = document.getElementById('content');
        const copy = new OffscreenCanvas(canvas.width, canvas.height).getContext('2d');
        copy.drawImage(canvas, 0, 0);
        const data = copy.getImageData(0, 0, canvas.width, canvas.height).data;
        let dark = 0;
        for (let i = 0; i < data.length; i += 4) if (data[i] < 128) ++dark;
        return dark;
      });
      assert.ok(ink > 1000, `the schematic at ${ratio}: ${ink} dark pixels`);
      // The Simulation view's plot too: a device pixel to each of its pixels on the screen.
      await page.waitForFunction(() => {
        const plot = document.getElementById('sim-plot');
        const shown = plot.getBoundingClientRect();
        return Math.abs(plot.width - shown.width * devicePixelRatio) <= 1 &&
               Math.abs(plot.height - shown.height * devicePixelRatio) <= 1;
      });
      assert.ok((await text(page, 'page-values')).includes('C1 100nF'));
    }
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
});

// The middle of part `name` on the content area, in the canvas's CSS pixels.
async function partAt(page, name) {
  const r = await page.evaluate((part) => window.timer555Page.hitRect(part), name);
  const box = await page.locator('#content').boundingBox();
  const size = await page.evaluate(() => window.timer555Page.size('content'));
  return { x: (((r.left + r.right) / 2) * box.width) / size.width,
           y: (((r.top + r.bottom) / 2) * box.height) / size.height };
}
