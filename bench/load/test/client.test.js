// The client's retries against a server that answers from a script: a 159 is never taken as
// stored (the write goes again under a fresh request id), and only a retried create that finds
// its record there (137) counts as landed.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const http = require('http');
const { Client } = require('../client');
const { Stats } = require('../stats');

// Answers each try with the next step of `script`: "drop" ends the connection unanswered, a
// [status, code] pair answers that. Resolves with the address and the request ids it saw.
function scripted(script) {
  const seen = [];
  const server = http.createServer((request, response) => {
    request.resume();
    seen.push(request.headers['x-parse-request-id']);
    const step = script[seen.length - 1];
    if (step === 'drop') return request.socket.destroy();
    const [status, code] = step;
    response.writeHead(status, { 'Content-Type': 'application/json' });
    response.end(JSON.stringify(code ? { code, error: 'scripted' } : { objectId: 'X' }));
  });
  return new Promise((resolve) =>
    server.listen(0, '127.0.0.1', () => {
      resolve({ server, seen, url: `http://127.0.0.1:${server.address().port}/parse` });
    }),
  );
}

const create = { method: 'POST', path: '/classes/LevelData', body: { objectId: 'A123456789' }, landedOn: [137] };
const update = { method: 'PUT', path: '/classes/UserData/A123456789', body: { unlockLevelId: 2 } };

// ids: for each try, the try whose request id it repeats (its own index when the id is new).
const cases = [
  {
    name: 'a create lost, seen before, then found made',
    request: create,
    script: ['drop', [400, 159], [400, 137]],
    outcome: 'landed',
    ids: [0, 0, 2],
  },
  {
    name: 'a create lost, seen before but not made, then made',
    request: create,
    script: ['drop', [400, 159], [201]],
    outcome: 'answered',
    status: 201,
    ids: [0, 0, 2],
  },
  {
    name: 'a create refused as a duplicate on its first try',
    request: create,
    script: [[400, 137]],
    outcome: 'answered',
    status: 400,
    ids: [0],
  },
  {
    name: 'an update seen before, sent again',
    request: update,
    script: ['drop', [400, 159], [200]],
    outcome: 'answered',
    status: 200,
    ids: [0, 0, 2],
  },
  {
    name: 'an update whose 137 is no landing',
    request: update,
    script: ['drop', [400, 137]],
    outcome: 'answered',
    status: 400,
    ids: [0, 0],
  },
];

const clientOf = (url) => new Client({ server: url, appId: 'a', restKey: 'r', masterKey: 'm', maxRequests: 100 }, new Stats());

for (const { name, request, script, outcome, status, ids } of cases) {
  test(name, async () => {
    const { server, seen, url } = await scripted(script);
    const client = clientOf(url);
    try {
      const answer = await client.send('kind', request);
      assert.strictEqual(answer.outcome, outcome);
      if (status) assert.strictEqual(answer.status, status);
      assert.strictEqual(seen.length, script.length);
      assert.ok(seen.every(Boolean), 'every try of a write carries a request id');
      assert.deepStrictEqual(seen.map((id) => seen.indexOf(id)), ids);
    } finally {
      client.close();
      server.close();
    }
  });
}

test('a 159 on every try is never taken as stored', async () => {
  const { server, url } = await scripted(['drop', ...Array(12).fill([400, 159])]);
  const client = clientOf(url);
  try {
    assert.strictEqual((await client.send('kind', create)).outcome, 'lost');
  } finally {
    client.close();
    server.close();
  }
});
