// What the browser tests share: a static server for a folder and Debian's Chromium, headless.
import { spawn } from 'node:child_process';
import { after, afterEach, before } from 'node:test';
import { chromium } from 'playwright-core';

// Serves `dir` on a free port of 127.0.0.1; resolves to the server and its address.
// `onRequest(method, path, status)`, when given, hears of every request the server answered,
// from its log.
export function serve(dir, onRequest = null) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                   '--directory', dir],
                       { stdio: ['ignore', 'pipe', onRequest ? 'pipe' : 'inherit'] });
  // However the tests end, the server ends with them: a server left running would hold the test
  // runner's output open and keep it waiting.
  process.on('exit', () => server.kill());
  let log = '';
  server.stderr?.on('data', (chunk) => {
    const lines = (log + chunk).split('\n');
    log = lines.pop();
    for (const line of lines) {
      const request = /"(\w+) (\S+) HTTP\/[\d.]+" (\d+)/.exec(line);
      if (request) onRequest(request[1], request[2], Number(request[3]));
    }
  });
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

export const chromiumOptions = {
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--no-first-run'],
};

// Every warning and error the pages of a context write to the console, and every error they
// leave uncaught, from the page and its workers alike: none is expected in normal use.
const consoleFaults = [];

// Keeps what `context`'s pages write as warnings and errors in the list servedForTests() fails
// on after each test; returns the context.
// Playwright's own note on a context made with { serviceWorkers: 'block' } is not the page's.
const kHarnessNotes = [/^Service Worker registration blocked by Playwright/];

export function watchConsole(context) {
  context.on('console', (message) => {
    if (kHarnessNotes.some((note) => note.test(message.text()))) return;
    if (message.type() === 'warning' || message.type() === 'error') {
      consoleFaults.push(`${message.type()}: ${message.text()} (${message.location().url})`);
    }
  });
  context.on('weberror', (error) => consoleFaults.push(`uncaught: ${error.error()}`));
  return context;
}

// What a test asks for knowingly (a file that is not there, a request with the network gone),
// which the browser writes as its own error: allowed until the end of the test.
const allowed = [];
export function allowConsole(pattern) {
  allowed.push(pattern);
}

// Fails when a page has written a warning or an error since the last call.
export function checkConsole() {
  const faults = consoleFaults.splice(0).filter((fault) => !allowed.some((a) => a.test(fault)));
  allowed.length = 0;
  if (faults.length > 0) {
    throw new Error(`the pages wrote ${faults.length} console warnings or errors:\n` +
                    faults.slice(0, 20).join('\n'));
  }
}

// Chromium, each of whose contexts (and pages made without one) has its console watched.
export async function launch() {
  const browser = await chromium.launch(chromiumOptions);
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async (options) => watchConsole(await newContext(options));
  browser.newPage = async (options) => {
    const context = await browser.newContext(options);
    const page = await context.newPage();
    // The context goes with its page; when the browser closes first, the context is gone already.
    page.on('close', () => context.close().catch(() => {}));
    return page;
  };
  return browser;
}

// For a file of node:test tests: serves `dir` and starts Chromium before its tests, and ends
// both after them; a test after which a page had written a console warning or error fails. The object returned holds `url` (the server's address) and `browser` once
// they are up; `onRequest` as for serve().
export function servedForTests(dir, onRequest = null) {
  const site = { server: null, url: null, browser: null };
  before(async () => {
    ({ server: site.server, url: site.url } = await serve(dir, onRequest));
    site.browser = await launch();
  });
  afterEach(checkConsole);
  after(async () => {
    site.server?.kill();
    await site.browser?.close();
  });
  return site;
}
