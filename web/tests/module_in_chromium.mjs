// The module in Debian's Chromium: a page served over HTTP loads it and answers a design request,
// and the answer is the one the module gives under node.
//
//   node module_in_chromium.mjs DIR   (DIR holds timer555.js, timer555.wasm and module_page.html)
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';

const dir = resolve(process.argv[2]);
const modulePath = join(dir, 'timer555.js');

// Serves DIR on a free port of 127.0.0.1; resolves to the server's address.
function serve() {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                   '--directory', dir], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const port = /port (\d+)/.exec(seen);
      if (port) resolve({ server, url: `http://127.0.0.1:${port[1]}` });
    });
    server.on('exit', (code) => reject(new Error(`the web server ended (${code})`)));
  });
}

let server;
let url;
let browser;

before(async () => {
  ({ server, url } = await serve());
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
});

after(async () => {
  await browser?.close();
  server?.kill();
});

test('the page answers a design as the module does under node', async () => {
  const request = JSON.stringify({ mode: 3, frequency: '440', duty: '25' });
  const createTimer555 = createRequire(import.meta.url)(modulePath);
  const timer555 = await createTimer555({ wasmBinary: readFileSync(join(dir, 'timer555.wasm')) });

  const page = await browser.newPage();
  await page.goto(`${url}/module_page.html?request=${encodeURIComponent(request)}`);
  await page.waitForSelector('body:not([data-state="loading"])');
  assert.equal(await page.getAttribute('body', 'data-state'), 'answered');
  const answer = await page.textContent('#answer');
  assert.equal(answer, timer555.design(request));
  assert.equal(JSON.parse(answer).mode, 3);
});
