// The sign-up and log-in allowance kept in Redis, so that every API process in front of the same
// database spends from one count per address. Same fixed window as the in-process one: it starts
// at an address's first attempt and ends windowMs later.
'use strict';

const { createClient } = require('redis');

// Checked and spent in one step on the Redis server: two processes that read the same count
// cannot both spend its last unit.
const Take = `
local spent = tonumber(redis.call('GET', KEYS[1]) or '0')
local n = tonumber(ARGV[1])
if spent + n > tonumber(ARGV[2]) then return 0 end
if redis.call('INCRBY', KEYS[1], n) == n then redis.call('PEXPIRE', KEYS[1], ARGV[3]) end
return 1
`;

// REDIS_URL is redis://, rediss:// or unix:///path/to/socket.
function clientOptions(url) {
  const socketPath = url.match(/^unix:(?:\/\/)?(\/.+)$/);
  return socketPath ? { socket: { path: socketPath[1] } } : { url };
}

// Connects before it answers: a process that cannot reach the shared count must not start and
// let every attempt through. While the connection is lost later, a take fails at once (instead of
// waiting in a queue) and the request that wanted it is refused.
async function sharedAllowance(url, { count, windowMs, prefix = 'lockstep:password-checks:' }) {
  const client = createClient({ ...clientOptions(url), disableOfflineQueue: true });
  client.on('error', (error) => console.error(`lockstep-server: Redis: ${error.message}`));
  // The client tries again for ever; a start waits for it a while only.
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error('no answer within 10 s')), 10000);
  });
  try {
    await Promise.race([client.connect(), late]);
  } finally {
    clearTimeout(timer);
  }
  const take = async (address, n) =>
    (await client.eval(Take, {
      keys: [prefix + address],
      arguments: [String(n), String(count), String(windowMs)],
    })) === 1;
  return { take, close: () => client.quit() };
}

module.exports = { sharedAllowance };
