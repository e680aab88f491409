// Design links in Debian's Chromium: the address follows the design a user makes, a new page on
// that address sets up the same design (and the Simulation view's choices), the back button goes
// through the designs made, a bad link says why and shows the title page, "Copy link" copies the
// address, and the native tool reads the same link to the same numbers.
//
//   node link_in_chromium.mjs SITE [TIMER555-CLI]
import { spawnSync } from 'node:child_process';
import { resolve } from 'node:path';
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { openDesign, repaintAfter, typeDesign, whenReady } from './browser.mjs';
import { servedForTests } from './chromium.mjs';

const site = resolve(process.argv[2] ?? '');
const cli = process.argv[3] && resolve(process.argv[3]);

const served = servedForTests(site);

// The design's values as the module holds them; on a page not calculated, only what it shows
// (values an earlier design left stay there, hidden).
async function figures(page) {
  const f = await page.evaluate(() => window.timer555Page.designFigures());
  if (f.calculated) return f;
  return { mode: f.mode, field1: f.field1, field2: f.field2, timerKind: f.timerKind, c1: f.c1 };
}
const hash = (page) => page.evaluate(() => location.hash);

// A page of `context` on `fragment`, once the window is up and the address's link set up.
async function openAt(context, fragment = '') {
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error));
  page.on('console', (message) => {
    if (message.type() === 'error') page.errors.push(message.text());
  });
  await page.goto(`${served.url}/index.html${fragment}`);
  await whenReady(page);
  await page.waitForFunction(() => document.documentElement.dataset.link !== undefined);
  return page;
}

// Does `action`, which changes the design, and waits for the address to follow.
async function changeDesign(page, action) {
  const before = await hash(page);
  await repaintAfter(page, action);
  await page.waitForFunction((h) => location.hash !== h, before);
  return hash(page);
}

// The point of the content area's part `name` in the page.
async function partPoint(page, name) {
  const r = await page.evaluate((n) => window.timer555Page.hitRect(n), name);
  const box = await page.locator('canvas#content').boundingBox();
  return { x: box.x + (r.left + r.right) / 2, y: box.y + (r.top + r.bottom) / 2 };
}

async function typeValue(page, part, typed) {
  const at = await partPoint(page, part);
  await page.mouse.move(at.x, at.y);
  await page.mouse.down();
  await page.mouse.up();
  await page.waitForSelector('#value-dialog', { state: 'visible' });
  await page.fill('#value-input', typed);
  await page.click('#value-ok');
  await page.waitForSelector('#value-dialog', { state: 'hidden' });
}

async function clickArrow(page, up) {
  const box = await page.locator('canvas#arrows').boundingBox();
  await page.mouse.click(box.x + (up ? 0.2 : 0.8) * box.width, box.y + box.height / 2);
}

// The design made step by step, with the address and the figures after each step.
async function makeDesign(page) {
  const steps = [];
  const keep = async (name) => steps.push({ name, hash: await hash(page), figures: await figures(page) });
  await openDesign(page, 3);
  await page.waitForFunction(() => location.hash !== '');
  await keep('the design page');
  await typeDesign(page, '1000', '25');
  await changeDesign(page, () => page.click('#calculate'));
  await keep('calculated');
  await changeDesign(page, () => clickArrow(page, true));
  await keep('C1 stepped up');
  await page.check('#step-timer');
  await changeDesign(page, () => clickArrow(page, true));
  await keep('a 556 drawn');
  await changeDesign(page, () => typeValue(page, 'R1', '2.7'));
  await keep('R1 typed');
  return steps;
}

describe('design links', () => {
  test('a new page on the address sets up the design; the back button goes through the designs',
       async () => {
    const context = await served.browser.newContext();
    const page = await openAt(context);
    assert.equal(await hash(page), '');
    assert.equal(await page.isVisible('#copy-link'), false);
    const steps = await makeDesign(page);
    assert.equal(new Set(steps.map((s) => s.hash)).size, steps.length, 'a new address each step');
    const last = steps.at(-1);
    assert.match(last.hash, /^#v=1&mode=3&f1=1000&f2=25&step=/);
    assert.ok(last.figures.calculated && last.figures.timerKind === 2, JSON.stringify(last.figures));

    // The Simulation view's choices join the link while it is open.
    await page.click('#vout');
    await page.waitForSelector('#sim-view', { state: 'visible' });
    await page.waitForFunction(() => location.hash.includes('&model=bipolar&vcc=9'));
    await page.selectOption('#sim-model', 'cmos');
    await page.waitForFunction(() => location.hash.includes('&model=cmos&vcc=9'));
    const simulated = await hash(page);

    const again = await openAt(context, simulated);
    assert.equal(await hash(again), simulated);
    assert.deepEqual(await figures(again), last.figures);
    assert.equal(await again.isVisible('#sim-view'), true);
    assert.equal(await again.inputValue('#sim-model'), 'cmos');
    assert.equal(await again.inputValue('#sim-supply'), '9');
    assert.deepEqual(again.errors, []);

    // Back through the view's choices to each design made, and to the title page the first
    // address showed.
    for (let i = steps.length - 1; i >= 0; --i) {
      // The entries of the view's two choices lie between the last design and the new page.
      for (let entries = 0; entries < 3; ++entries) {
        await page.goBack({ timeout: 5000 });
        await page.waitForFunction(() => document.documentElement.dataset.link === location.hash.slice(1));
        if (await hash(page) === steps[i].hash) break;
      }
      assert.equal(await hash(page), steps[i].hash, steps[i].name);
      assert.deepEqual(await figures(page), steps[i].figures, steps[i].name);
    }
    assert.equal(await page.isVisible('#sim-view'), false);
    await page.goBack();
    await page.waitForFunction(() => document.documentElement.dataset.link === '');
    assert.equal((await page.evaluate(() => window.timer555Page.view())).caption, 'Version 1.3');
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  // [what, the fragment, its sentence]
  const bad = [
    ['a value out of range', '#v=1&mode=1&f1=1000&f2=75&step=0,9&r1=1e400', "This link's R1 is not valid."],
    ['odd characters', '#v=1&mode=1&f1=%00%FF', "This link's first field is not valid."],
    ['a huge fragment', `#v=1&mode=1&f1=${'9'.repeat(100000)}`, 'This link is too long to hold a design.'],
  ];
  for (const [what, fragment, sentence] of bad) {
    test(`a bad link says why and opens the title page: ${what}`, async () => {
      const context = await served.browser.newContext();
      const page = await context.newPage();
      await page.goto(`${served.url}/index.html${fragment}`);
      await whenReady(page);
      await page.waitForSelector('#message', { state: 'visible' });
      assert.equal(await page.textContent('#message-text'), sentence);
      await page.click('#message-ok');
      await page.waitForFunction(() => document.documentElement.dataset.link === '' &&
                                       location.hash === '');
      const view = await page.evaluate(() => window.timer555Page.view());
      assert.equal(view.caption, 'Version 1.3');
      assert.equal(view.panel.visible, false);
      await context.close();
    });
  }

  test('"Copy link" copies the address of the design', async () => {
    const context = await served.browser.newContext();
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: served.url });
    const page = await openAt(context, '#v=1&mode=1&f1=1000&f2=75&step=0,9');
    await page.click('#copy-link');
    await page.waitForFunction(() => document.getElementById('link-status').textContent !== '');
    assert.equal(await page.textContent('#link-status'), 'Link copied.');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()),
                 `${served.url}/index.html#v=1&mode=1&f1=1000&f2=75&step=0,9&timer=555`);
    await context.close();
  });

  test('the native tool reads the page\'s link to the same numbers', { skip: !cli }, async () => {
    const context = await served.browser.newContext();
    const page = await openAt(context);
    const { figures: shown } = (await makeDesign(page)).at(-1);
    const url = await page.evaluate(() => location.href);
    const run = spawnSync(cli, ['design', '--link', url, '--json'], { encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    const native = JSON.parse(run.stdout);
    assert.deepEqual(
      [native.c1, native.r1, native.r2, native.high_time, native.low_time, native.cap_step_index,
       native.cap_decade, native.frequency_text, native.duty_text],
      [shown.c1, shown.r1, shown.r2, shown.highTime, shown.lowTime, shown.capStepIndex,
       shown.capDecade, shown.field1, shown.field2]);
    await context.close();
  });
});
