// The WebAssembly module's design(request) against the native `timer555-cli design --json`, on a
// table of designs: every mode, the edges of every input range, every refusal. A design that goes
// through must give the tool's text byte for byte; a refused one the tool's message as
// {"error": "..."}.
//
//   node design_table.mjs path/to/timer555.js path/to/timer555-cli
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { test } from 'node:test';
import assert from 'node:assert/strict';

const [modulePath, cliPath] = process.argv.slice(2).map((path) => path && resolve(path));
if (!modulePath || !cliPath) {
  console.error('usage: node design_table.mjs MODULE.js TIMER555-CLI');
  process.exit(2);
}

// The module reads its WebAssembly from the bytes handed to it, not through fetch().
const createTimer555 = createRequire(import.meta.url)(modulePath);
const timer555 = await createTimer555({
  wasmBinary: readFileSync(modulePath.replace(/\.js$/, '.wasm')),
});

// The same request as command-line options.
function optionsOf(request) {
  const args = [];
  for (const [name, value] of Object.entries(request)) {
    if (name === 'set') {
      for (const [part, text] of Object.entries(value)) args.push('--set', `${part}=${text}`);
    } else {
      args.push(`--${name}`, String(value));
    }
  }
  return args;
}

const kNotRealistic = 'Frequency not realistic.';
const kDutyNotRealistic = 'Duty cycle not realistic for this mode.';
const kDutyInvalid = 'Duty cycle invalid.';
const kPulseInvalid = 'Invalid pulse length.';
const kAdjustment = 'Maximum adjustment is +/- 20%.';

// [name, request, the refusal or null]
const cases = [
  // Every mode, as the window designs it.
  ['mode 1', { mode: 1, frequency: '1000', duty: '75' }, null],
  ['mode 2', { mode: 2, frequency: '1000' }, null],
  ['mode 3', { mode: 3, frequency: '1000', duty: '25' }, null],
  ['mode 4', { mode: 4, pulse: '0.001' }, null],
  ['mode by name', { mode: 'astable-below-50', frequency: '440', duty: '10' }, null],
  // The frequency's range, 0.01 Hz to 2 MHz, both ends included.
  ['lowest frequency', { mode: 1, frequency: '0.01', duty: '75' }, null],
  ['below the lowest frequency', { mode: 1, frequency: '0.0099999', duty: '75' }, kNotRealistic],
  ['highest frequency', { mode: 3, frequency: '2000000', duty: '50' }, null],
  ['above the highest frequency', { mode: 2, frequency: '2000000.1' }, kNotRealistic],
  ['frequency zero', { mode: 1, frequency: '0', duty: '75' }, kNotRealistic],
  ['frequency not a number', { mode: 1, frequency: '1k', duty: '75' }, kNotRealistic],
  ['frequency in exponent form', { mode: 2, frequency: '1.5e3' }, null],
  ['frequency with many decimals', { mode: 1, frequency: '1234.56789', duty: '66.6' }, null],
  // The duty cycle above 50 %: 50 and 100 both excluded.
  ['duty 50 above 50', { mode: 1, frequency: '1000', duty: '50' }, kDutyNotRealistic],
  ['duty just above 50', { mode: 1, frequency: '1000', duty: '50.001' }, null],
  ['duty just below 100', { mode: 1, frequency: '1000', duty: '99.999' }, null],
  ['duty 100 above 50', { mode: 1, frequency: '1000', duty: '100' }, kDutyInvalid],
  // The duty cycle below 50 %: 0 and 100 excluded.
  ['duty 0 below 50', { mode: 3, frequency: '1000', duty: '0' }, kDutyInvalid],
  ['duty just above 0', { mode: 3, frequency: '1000', duty: '0.001' }, null],
  ['duty just below 100 in mode 3', { mode: 3, frequency: '1000', duty: '99.999' }, null],
  ['duty 100 below 50', { mode: 3, frequency: '1000', duty: '100' }, kDutyInvalid],
  // The pulse length: above zero.
  ['pulse zero', { mode: 4, pulse: '0' }, kPulseInvalid],
  ['pulse negative', { mode: 4, pulse: '-5' }, kPulseInvalid],
  ['shortest pulse', { mode: 4, pulse: '1e-9' }, null],
  ['long pulse', { mode: 4, pulse: '3600' }, null],
  ['pulse too short for any capacitor', { mode: 4, pulse: '1e-320' }, 'Solution not found.'],
  ['pulse so long its values are written whole', { mode: 4, pulse: '1e300' }, null],
  // Designs the design rules warn about: the warnings are part of the answer.
  ['2 MHz on the bipolar timer', { mode: 2, frequency: '2000000' }, null],
  ['resistors above the timer\'s limit', { mode: 3, frequency: '0.01', duty: '0.00001' }, null],
  // Fields left empty.
  ['no frequency', { mode: 1, duty: '75' }, 'Frequency not entered.'],
  ['no duty', { mode: 1, frequency: '1000' }, 'Duty cycle not entered.'],
  ['no pulse', { mode: 4 }, 'Pulse length not entered.'],
  // The starting capacitor: a standard value of any decade, nothing else.
  ['start from 4.7u', { mode: 1, frequency: '10', duty: '75', c1: '4.7u' }, null],
  ['start from 47p', { mode: 4, pulse: '1e-6', c1: '47p' }, null],
  ['start from a value no step has', { mode: 1, frequency: '10', duty: '75', c1: '4.8u' },
    'C1 must be a standard value (100, 120, ... 820 per decade).'],
  ['start from a capacitor far too small', { mode: 2, frequency: '1000', c1: '1e-300' }, null],
  // The value dialogs: within 20 % of the value shown, both limits included.
  ['R1 set', { mode: 1, frequency: '1000', duty: '75', set: { r1: '6.8' } }, null],
  ['C1 at its upper limit', { mode: 1, frequency: '1000', duty: '75', set: { c1: '120' } }, null],
  ['C1 past its upper limit', { mode: 1, frequency: '1000', duty: '75', set: { c1: '121' } },
    kAdjustment],
  ['C1 at its lower limit', { mode: 3, frequency: '1000', duty: '25', set: { c1: '83.34' } }, null],
  ['C1 past its lower limit', { mode: 3, frequency: '1000', duty: '25', set: { c1: '83.33' } },
    kAdjustment],
  ['R1 not a number', { mode: 1, frequency: '1000', duty: '75', set: { r1: 'abc' } }, kAdjustment],
  ['R2 then R1', { mode: 3, frequency: '500', duty: '20', set: { r2: '22', r1: '5.6' } }, null],
  ['R1 of the pulse', { mode: 4, pulse: '0.001', set: { r1: '9.1' } }, null],
  ['R2 of the pulse', { mode: 4, pulse: '0.001', set: { r2: '1' } },
    'R2 is not on this design\'s schematic.'],
  // The tolerances: from 0 to below 100 %.
  ['no tolerance', { mode: 1, frequency: '1000', duty: '75', tolerance: 'R=0%,C=0%' }, null],
  ['widest tolerance', { mode: 4, pulse: '0.5', tolerance: 'R=99.9%,C=99.9%' }, null],
];

function runCli(request) {
  const run = spawnSync(cliPath, ['design', ...optionsOf(request), '--json'], {
    encoding: 'latin1',
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' },
  });
  return { status: run.status, out: run.stdout, err: run.stderr };
}

for (const [name, request, refusal] of cases) {
  test(name, () => {
    const cli = runCli(request);
    const answer = timer555.design(JSON.stringify(request));
    if (refusal === null) {
      assert.equal(cli.status, 0, cli.err);
      assert.equal(answer, cli.out);
    } else {
      assert.equal(cli.status, 2, cli.out);
      assert.equal(cli.err, `${refusal}\n`);
      assert.equal(answer, `{\n  "error": ${JSON.stringify(refusal)}\n}\n`);
    }
  });
}

test('a text that is not a request is refused with the reason', () => {
  assert.deepEqual(JSON.parse(timer555.design('not json')), { error: 'not a JSON object' });
  assert.deepEqual(JSON.parse(timer555.design('{"mode": 4, "frequency": "1000"}')), {
    error: 'the monostable design takes "pulse", not "frequency" or "duty"',
  });
});
