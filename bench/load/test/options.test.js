// The load test is aimed at this machine only, and its bounds are read as whole numbers.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const { parse, serverAddress, UsageError } = require('../options');

const addresses = [
  ['http://127.0.0.1:1337/parse', true],
  ['https://localhost:8443/parse/', true],
  ['http://[::1]:1337/parse', true],
  ['http://127.255.0.9/parse', true],
  ['http://10.0.0.1/parse', false],
  ['https://example.com/parse', false],
  ['http://127.0.0.1.example.com/parse', false],
  ['http://localhost.example.com/parse', false],
  ['ftp://127.0.0.1/parse', false],
  ['not an address', false],
];

for (const [address, loopback] of addresses) {
  test(`${address} is ${loopback ? 'taken' : 'refused'}`, () => {
    if (loopback) assert.doesNotThrow(() => serverAddress(address));
    else assert.throws(() => serverAddress(address), UsageError);
  });
}

const env = {
  LOCKSTEP_TEST_SERVER: 'http://127.0.0.1:1/parse',
  LOCKSTEP_TEST_APP_ID: 'a',
  LOCKSTEP_TEST_APP_KEY: 'b',
  LOCKSTEP_MASTER_KEY: 'c',
};

test('bounds out of range, and a kill without the server control, are refused', () => {
  for (const argv of [['--devices', '0'], ['--seconds', '1.5'], ['--seconds', '100000'], ['--kill-api'], ['--bogus']])
    assert.throws(() => parse(argv, env), UsageError, argv.join(' '));
});

test('the request cap follows the devices and seconds unless given', () => {
  assert.strictEqual(parse(['--devices', '10', '--seconds', '4'], env).maxRequests, 200);
  assert.strictEqual(parse(['--max-requests', '7'], env).maxRequests, 7);
});

test('the cluster\'s certificate authority is trusted unless --ca names another', () => {
  const fs = require('fs');
  const os = require('os');
  const path = require('path');
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'load-ca-'));
  const [cluster, own] = ['cluster.pem', 'own.pem'].map((name) => path.join(folder, name));
  fs.writeFileSync(cluster, 'cluster');
  fs.writeFileSync(own, 'own');
  const withCa = { ...env, LOCKSTEP_SERVER_CA: cluster };
  assert.strictEqual(String(parse([], withCa).caText), 'cluster');
  assert.strictEqual(String(parse(['--ca', own], withCa).caText), 'own');
  assert.strictEqual(parse([], env).caText, undefined);
  fs.rmSync(folder, { recursive: true });
});
