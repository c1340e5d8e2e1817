// The page as the server's nginx serves it, beside the API: a new player is signed up on the
// server, wins the first level by touch, and the server holds the progress. A page of another
// origin may not call the API. Needs a server in the cluster form serving the build, under
// scripts/with-server (docs/web-server.md); skipped without one.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import https from 'node:https';
import path from 'node:path';
import { after, before, test } from 'node:test';
import tls from 'node:tls';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';

import { freshProfile, launch, openGame } from './lib/browser.js';
import { atHome, winFirstLevel } from './lib/session.js';
import { StaticServer } from './serve.js';

const Api = process.env.LOCKSTEP_TEST_SERVER ?? '';
const Ca = process.env.LOCKSTEP_SERVER_CA;
const Admin = process.env.LOCKSTEP_ADMIN;
const AppId = process.env.LOCKSTEP_TEST_APP_ID;
const Shots = process.env.LOCKSTEP_WEB_SHOTS ?? path.resolve('screenshots');
const Catalogue = fileURLToPath(new URL('../../assets/levels/catalogue.json', import.meta.url));

const skip = !Api.startsWith('https://') || !Ca
  ? 'no server in the cluster form: run under WITH_SERVER_APIS=2 WEB_ROOT=BUILD scripts/with-server'
  : !Admin
    ? 'LOCKSTEP_ADMIN names no lockstep-admin to publish the levels with'
    : false;

// The server's own certificate, trusted by its key alone, as a player's browser trusts a real one:
// the page's service worker and its fetch refuse a certificate that is merely ignored.
async function serverKeyHash() {
  const { hostname, port } = new URL(Api);
  const socket = tls.connect({ host: hostname, port: Number(port), ca: readFileSync(Ca) });
  await new Promise((resolve, reject) => {
    socket.once('secureConnect', resolve);
    socket.once('error', reject);
  });
  const key = socket.getPeerX509Certificate().publicKey.export({ type: 'spki', format: 'der' });
  socket.end();
  return createHash('sha256').update(key).digest('base64');
}

// A request of the API with the master key, as the operator makes it; `options` adds to it.
function asOperator(route, { method = 'GET', headers = {} } = {}) {
  const all = {
    'X-Parse-Application-Id': AppId,
    'X-Parse-Master-Key': process.env.LOCKSTEP_MASTER_KEY,
    ...headers,
  };
  return new Promise((resolve, reject) => {
    https
      .request(`${Api}${route}`, { method, ca: readFileSync(Ca), headers: all }, (answer) => {
        let body = '';
        answer.on('data', (part) => (body += part));
        answer.on('end', () =>
          resolve({
            status: answer.statusCode,
            headers: answer.headers,
            body: answer.headers['content-type']?.startsWith('application/json')
              ? JSON.parse(body)
              : body,
          }),
        );
      })
      .on('error', reject)
      .end();
  });
}

function admin(...args) {
  return execFileSync(Admin, ['--server', Api, '--app-id', AppId, ...args], { encoding: 'utf8' });
}

let browser = null;
let published = [];
before(async () => {
  if (skip) return;
  // The server publishes the shipped levels, as the embedded store holds them.
  assert.equal(admin('catalogue'), '', 'another test left levels published');
  admin('import', Catalogue, '--approve');
  published = admin('catalogue').split('\n').filter(Boolean).map((line) => line.split('\t')[0]);
  const spki = await serverKeyHash();
  browser = await launch({
    profile: freshProfile('server'),
    args: [`--ignore-certificate-errors-spki-list=${spki}`],
  });
});
after(async () => {
  await browser?.close();
  if (published.length) admin('reject', ...published);
});

test('the page nginx serves signs up on its server and keeps the progress there', { skip }, async (t) => {
  const game = await openGame(browser, Api.replace(/\/parse$/, '/lockstep.html?trace'));
  const start = await game.until({ ev: 'start' });
  assert.equal(start.backend, 'remote', 'config.json beside the page names the server');
  assert.ok(await game.until({ ev: 'backend', op: 'signup', ok: true }));
  await atHome(game);
  await game.screenshot(path.join(Shots, 'server-home.png'));
  const result = await winFirstLevel(game);
  assert.equal(result.moves, 3);
  await game.screenshot(path.join(Shots, 'server-won.png'));

  // The run's database is its own: the one user is this player. The save after the win may
  // still be on its way.
  let progress = null;
  for (const deadline = Date.now() + 10000; Date.now() < deadline; await sleep(200)) {
    const users = await asOperator('/users?include=userData&order=-createdAt&limit=2');
    assert.equal(users.status, 200);
    assert.equal(users.body.results.length, 1);
    progress = users.body.results[0].userData;
    if (progress?.unlockLevelId === 2) break;
  }
  t.diagnostic(`on the server: ${JSON.stringify(progress)}`);
  assert.equal(progress.unlockLevelId, 2, 'the second level is open on the server');
  assert.deepEqual(Object.values(progress.bestMoves), [3], "the first level's moves are kept");
  assert.deepEqual(game.errors, []);
  // A new device's first log-in finds no user (and then signs up); nothing else may fail.
  const failed = game.events('backend').filter((call) => !call.ok && call.op !== 'login');
  assert.deepEqual(failed, []);
});

test('a page of another origin may not call the API', { skip }, async () => {
  // Any page of another origin will do: a missing file of a loopback server.
  const elsewhere = new StaticServer(process.env.LOCKSTEP_WEB_BUILD);
  await elsewhere.start();
  try {
    const origin = new URL(elsewhere.url).origin;
    const preflight = await asOperator('/classes/Level', {
      method: 'OPTIONS',
      headers: { Origin: origin, 'Access-Control-Request-Method': 'GET' },
    });
    assert.notEqual(preflight.headers['access-control-allow-origin'], origin);
    assert.notEqual(preflight.headers['access-control-allow-origin'], '*');

    const page = await browser.newPage();
    await page.goto(`${elsewhere.url}nothing-here`, { waitUntil: 'domcontentloaded' });
    const answer = await page.evaluate(
      (url, id) =>
        fetch(url, { headers: { 'X-Parse-Application-Id': id } }).then(
          (response) => `answered ${response.status}`,
          () => 'refused',
        ),
      `${Api}/classes/Level?limit=1`,
      AppId,
    );
    assert.equal(answer, 'refused');
    await page.close();
  } finally {
    await elsewhere.stop();
  }
});
