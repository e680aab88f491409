// What the browser tests share: a static server for a folder and Debian's Chromium, headless.
import { spawn } from 'node:child_process';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

// Serves `dir` on a free port of 127.0.0.1; resolves to the server and its address.
// `onRequest(method, path, status)`, when given, hears of every request the server answered,
// from its log.
export function serve(dir, onRequest = null) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                   '--directory', dir],
                       { stdio: ['ignore', 'pipe', onRequest ? 'pipe' : 'inherit'] });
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

export function launch() {
  return chromium.launch(chromiumOptions);
}

// For a file of node:test tests: serves `dir` and starts Chromium before its tests, and ends
// both after them. The object returned holds `url` (the server's address) and `browser` once
// they are up; `onRequest` as for serve().
export function servedForTests(dir, onRequest = null) {
  const site = { server: null, url: null, browser: null };
  before(async () => {
    ({ server: site.server, url: site.url } = await serve(dir, onRequest));
    site.browser = await launch();
  });
  after(async () => {
    await site.browser?.close();
    site.server?.kill();
  });
  return site;
}
