// The Simulation view in Debian's Chromium: the calculated design simulated by the page's own
// simulator (ngspice in WebAssembly, in a worker) from a click on the Vout panel, against the
// native tool's simulation of the same design; the compensation and its Apply; a deck the
// simulator cannot run; the page answering while the simulator loads and runs.
//
//   node simulation_in_chromium.mjs SITE TIMER555-CLI
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { openDesign, paints, repaintAfter, servedForTests, whenReady } from './browser.mjs';
import { allowConsole } from './chromium.mjs';

const site = resolve(process.argv[2] ?? '');
const cli = resolve(process.argv[3] ?? '');

const served = servedForTests(site);

const view = (page) => page.evaluate(() => window.timer555Page.simulation());

// A page in a new profile with design `mode` calculated for the typed fields; `prepare` sets up
// the context (made with `options`) before the page loads.
async function calculated(mode, field1, field2, prepare = async () => {}, options = {}) {
  const context = await served.browser.newContext(options);
  await prepare(context);
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error));
  await page.goto(`${served.url}/index.html`);
  await whenReady(page);
  await openDesign(page, mode);
  await page.waitForSelector('#gb1', { state: 'visible' });
  await page.fill('#field1', field1);
  if (field2 !== null) await page.fill('#field2', field2);
  await repaintAfter(page, () => page.click('#calculate'));
  return page;
}

// Waits until the view has no task running and a simulation shown; returns the view.
async function settled(page) {
  await page.waitForFunction(() => {
    const v = window.timer555Page.simulation();
    return v.task === '' && v.figures !== null;
  }, null, { timeout: 60000 });
  return view(page);
}

async function simulateFromVout(page) {
  await page.click('#vout');
  await page.waitForSelector('#sim-view', { state: 'visible' });
  return settled(page);
}

// Compensate, and wait until its values can be applied.
async function compensated(page) {
  await page.click('#sim-compensate');
  await page.waitForFunction(() => window.timer555Page.simulation().task === '' &&
                                   !document.querySelector('#sim-apply').disabled,
                             null, { timeout: 60000 });
}

function nativeSimulation(args) {
  const run = spawnSync(cli, ['simulate', '--json', ...args], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return JSON.parse(run.stdout).simulation;
}

// The page's figure name and the native tool's.
const kFigures = [['frequency', 'frequency'], ['dutyCycle', 'duty_cycle'],
                  ['highTime', 'high_time'], ['lowTime', 'low_time'],
                  ['pulseLength', 'pulse_length']];

function assertClose(got, want, tolerancePercent, what) {
  assert.ok(Math.abs(got / want - 1) * 100 <= tolerancePercent,
            `${what}: ${got} against ${want} (within ${tolerancePercent} %)`);
}

describe('the Simulation view', () => {
  // [name, mode, field 1, field 2 (null: not typed), the native tool's design options]
  const designs = [
    ['mode 1, 1000 Hz at 75 %', 1, '1000', '75', ['--frequency', '1000', '--duty', '75']],
    ['mode 2, 1000 Hz', 2, '1000', null, ['--frequency', '1000']],
    ['mode 3, 1000 Hz at 25 %', 3, '1000', '25', ['--frequency', '1000', '--duty', '25']],
    ['mode 4, a pulse of 1 ms', 4, '0.001', null, ['--pulse', '0.001']],
  ];
  for (const [name, mode, field1, field2, options] of designs) {
    test(`${name}: the figures of the native tool's simulation`, async () => {
      const page = await calculated(mode, field1, field2);
      assert.equal(await page.getAttribute('#vout', 'title'), 'Click to simulate this design');
      assert.equal(await page.$eval('#vout', (e) => getComputedStyle(e).cursor), 'pointer');
      const shown = await simulateFromVout(page);
      const want = nativeSimulation(['--mode', String(mode), ...options, '--model', 'bipolar',
                                     '--vcc', '9']);
      assert.equal(shown.figures.ok, true, shown.status);
      let compared = 0;
      for (const [ours, theirs] of kFigures) {
        if (want[theirs] === null || want[theirs] === undefined) {
          assert.equal(shown.figures.simulated[ours], null, ours);
          continue;
        }
        assertClose(shown.figures.simulated[ours], want[theirs], 0.01, ours);
        compared += 1;
      }
      assert.ok(compared >= 1);
      // The table and the status line say what the module says.
      const rows = await page.$$eval(
        '#sim-table tbody tr', (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent)));
      assert.deepEqual(rows, shown.rows.map((r) => [r.name, r.ideal, r.simulated, r.error]));
      assert.equal(rows[0][0], mode === 4 ? 'Pulse length' : 'Frequency');
      assert.match(await page.textContent('#sim-status'), /Simulated with the bipolar timer model/);
      // The plot is painted at the view's width.
      const plot = await page.evaluate(() => window.timer555Page.size('plot'));
      assert.ok(plot.width >= 200 && plot.height === 300, JSON.stringify(plot));
      // It shows the run's waveform (painted once the run is in, not only the empty frame the
      // run starts with): the output trace, in its own colour, crosses the plot.
      const traced = await page.$eval('#sim-plot', (canvas) => {
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let count = 0;
        for (let i = 0; i < data.length; i += 4) {
          if (data[i] === 0 && data[i + 1] === 0 && data[i + 2] === 200) count += 1;
        }
        return count;
      });
      assert.ok(traced >= plot.width / 2, `${traced} pixels of the output trace`);
      assert.deepEqual(page.errors, []);
      await page.context().close();
    });
  }

  test('the Vout panel simulates only a calculated design', async () => {
    const page = await (await served.browser.newContext()).newPage();
    await page.goto(`${served.url}/index.html`);
    await whenReady(page);
    await openDesign(page, 1);
    assert.equal(await page.getAttribute('#vout', 'title'), '');
    await page.fill('#field1', '1000');
    await page.fill('#field2', '75');
    await repaintAfter(page, () => page.click('#calculate'));
    assert.equal(await page.getAttribute('#vout', 'title'), 'Click to simulate this design');
    // A refused request leaves no design.
    await page.fill('#field1', '9999999');
    await page.click('#calculate');
    await page.waitForSelector('#message', { state: 'visible' });
    await page.click('#message-ok');
    await page.waitForSelector('#message', { state: 'hidden' });
    assert.equal(await page.getAttribute('#vout', 'title'), '');
    assert.notEqual(await page.$eval('#vout', (e) => getComputedStyle(e).cursor), 'pointer');
    await page.click('#vout');
    assert.equal(await page.isVisible('#sim-view'), false);
    await page.context().close();
  });

  test('the below-50 % design compensated and applied meets 1 kHz at 25 %', async () => {
    const page = await calculated(3, '1000', '25');
    const first = await simulateFromVout(page);
    await compensated(page);
    assert.match(await page.textContent('#sim-compensation'), /^Compensated: R1 = /);
    const before = await paints(page);
    await page.click('#sim-apply');
    // The stored values are calculated again and simulated again.
    await page.waitForFunction((n) => Number(document.documentElement.dataset.paints) > n, before);
    const applied = await settled(page);
    assert.notEqual(applied.figures.r1, first.figures.r1);
    assertClose(applied.figures.simulated.frequency, 1000, 0.5, 'frequency');
    assertClose(applied.figures.simulated.dutyCycle, 0.25, 0.5, 'duty cycle');
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  // [the fault, the line the tests' hook puts into the next deck]. The engine reports either
  // after a while (a missing file ends ngspice's process; an unknown part has it read the deck
  // again), before or after the time limit by the machine's speed: the status says one or the
  // other.
  const says = ['The simulation failed: ngspice could not run the netlist.',
                'The simulation took longer than 2 s and was stopped.'];
  const faults = [
    ['an unknown subcircuit', 'X99 out 0 test_hook_missing'],
    ['a missing file', '.include /test-hook/missing.lib'],
  ];
  for (const [name, line] of faults) {
    test(`a deck with ${name} gives the message, and the next run works`, async () => {
      const page = await calculated(1, '1000', '75');
      await simulateFromVout(page);
      await page.evaluate((l) => window.timer555Page.failNextDeck(l), line);
      await page.selectOption('#sim-model', 'cmos');
      const shown = await settled(page);
      assert.equal(shown.figures.ok, false);
      assert.ok(says.includes(shown.status), shown.status);
      assert.equal(await page.textContent('#sim-status'), shown.status);
      await page.selectOption('#sim-model', 'bipolar');
      const again = await settled(page);
      assert.equal(again.figures.ok, true, again.status);
      assert.ok(again.figures.simulated.frequency > 0);
      await page.context().close();
    });
  }

  test('the page answers while the simulator loads and runs', async () => {
    const page = await calculated(1, '1000', '75');
    // The view's task at each press on the navigation bar, noted before the page acts on it.
    await page.evaluate(() => {
      window.tasksAtPress = [];
      document.querySelector('#bar').addEventListener('pointerdown', () => {
        window.tasksAtPress.push(window.timer555Page.simulation().task);
      }, { capture: true });
    });
    await page.click('#vout');
    assert.equal(await page.evaluate(() => window.timer555Page.simulation().task), 'simulation');
    assert.equal(await page.isVisible('#sim-progress'), true, 'progress while the engine loads');
    assert.equal(await page.textContent('#sim-progress-text'), 'Starting the simulator\u2026');
    // While the simulation is pending, a field takes input ...
    await page.fill('#field1', '2000');
    const typed = await page.evaluate(() => ({
      value: document.querySelector('#field1').value,
      task: window.timer555Page.simulation().task,
    }));
    assert.deepEqual(typed, { value: '2000', task: 'simulation' });
    // ... and the navigation bar opens the help, which leaves no design to simulate.
    const help = await page.evaluate(() => window.timer555Page.textBoxes('bar')
      .find((b) => b.text === 'Help'));
    // (The view, brought into sight, may have scrolled the window away.)
    await page.locator('canvas#bar').scrollIntoViewIfNeeded();
    const bar = await page.locator('canvas#bar').boundingBox();
    await page.mouse.click(bar.x + (help.left + help.right) / 2,
                           bar.y + (help.top + help.bottom) / 2);
    await page.waitForSelector('#gb1', { state: 'hidden' });
    assert.deepEqual(await page.evaluate(() => window.tasksAtPress), ['simulation']);
    assert.equal(await page.evaluate(() => window.timer555Page.simulation().task), '');
    assert.match(await page.textContent('#sim-status'), /^No design to simulate/);
    assert.equal(await page.isVisible('#sim-progress'), false);
    await page.context().close();
  });

  test('standard parts: the nearest E24 pair, applied and simulated again', async () => {
    const page = await calculated(1, '1000', '75');
    await simulateFromVout(page);
    await page.selectOption('#sim-series', 'E24');
    await page.click('#sim-standard');
    await page.waitForFunction(() => window.timer555Page.simulation().task === '', null,
                               { timeout: 60000 });
    const text = await page.textContent('#sim-parts');
    const pair = /^E24: R1 = ([\d.]+) ?(K?), R2 = ([\d.]+) ?(K?)\n/.exec(text);
    assert.ok(pair, text);
    const ohms = (number, k) => Number(number) * (k ? 1000 : 1);
    const [r1, r2] = [ohms(pair[1], pair[2]), ohms(pair[3], pair[4])];
    // The native tool's session finds the same pair for the same design and choices.
    const native = nativeSimulation(['--mode', '1', '--frequency', '1000', '--duty', '75',
                                     '--model', 'bipolar', '--vcc', '9', '--parts', 'E24'])
      .standard_parts;
    assert.deepEqual([native.r1, native.r2], [r1, r2]);
    assert.equal(await page.isEnabled('#sim-standard-apply'), true);
    await page.click('#sim-standard-apply');
    await page.waitForFunction((want) => {
      const v = window.timer555Page.simulation();
      return v.task === '' && v.figures !== null && Math.abs(v.figures.r1 - want) < 1e-6;
    }, r1, { timeout: 60000 });
    const applied = await view(page);
    assert.ok(Math.abs(applied.figures.r2 - r2) < 1e-6, `R2 ${applied.figures.r2}, want ${r2}`);
    assert.equal(applied.figures.ok, true, applied.status);
    await page.context().close();
  });

  test('compensated and applied, then the E24 pair applied too: both are the tool\'s own values',
       async () => {
    const page = await calculated(3, '1000', '25');
    const first = await simulateFromVout(page);
    await compensated(page);
    await page.click('#sim-apply');
    await page.waitForFunction((r1) => {
      const v = window.timer555Page.simulation();
      return v.task === '' && v.figures !== null && v.figures.r1 !== r1;
    }, first.figures.r1, { timeout: 60000 });
    await page.click('#sim-standard');
    await page.waitForFunction(() => window.timer555Page.simulation().task === '', null,
                               { timeout: 60000 });
    const found = await view(page);
    assert.deepEqual(found.standardPair, { r1: 3000, r2: 9100 }, found.parts);
    assert.equal(found.built, 'Spread of R1 = 3 K, R2 = 9.1 K, C1 = 100 nF');
    assert.equal(await page.textContent('#sim-built'), found.built);
    // The KiCad schematic downloads with the pair as built and the footprints chosen.
    await page.selectOption('#sim-footprints', 'Surface mount');
    assert.match(await page.getAttribute('#sim-kicad', 'title'), /surface-mount footprints$/);
    const [download] = await Promise.all([page.waitForEvent('download'),
                                          page.click('#sim-kicad')]);
    assert.equal(download.suggestedFilename(), 'timer555-mode3.kicad_sch');
    const sch = Buffer.concat(await (await download.createReadStream()).toArray())
      .toString('utf8');
    assert.match(sch, /^\(kicad_sch /);
    for (const value of ['3k', '9.1k']) assert.ok(sch.includes(`"Value" "${value}"`), value);
    assert.ok(sch.includes('Package_SO:SOIC-8'), 'surface-mount timer');
    // The parts text tells the download, as the desktop tells a save.
    await page.waitForFunction(() => document.getElementById('sim-parts').textContent
      === 'KiCad schematic saved to timer555-mode3.kicad_sch.');
    await page.click('#sim-standard-apply');
    await page.waitForFunction(() => {
      const v = window.timer555Page.simulation();
      return v.task === '' && v.figures !== null && v.figures.r1 === 3000;
    }, null, { timeout: 60000 });
    assert.equal(await page.isVisible('#message'), false, 'no refusal');
    assert.equal((await view(page)).figures.r2, 9100);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  test('the choices come from the module, and the parts list refuses what the spread refuses',
       async () => {
    // The page's file holds no default, range or step of its own.
    const served_html = await (await fetch(`${served.url}/index.html`)).text();
    const section = served_html.slice(served_html.indexOf('<section id="sim-view"'),
                                      served_html.indexOf('</section>'));
    assert.doesNotMatch(section, /\b(value|min|max|step|selected)=/);
    assert.doesNotMatch(section, /<option/);
    const page = await calculated(1, '1000', '75');
    const shown = await simulateFromVout(page);
    const ids = { model: 'sim-model', supply: 'sim-supply', series: 'sim-series',
                  rTolerance: 'sim-r-tolerance', cTolerance: 'sim-c-tolerance',
                  samples: 'sim-samples', distribution: 'sim-distribution', seed: 'sim-seed',
                  accept: 'sim-accept' };
    for (const [name, id] of Object.entries(ids)) {
      const choice = shown.choices[name];
      const field = await page.$eval(`#${id}`, (e) => ({
        value: e.value, step: e.step, options: e.options ? [...e.options].map((o) => o.value) : null,
      }));
      assert.equal(field.value, choice.names ? choice.chosen : choice.text, name);
      if (choice.names) assert.deepEqual(field.options, choice.names, name);
      else if (id !== 'sim-seed') assert.equal(Number(field.step), choice.step, name);
    }
    assert.equal(shown.choices.rTolerance.step, shown.choices.cTolerance.step);
    for (const typed of ['-5', '150', '']) {
      await page.fill('#sim-r-tolerance', typed);
      await page.dispatchEvent('#sim-r-tolerance', 'change');
      let downloaded = false;
      page.once('download', () => { downloaded = true; });
      await page.click('#sim-parts-list');
      assert.equal(await page.textContent('#sim-parts'),
                   'Tolerances must lie from 0 to below 100 %.', typed);
      await page.click('#sim-spread');
      assert.equal((await view(page)).task, '', typed);
      assert.equal(downloaded, false, typed);
    }
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  test('a spread with a fixed seed gives the native tool\'s figures', async () => {
    const page = await calculated(1, '1000', '75');
    await simulateFromVout(page);
    for (const [id, text] of [['#sim-samples', '20'], ['#sim-seed', '42'],
                              ['#sim-accept', '2.5']]) {
      await page.fill(id, text);
      await page.dispatchEvent(id, 'change');
    }
    await page.selectOption('#sim-distribution', 'normal');
    await page.click('#sim-spread');
    await page.waitForFunction(() => {
      const v = window.timer555Page.simulation();
      return v.task === '' && v.hasSpread;
    }, null, { timeout: 120000 });
    const ours = (await view(page)).spreadFigures;
    const want = nativeSimulation(['--mode', '1', '--frequency', '1000', '--duty', '75',
                                   '--model', 'bipolar', '--vcc', '9', '--spread', '20',
                                   '--seed', '42', '--distribution', 'normal',
                                   '--accept', '2.5']).spread;
    assert.equal(ours.samples, want.samples);
    assert.equal(ours.acceptedShare, want.accepted_share);
    for (const p of ['p5', 'p50', 'p95', 'min', 'max']) {
      assertClose(ours.frequency[p], want.frequency[p], 0.01, `frequency ${p}`);
      assertClose(ours.dutyCycle[p], want.duty_cycle[p], 0.01, `duty cycle ${p}`);
    }
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  test('a supply outside the model\'s range is refused without a run', async () => {
    const page = await calculated(1, '1000', '75');
    await simulateFromVout(page);
    await page.fill('#sim-supply', '50');
    await page.dispatchEvent('#sim-supply', 'change');
    const refused = await view(page);
    assert.equal(refused.task, '');
    assert.equal(refused.figures, null);
    assert.equal(refused.status,
                 'Supply out of range: the bipolar timer works from 4.5 to 18 V.');
    assert.equal(await page.isEnabled('#sim-compensate'), false);
    await page.context().close();
  });

  test('a spread cancelled stops, and the next simulation works', async () => {
    const page = await calculated(1, '1000', '75');
    await simulateFromVout(page);
    await page.click('#sim-spread');
    assert.equal(await page.isVisible('#sim-spread-cancel'), true);
    await page.click('#sim-spread-cancel');
    const cancelled = await view(page);
    assert.equal(cancelled.task, '');
    assert.equal(cancelled.parts, 'The spread was cancelled.');
    assert.equal(cancelled.hasSpread, false);
    assert.equal(await page.isVisible('#sim-progress'), false);
    await page.selectOption('#sim-model', 'cmos');
    const again = await settled(page);
    assert.equal(again.figures.ok, true, again.status);
    await page.context().close();
  });

  test('the parts list downloads as CSV', async () => {
    const page = await calculated(1, '1000', '75');
    await simulateFromVout(page);
    const [download] = await Promise.all([page.waitForEvent('download'),
                                          page.click('#sim-parts-list')]);
    assert.equal(download.suggestedFilename(), 'parts.csv');
    const text = await (await download.createReadStream()).toArray();
    const csv = Buffer.concat(text).toString('utf8');
    const lines = csv.trim().split('\n');
    assert.ok(lines.length >= 5, csv);
    assert.match(csv, /^R1,/m);
    assert.match(csv, /^C1,/m);
    await page.waitForFunction(() => document.getElementById('sim-parts').textContent
      === 'Parts list saved to parts.csv.');
    // Beside the parts list, the BOM JLCPCB's assembly service takes.
    await page.selectOption('#sim-bom-format', 'JLCPCB BOM');
    const [bom] = await Promise.all([page.waitForEvent('download'),
                                     page.click('#sim-parts-list')]);
    assert.equal(bom.suggestedFilename(), 'bom-jlcpcb.csv');
    const rows = Buffer.concat(await (await bom.createReadStream()).toArray())
      .toString('utf8').trim().split(/\r?\n/);
    assert.equal(rows[0], 'Comment,Designator,Footprint');
    assert.ok(rows.includes('555,IC1,DIP-8_W7.62mm'), rows.join('\n'));
    await page.waitForFunction(() => document.getElementById('sim-parts').textContent
      === 'JLCPCB BOM saved to bom-jlcpcb.csv.');
    await page.context().close();
  });

  test('the schematic and the BOMs downloaded are the native tool\'s files, byte for byte',
       async () => {
    // The title block's date: the page's clock and the tool's SOURCE_DATE_EPOCH.
    const epoch = 1798804800;  // 2027-01-02 12:00 UTC
    const dir = mkdtempSync(join(tmpdir(), 'timer555-handoff-'));
    // [mode, fields, the tool's design options, footprints, BOM]
    const cases = [
      [3, ['1000', '25'], ['--frequency', '1000', '--duty', '25'], ['Surface mount', 'smd'],
       ['KiCad BOM', 'kicad']],
      [4, ['0.001', null], ['--pulse', '0.001'], ['Through-hole', 'tht'],
       ['JLCPCB BOM', 'jlcpcb']],
      [1, ['1000', '75'], ['--frequency', '1000', '--duty', '75'], ['Through-hole', 'tht'],
       ['Parts list', 'parts']],
    ];
    for (const [mode, [field1, field2], options, [footprints, style], [bom, format]] of cases) {
      const page = await calculated(mode, field1, field2,
                                    (context) => context.clock.setFixedTime(epoch * 1000));
      await simulateFromVout(page);
      await page.selectOption('#sim-footprints', footprints);
      await page.selectOption('#sim-bom-format', bom);
      const saved = async (button) => {
        const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
        return Buffer.concat(await (await download.createReadStream()).toArray());
      };
      const schematic = await saved('#sim-kicad');
      const csv = await saved('#sim-parts-list');
      const run = spawnSync(cli, ['simulate', '--mode', String(mode), ...options,
                                  '--footprints', style, '--kicad', join(dir, 'a.kicad_sch'),
                                  '--bom', join(dir, 'a.csv'), '--bom-format', format],
                            { encoding: 'utf8',
                              env: { ...process.env, SOURCE_DATE_EPOCH: String(epoch) } });
      assert.equal(run.status, 0, run.stderr);
      assert.ok(schematic.equals(readFileSync(join(dir, 'a.kicad_sch'))), `mode ${mode} schematic`);
      assert.ok(csv.equals(readFileSync(join(dir, 'a.csv'))), `mode ${mode} ${bom}`);
      assert.deepEqual(page.errors, []);
      await page.context().close();
    }
    rmSync(dir, { recursive: true, force: true });
  });

  test('a save waits for the hand-off module: one click, one file; a module not to be had is said',
       async () => {
    // Without the site's worker, the browser's requests as the page makes them; each save the
    // page makes counted where it makes it.
    const held = [];
    let arrived;
    const fetchedAgain = new Promise((done) => (arrived = done));
    let refuse = true;
    const page = await calculated(1, '1000', '75', async (context) => {
      await context.route('**/handoff/handoff.wasm', (route) => {
        if (refuse) route.fulfill({ status: 503, body: 'busy' });
        else arrived(held.push(route));
      });
      await context.addInitScript(() => {
        window.savesMade = 0;
        const click = HTMLAnchorElement.prototype.click;
        HTMLAnchorElement.prototype.click = function () {
          if (this.download) window.savesMade++;
          return click.call(this);
        };
      });
    }, { serviceWorkers: 'block' });
    // The module's loader says on the console that its WebAssembly did not come.
    allowConsole(/\/handoff\/handoff\.(mjs|wasm)|503/);
    await simulateFromVout(page);
    // The module the page fetched once its window was up did not come: the save says so.
    await page.click('#sim-kicad');
    await page.waitForFunction(() => window.timer555Page.simulation().parts.startsWith('The KiCad'));
    assert.equal((await view(page)).parts,
                 'The KiCad and BOM writer could not be loaded: handoff.wasm did not load.');
    assert.equal(await page.evaluate(() => window.savesMade), 0);
    // Tried again by the next save, which waits for it: two clicks while it is on its way give
    // one file, the one asked for.
    refuse = false;
    const download = page.waitForEvent('download');
    await page.click('#sim-kicad');
    await page.click('#sim-kicad');
    await page.waitForFunction(() => window.timer555Page.savesWaiting() === 1);
    assert.equal(await page.evaluate(() => window.timer555Page.handOffReady()), false);
    await fetchedAgain;
    await held[0].continue();
    assert.equal((await download).suggestedFilename(), 'timer555-mode1.kicad_sch');
    await page.waitForFunction(() => window.timer555Page.savesWaiting() === 0);
    assert.equal(await page.evaluate(() => window.savesMade), 1);
    assert.equal(held.length, 1, 'the module fetched once');
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  test('a spread of 200 samples shows its progress and then the histogram', async () => {
    const page = await calculated(1, '1000', '75');
    await simulateFromVout(page);
    await page.click('#sim-spread');
    await page.waitForFunction(() => {
      const v = window.timer555Page.simulation();
      return v.task === 'spread' && v.done > 0;
    }, null, { timeout: 60000 });
    assert.equal(await page.isVisible('#sim-progress'), true);
    assert.match(await page.textContent('#sim-progress-text'), /^\d+ of 200 samples$/);
    await page.waitForFunction(() => window.timer555Page.simulation().task === '', null,
                               { timeout: 120000 });
    const done = await view(page);
    assert.equal(done.hasSpread, true, done.parts);
    assert.match(done.parts, /^Spread of /);
    assert.equal(await page.isVisible('#sim-waveform'), true);
    await page.click('#sim-waveform');
    assert.equal(await page.isVisible('#sim-waveform'), false);
    await page.context().close();
  });
});
