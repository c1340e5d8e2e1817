// After the run, with the master key: every write the server acknowledged is stored, and stored
// once. A write that got no answer may or may not be there, so it widens what is allowed without
// being required; a refused one must not be there.
'use strict';

const { query } = require('./game');

const acked = (fate) => fate === 'acked' || fate === 'landed';
// How the server acknowledged a write, for a problem's sentence.
const how = (fate) => (fate === 'landed' ? 'found made by its retry' : 'acknowledged');

// The values a record may hold after `writes` (in order, each with its fate) on top of `base`:
// the last acknowledged one, or any unanswered one after it.
function allowed(base, writes) {
  let last = -1;
  writes.forEach((write, i) => {
    if (acked(write.fate)) last = i;
  });
  const values = [last < 0 ? base : writes[last]];
  for (const write of writes.slice(last + 1)) if (write.fate === 'unknown') values.push(write);
  return values;
}

function same(a, b) {
  return JSON.stringify(sorted(a)) === JSON.stringify(sorted(b));
}

function sorted(value) {
  if (value === null || value === undefined) return null;
  if (Array.isArray(value)) return value.map(sorted);
  if (typeof value !== 'object') return value;
  return Object.fromEntries(Object.keys(value).sort().map((k) => [k, sorted(value[k])]));
}

// Every record of the class that `where` selects, page by page.
async function everyRecord(client, path, where, extra = {}) {
  const all = [];
  for (;;) {
    const text = query(where, { ...extra, order: 'createdAt', limit: 100, skip: all.length });
    const page = await client.send('check', { method: 'GET', path: `${path}?${text}`, master: true });
    if (page.outcome !== 'answered' || page.status !== 200) throw new Error(`the check could not read ${path}`);
    all.push(...page.body.results);
    if (page.body.results.length < 100) return all;
  }
}

async function count(client, className) {
  const path = className === '_User' ? '/users' : `/classes/${className}`;
  // Without a condition the count is PostgreSQL's estimate, which lags behind the table.
  const exact = query({ objectId: { $exists: true } }, { count: 1, limit: 0 });
  const answer = await client.send('check', { method: 'GET', path: `${path}?${exact}`, master: true });
  if (answer.outcome !== 'answered' || answer.status !== 200) throw new Error(`the check could not count ${className}`);
  return answer.body.count;
}

async function counts(client) {
  return {
    users: await count(client, '_User'),
    progress: await count(client, 'UserData'),
    levels: await count(client, 'LevelData'),
  };
}

// Problems found, as sentences; none when every acknowledged write is stored exactly once.
async function verify(client, run, devices, before) {
  const problems = [];
  const after = await counts(client);
  const users = await everyRecord(client, '/users', { username: { $regex: `^load-${run}-` } }, { include: 'userData' });
  const levels = await everyRecord(client, '/classes/LevelData', { levelName: { $regex: `^[LS]${run}-` } });
  const byName = new Map();
  for (const user of users) byName.set(user.username, [...(byName.get(user.username) || []), user]);
  for (const level of levels) byName.set(level.levelName, [...(byName.get(level.levelName) || []), level]);
  const found = (name) => byName.get(name) || [];

  // A record made by a create of this fate: exactly one when acknowledged, none when refused;
  // under the objectId the create named, when it named one.
  const once = (what, name, writeFate, id) => {
    const records = found(name);
    const n = records.length;
    if (acked(writeFate) && n !== 1) problems.push(`${what} ${name}: ${how(writeFate)}, stored ${n} times`);
    if (writeFate === 'unknown' && n > 1) problems.push(`${what} ${name}: unanswered, stored ${n} times`);
    if (writeFate === 'refused' && n !== 0) problems.push(`${what} ${name}: refused, stored ${n} times`);
    if (id && n === 1 && records[0].objectId !== id)
      problems.push(`${what} ${name}: stored as ${records[0].objectId}, created as ${id}`);
    return records[0];
  };

  const tally = { users: [0, 0], progress: [0, 0], levels: [0, 0] };
  const add = (key, writeFate) => {
    if (acked(writeFate)) ++tally[key][0];
    if (writeFate === 'unknown') ++tally[key][1];
  };

  for (const device of devices) {
    if (device.signUp) add('users', device.signUp);
    const user = device.signUp ? once('user', device.name, device.signUp, device.accountId) : undefined;
    for (const made of device.progressCreates) add('progress', made.fate);
    if (device.progressId) checkProgress(device, user, problems);
    for (const level of device.ownLevels) {
      add('levels', level.fate);
      const record = once('own level', level.name, level.fate);
      if (record && acked(level.fate)) checkLevel(level, record, problems);
    }
    for (const sent of device.sends) {
      add('levels', sent.fate);
      const record = once('sent copy', sent.name, sent.fate, sent.id);
      if (record && acked(sent.fate) && record.public !== true) problems.push(`sent copy ${sent.name} is not public`);
    }
    if (user) checkOwnList(device, user, problems);
  }

  for (const key of Object.keys(tally)) {
    const made = after[key] - before[key];
    const [acked, unknown] = tally[key];
    if (made < acked || made > acked + unknown)
      problems.push(`${key}: ${made} records made, while ${acked} creates were acknowledged and ${unknown} unanswered`);
  }
  return { problems, users: users.length, levels: levels.length };
}

function checkProgress(device, user, problems) {
  const stored = user && user.userData;
  if (!stored || stored.objectId !== device.progressId) {
    problems.push(`${device.name}: the account does not lead to its progress record ${device.progressId}`);
    return;
  }
  const created = device.progressCreates.find((made) => made.id === device.progressId);
  const base = created ? { unlock: created.unlock, bestMoves: null } : null;
  const writes = device.saves.filter((save) => save.id === device.progressId);
  const values = allowed(base, writes).filter(Boolean);
  const matches = values.some(
    (value) => value.unlock === stored.unlockLevelId && same(value.bestMoves, stored.bestMoves ?? null),
  );
  if (!matches && values.length > 0)
    problems.push(
      `${device.name}: progress holds level ${stored.unlockLevelId}, not its last acknowledged save ` +
        `(level ${values[0].unlock}${values[0].fate ? `, ${how(values[0].fate)}` : ''})`,
    );
}

function checkLevel(level, record, problems) {
  if (level.id && record.objectId !== level.id)
    problems.push(`own level ${level.name}: stored as ${record.objectId}, acknowledged as ${level.id}`);
  const base = { map1: level.firstMap, sentId: null };
  const values = allowed(base, level.saves);
  const matches = values.some(
    (value) => same(value.map1, record.map1) && (value.sentId || null) === (record.sentId || null),
  );
  const last = values[0].fate ? `, ${how(values[0].fate)}` : '';
  if (!matches) problems.push(`own level ${level.name}: its cells are not those of its last write-back${last}`);
}

// Each level added to the account's list once: a retried append must not add it twice.
function checkOwnList(device, user, problems) {
  const listed = (user.editorLevelDatas || []).map((p) => p.objectId);
  for (const level of device.ownLevels) {
    if (!level.id || !level.added) continue;
    const n = listed.filter((id) => id === level.id).length;
    if (acked(level.added) && n !== 1)
      problems.push(`own level ${level.name}: its append to the account's list ${how(level.added)}, listed ${n} times`);
    if (level.added === 'unknown' && n > 1) problems.push(`own level ${level.name}: on the account's list ${n} times`);
  }
}

module.exports = { verify, counts, allowed };
