// A player's first visit in English, on loopback: everything the page and its worker fetch for it
// is there and at most 5 MB as a server compresses it. How long the home screen took from the
// navigation (the splash alone holds it 2 s) is printed, not held to a bound: it is the machine's
// as much as the page's.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { gzipSync } from 'node:zlib';

import { Session, atHome } from './lib/session.js';

const session = new Session('first-visit');
before(() => session.start());
after(() => session.close());

const MostBytes = 5 * 1000 * 1000;

// Notes when the splash gives way to the home screen, on the page's clock, which starts at the
// navigation.
function watchHome() {
  const log = console.log.bind(console);
  console.log = (...args) => {
    const line = String(args[0]);
    if (window.__homeAt === undefined && /"ev":"screen","name":"UISplash","shown":false/.test(line))
      window.__homeAt = performance.now();
    log(...args);
  };
}

// The files of the build the page asked for, by name in the build folder.
function fetchedFiles(requests, origin) {
  const names = new Set();
  for (const url of requests) {
    const { pathname } = new URL(url);
    if (url.startsWith(origin) && pathname !== '/') names.add(decodeURIComponent(pathname.slice(1)));
  }
  return [...names].sort();
}

test('the first visit downloads little', async (t) => {
  const [requests, missing] = [[], []];
  const game = await session.open({
    setup: async (page) => {
      await page.evaluateOnNewDocument(watchHome);
      page.on('response', (response) => {
        // config.json names a server only where one serves the page; elsewhere its 404 says
        // "play on the device".
        if (new URL(response.url()).pathname.endsWith('/config.json')) return;
        (response.status() < 400 ? requests : missing).push(response.url());
      });
    },
  });
  await atHome(game);
  const homeAt = (await game.page.evaluate(() => window.__homeAt)) / 1000;
  // The worker's own fetches of the page's files for offline use count too.
  const worker = readFileSync(path.join(process.env.LOCKSTEP_WEB_BUILD, 'sw.js'), 'utf8');
  const cached = JSON.parse(worker.match(/const FILES = (\[.*\]);/)[1]);
  const fetched = fetchedFiles(requests, session.server.url);
  const files = [...new Set([...fetched, ...cached])];
  const sizes = files.map((name) => {
    const bytes = readFileSync(path.join(process.env.LOCKSTEP_WEB_BUILD, name));
    return { name, bytes: bytes.length, compressed: gzipSync(bytes).length };
  });
  const total = sizes.reduce((sum, file) => sum + file.compressed, 0);
  for (const { name, bytes, compressed } of sizes)
    t.diagnostic(`${name}: ${(bytes / 1e6).toFixed(2)} MB, ${(compressed / 1e6).toFixed(2)} MB gzip`);
  t.diagnostic(`home screen at ${homeAt.toFixed(2)} s; ${(total / 1e6).toFixed(2)} MB compressed`);
  assert.deepEqual(game.errors, []);
  assert.deepEqual(missing, [], 'every file the page asks for is there');
  assert.ok(homeAt > 0, 'the home screen came');
  assert.ok(total <= MostBytes, `${(total / 1e6).toFixed(2)} MB compressed`);
});
