// The module in Debian's Chromium: a page served over HTTP loads it and answers a design request,
// and the answer is the one the module gives under node.
//
//   node module_in_chromium.mjs DIR   (DIR holds timer555.js, timer555.wasm and module_page.html)
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servedForTests } from './chromium.mjs';

const dir = resolve(process.argv[2]);
const modulePath = join(dir, 'timer555.js');

const served = servedForTests(dir);

test('the page answers a design as the module does under node', async () => {
  const request = JSON.stringify({ mode: 3, frequency: '440', duty: '25' });
  const createTimer555 = createRequire(import.meta.url)(modulePath);
  const timer555 = await createTimer555({ wasmBinary: readFileSync(join(dir, 'timer555.wasm')) });

  const page = await served.browser.newPage();
  await page.goto(`${served.url}/module_page.html?request=${encodeURIComponent(request)}`);
  await page.waitForSelector('body:not([data-state="loading"])');
  assert.equal(await page.getAttribute('body', 'data-state'), 'answered');
  const answer = await page.textContent('#answer');
  assert.equal(answer, timer555.design(request));
  assert.equal(JSON.parse(answer).mode, 3);
});
