// What the browser tests share: a plain static server for a folder, and how Debian's Chromium is
// started (headless, no browser of playwright's own).
import { spawn } from 'node:child_process';

export const chromiumOptions = {
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--no-first-run'],
};

// Serves DIR with `python -m http.server` on a free port of 127.0.0.1; resolves to the server
// and its address. `onRequest(method, path, status)`, when given, hears of every request the
// server answered, from its log.
export function serve(dir, python = 'python3', onRequest = null) {
  const server = spawn(python, ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                '--directory', dir],
                       { stdio: ['ignore', 'pipe', onRequest ? 'pipe' : 'ignore'] });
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
