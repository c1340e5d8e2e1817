// One allowance per address for every way of checking a password or making a user: sign-up
// through /users or /classes/_User, log-in, /verifyPassword and /challenge, alone or inside a
// /batch. Parse Server's own rateLimit keeps a counter per route, so each route would be a door
// of its own, and it lets a batch through whatever the counter says.
'use strict';

const path = require('path');

// Case and slashes as Parse Server's router ignores them; a percent-escape is read as its
// character, which may only count a request the router would not take.
function segmentsOf(routePath) {
  const bare = routePath.split('?')[0];
  let decoded = bare;
  try {
    decoded = decodeURIComponent(bare);
  } catch {
    // Left as it is: the router does not take it either.
  }
  return path.posix.normalize(`/${decoded}`).split('/').filter(Boolean);
}

// Only GET and POST reach log-in and its kin (and HEAD as GET), so every method counts there.
function checksPassword(method, routePath) {
  const [first = '', second, third] = segmentsOf(routePath);
  const head = first.toLowerCase();
  if (second === undefined) {
    if (head === 'users') return method === 'POST';
    return head === 'login' || head === 'verifypassword' || head === 'challenge';
  }
  return third === undefined && head === 'classes' && second === '_User' && method === 'POST';
}

// How many password checks or sign-ups the request makes: a batch makes one for each of its
// requests that does.
function attemptsIn(req, mountPath) {
  const method = req.method.toUpperCase();
  if (checksPassword(method, req.url)) return 1;
  const [first, second] = segmentsOf(req.url);
  if (method !== 'POST' || second !== undefined || String(first).toLowerCase() !== 'batch') return 0;
  const requests = req.body && Array.isArray(req.body.requests) ? req.body.requests : [];
  let attempts = 0;
  for (const each of requests) {
    if (!each || typeof each.path !== 'string' || !each.path.startsWith(mountPath)) continue;
    if (checksPassword(String(each.method).toUpperCase(), each.path.slice(mountPath.length))) ++attempts;
  }
  return attempts;
}

// A fixed window per address, in this process alone: `take(address, n)` spends n of the
// allowance, or spends nothing and answers false when fewer are left. Answers a promise, as the
// shared allowance (shared-allowance.js) does.
function allowance(count, windowMs) {
  const used = new Map();
  setInterval(() => {
    const now = Date.now();
    for (const [address, entry] of used) if (entry.ends <= now) used.delete(address);
  }, windowMs).unref();
  return async (address, n) => {
    const now = Date.now();
    let entry = used.get(address);
    if (!entry || entry.ends <= now) {
      entry = { ends: now + windowMs, spent: 0 };
      used.set(address, entry);
    }
    if (entry.spent + n > count) return false;
    entry.spent += n;
    return true;
  };
}

// What Parse Server's own limiter answers (Parse.Error.CONNECTION_FAILED): clients read it as before.
const LimitedCode = 100;
const loopback = new Set(['127.0.0.1', '::1', '::ffff:127.0.0.1']);

// Express middleware for after Parse Server has read the keys and the body. The master key is
// never limited; neither is this machine unless `limitLoopback`. `take` is the allowance of
// several processes (see shared-allowance.js); without it, this process keeps its own.
function limitPasswordChecks({ mountPath, count, windowMs, limitLoopback, message, take }) {
  const spend = take || allowance(count, windowMs);
  return (req, res, next) => {
    if (req.auth && req.auth.isMaster) return next();
    const address = req.config.ip;
    if (!limitLoopback && loopback.has(address)) return next();
    const attempts = attemptsIn(req, mountPath);
    if (attempts === 0) return next();
    spend(address, attempts).then(
      (allowed) => (allowed ? next() : res.status(429).json({ code: LimitedCode, error: message })),
      // An allowance that cannot be read lets nothing through unchecked.
      (error) => next(error),
    );
  };
}

module.exports = { limitPasswordChecks };
