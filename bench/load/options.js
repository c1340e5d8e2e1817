// The run's settings: the command line, and the server's address and keys from the environment
// scripts/with-server sets. Only a server on this machine is ever loaded.
'use strict';

const fs = require('fs');

const usage = `usage: bench/load/run [--devices N] [--seconds S] [--kill-api] [--ca FILE] ...
  --devices N          simulated devices (default 200, at most 2000)
  --seconds S          how long they play (default 60, at most 900)
  --max-requests N     no request starts after this many (default 5 a device a second)
  --catalogue N        published levels the run makes sure the server holds (default 40)
  --returning PERCENT  devices that launched once before the run (default 75); the others are new
  --kill-api           takes an API process away in the middle of the run and brings it back
  --kill-for S         how long it stays away (default 5)
  --kill-commands A,B  the server control's commands for that (default kill-api 1,start-api 1;
                       stop,start for the single server)
  --ca FILE            a certificate to trust for an https server (default LOCKSTEP_SERVER_CA;
                       NODE_EXTRA_CA_CERTS works too)
  --seed N             the random choices of the devices (default 1)
  --out FILE           also writes the report there`;

const defaults = {
  devices: 200,
  seconds: 60,
  maxRequests: 0,
  catalogue: 40,
  returning: 75,
  killApi: false,
  killFor: 5,
  killCommands: ['kill-api 1', 'start-api 1'],
  ca: null,
  seed: 1,
  out: null,
};

// Name on the command line -> [setting, how its value is read]; a flag reads none.
const flags = {
  '--devices': ['devices', (v) => whole(v, 1, 2000)],
  '--seconds': ['seconds', (v) => whole(v, 1, 900)],
  '--max-requests': ['maxRequests', (v) => whole(v, 1, 10000000)],
  '--catalogue': ['catalogue', (v) => whole(v, 0, 500)],
  '--returning': ['returning', (v) => whole(v, 0, 100)],
  '--kill-api': ['killApi', null],
  '--kill-for': ['killFor', (v) => whole(v, 1, 120)],
  '--kill-commands': ['killCommands', commandPair],
  '--ca': ['ca', (v) => v],
  '--seed': ['seed', (v) => whole(v, 0, 2 ** 31)],
  '--out': ['out', (v) => v],
};

class UsageError extends Error {}

function whole(text, min, max) {
  const value = Number(text);
  if (!Number.isInteger(value) || value < min || value > max)
    throw new UsageError(`${text} is not a whole number from ${min} to ${max}`);
  return value;
}

function commandPair(text) {
  const pair = text.split(',').map((s) => s.trim());
  if (pair.length !== 2 || pair.some((s) => !/^[a-z-]+( [0-9]+)?$/.test(s)))
    throw new UsageError(`--kill-commands takes two commands, as in "kill-api 1,start-api 1"`);
  return pair;
}

const loopbackHosts = /^(localhost|127(\.[0-9]{1,3}){3}|\[::1\])$/;

// The API's address, refused unless it names this machine: a load test aimed elsewhere is an
// attack on someone's server.
function serverAddress(text) {
  let url;
  try {
    url = new URL(text);
  } catch {
    throw new UsageError('LOCKSTEP_TEST_SERVER is not an address');
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:')
    throw new UsageError('LOCKSTEP_TEST_SERVER must be an http:// or https:// address');
  if (!loopbackHosts.test(url.hostname))
    throw new UsageError('LOCKSTEP_TEST_SERVER must be on this machine (loopback): nothing else is loaded');
  return url.href.replace(/\/+$/, '');
}

function parse(argv, env) {
  const options = { ...defaults };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--help' || argv[i] === '-h') throw new UsageError('');
    const flag = flags[argv[i]];
    if (!flag) throw new UsageError(`unknown option ${argv[i]}`);
    const [key, read] = flag;
    if (!read) {
      options[key] = true;
      continue;
    }
    if (i + 1 >= argv.length) throw new UsageError(`${argv[i]} needs a value`);
    options[key] = read(argv[++i]);
  }
  if (!options.maxRequests) options.maxRequests = options.devices * options.seconds * 5;
  for (const name of ['LOCKSTEP_TEST_SERVER', 'LOCKSTEP_TEST_APP_ID', 'LOCKSTEP_TEST_APP_KEY', 'LOCKSTEP_MASTER_KEY'])
    if (!env[name]) throw new UsageError(`${name} is not set (run under scripts/with-server)`);
  options.server = serverAddress(env.LOCKSTEP_TEST_SERVER);
  options.appId = env.LOCKSTEP_TEST_APP_ID;
  options.restKey = env.LOCKSTEP_TEST_APP_KEY;
  options.masterKey = env.LOCKSTEP_MASTER_KEY;
  options.ctl = env.LOCKSTEP_TEST_SERVER_CTL || null;
  if (options.killApi && !options.ctl) throw new UsageError('--kill-api needs LOCKSTEP_TEST_SERVER_CTL');
  // What scripts/with-server names for its cluster form, unless the command line says otherwise.
  options.ca = options.ca || env.LOCKSTEP_SERVER_CA || null;
  if (options.ca) options.caText = fs.readFileSync(options.ca);
  return options;
}

module.exports = { parse, usage, UsageError, serverAddress };
