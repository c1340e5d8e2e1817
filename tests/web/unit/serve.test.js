// The static server: the types browsers insist on, nothing outside its folder, and the same
// address after a stop and a start, the page's origin kept.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { StaticServer } from '../serve.js';

const root = mkdtempSync(path.join(tmpdir(), 'lockstep-serve-'));
const Files = {
  'lockstep.html': 'text/html; charset=utf-8',
  'lockstep.js': 'text/javascript; charset=utf-8',
  'lockstep.wasm': 'application/wasm',
  'lockstep.data': 'application/octet-stream',
  'manifest.webmanifest': 'application/manifest+json',
  'icon.png': 'image/png',
};
for (const name of Object.keys(Files)) writeFileSync(path.join(root, name), name);

const server = new StaticServer(root);
before(() => server.start());
after(async () => {
  await server.stop();
  rmSync(root, { recursive: true });
});

test('each file comes with the type its name calls for', async () => {
  for (const [name, type] of Object.entries(Files)) {
    const answer = await fetch(server.url + name);
    assert.equal(answer.status, 200, name);
    assert.equal(answer.headers.get('content-type'), type, name);
    assert.equal(await answer.text(), name);
  }
});

test('the folder itself is the page', async () => {
  assert.equal(await (await fetch(server.url)).text(), 'lockstep.html');
});

const Refused = [
  { url: 'missing.js', status: 404 },
  { url: '..%2f..%2fetc%2fpasswd', status: 404 },
  { url: '%2e%2e/%2e%2e/etc/passwd', status: 404 },
  { url: '%E0%A4%A', status: 403 },
];

test('nothing outside the folder is served', async () => {
  for (const { url, status } of Refused) {
    const answer = await fetch(server.url + url);
    assert.equal(answer.status, status, url);
    assert.notEqual(await answer.text(), 'root:', url);
  }
});

test('stopped, the address refuses; started again, it is the same address', async () => {
  const url = server.url;
  await server.stop();
  await assert.rejects(fetch(url + 'lockstep.js'));
  await server.start();
  assert.equal(server.url, url);
  assert.equal((await fetch(url + 'lockstep.js')).status, 200);
});
