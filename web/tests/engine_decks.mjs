// The page's simulator against Debian's ngspice: the netlists the native command-line tool
// writes for the four circuits under the three timer models, run in the simulator the site ships
// (one engine, one run each) and in `ngspice -b`, must print the same measurements and the same
// number of time points.
//
//   node engine_decks.mjs ENGINE_MJS NATIVE_CLI NGSPICE
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';

const [engineModule, cli, ngspice] = process.argv.slice(2).map((a) => resolve(a));
const dir = mkdtempSync(join(tmpdir(), 'timer555-decks-'));

// The largest relative difference allowed between the two runs' figures. Both print .meas
// results with six or seven significant digits; the two ngspice builds (Debian's and the
// engine's, of different versions) solve the same circuits with the same method and time steps
// and printed identical figures for all twelve decks: the tolerance allows a unit of the last
// digit printed, far below any change of the circuit or of the solver's steps.
const TOLERANCE = 1e-5;

// A typical design of each circuit, as the window's inputs.
const CIRCUITS = [
  { name: 'mode 1', args: ['--mode', '1', '--frequency', '1000', '--duty', '75'] },
  { name: 'mode 2', args: ['--mode', '2', '--frequency', '1000'] },
  { name: 'mode 3', args: ['--mode', '3', '--frequency', '1000', '--duty', '25'] },
  { name: 'mode 4', args: ['--mode', '4', '--pulse', '0.001'] },
];
const MODELS = ['ideal', 'bipolar', 'cmos'];
const DECKS = CIRCUITS.flatMap((circuit) => MODELS.map((model) => ({
  name: `${circuit.name}, ${model} timer`,
  file: join(dir, `${circuit.name.replace(' ', '')}-${model}.cir`),
  args: ['simulate', ...circuit.args, '--model', model],
})));

// The measurements a run printed ("frequency = 9.98919e+02") and its number of time points
// ("No. of Data Rows : 1084"); a measurement that failed prints no number and is left out.
function parseRun(text) {
  // The block of lines after the heading, up to the first empty one.
  const section = /Measurements for Transient Analysis\n\n((?:.+\n)*)/.exec(text)?.[1] ?? '';
  const meas = {};
  for (const [, name, value] of section.matchAll(/^(\w+)\s+=\s+([-+0-9.eE]+)/gm)) {
    meas[name] = Number(value);
  }
  const rows = /No\. of Data Rows\s*:\s*(\d+)/.exec(text);
  return { meas, rows: rows ? Number(rows[1]) : null };
}

let sim;
const figures = [];

// The site's engine fetches its WebAssembly from beside its script, as a browser does; node's
// fetch reads no files, so here a file's path or file: URL is read from the disk.
const nodeFetch = globalThis.fetch;
globalThis.fetch = async (resource, init) => {
  const url = new URL(String(resource), pathToFileURL(engineModule));
  if (url.protocol !== 'file:') return nodeFetch(resource, init);
  return new Response(await readFile(fileURLToPath(url)),
                      { headers: { 'Content-Type': 'application/wasm' } });
};

before(async () => {
  for (const deck of DECKS) execFileSync(cli, [...deck.args, '--netlist', deck.file]);
  const { Simulation } = await import(pathToFileURL(engineModule).href);
  sim = new Simulation();
  await sim.start();
});

after(() => {
  rmSync(dir, { recursive: true, force: true });
  if (figures.length === 0) return;
  console.log('deck                    measurement   ngspice -b      engine          difference');
  for (const f of figures) {
    console.log(`${f.deck.padEnd(24)}${f.name.padEnd(14)}${String(f.native).padEnd(16)}` +
                `${String(f.engine).padEnd(16)}${f.difference.toExponential(2)}`);
  }
  const worst = figures.reduce((a, b) => (b.difference > a.difference ? b : a));
  console.log(`largest difference: ${worst.difference.toExponential(2)} (${worst.deck}, ` +
              `${worst.name})`);
});

test('the run reader finds the measurements and the time points', () => {
  const text = 'No. of Data Rows : 1084\n  Measurements for Transient Analysis\n\n' +
               'period              =  1.001082e-03 targ=  2.440438e-03 trig=  1.439356e-03\n' +
               'frequency           =  9.98919e+02\nduty_cycle          =  failed\n\n' +
               'Stack = 0 bytes.\n';
  assert.deepEqual(parseRun(text),
                   { meas: { period: 1.001082e-3, frequency: 998.919 }, rows: 1084 });
  assert.deepEqual(parseRun('Error: no such vector\n'), { meas: {}, rows: null });
});

for (const deck of DECKS) {
  test(deck.name, async () => {
    const netlist = readFileSync(deck.file, 'utf8');
    const native = parseRun(execFileSync(ngspice, ['-b', deck.file], { encoding: 'utf8' }));
    // The engine's printed output starts afresh with each run.
    sim.setNetList(netlist);
    const result = await sim.runSim();
    const engine = parseRun(sim.getInfo());
    assert.deepEqual(sim.getError(), [], `${deck.name}: the engine reported errors`);

    const names = Object.keys(native.meas);
    assert.ok(names.length > 0, `${deck.name}: ngspice -b printed no measurements`);
    assert.deepEqual(Object.keys(engine.meas), names,
                     `${deck.name}: the engine printed other measurements than ngspice -b`);
    for (const name of names) {
      const [a, b] = [native.meas[name], engine.meas[name]];
      const difference = Math.abs(a - b) / Math.max(Math.abs(a), Number.MIN_VALUE);
      figures.push({ deck: deck.name, name, native: a, engine: b, difference });
      assert.ok(difference <= TOLERANCE,
                `${deck.name}: ${name} is ${b} in the engine, ${a} in ngspice -b`);
    }
    figures.push({ deck: deck.name, name: 'time points', native: native.rows,
                   engine: result.numPoints,
                   difference: Math.abs(result.numPoints - native.rows) / native.rows });
    assert.equal(result.numPoints, native.rows,
                 `${deck.name}: the engine has ${result.numPoints} time points, ngspice -b ` +
                 `${native.rows}`);
    assert.equal(engine.rows, native.rows);
  });
}
