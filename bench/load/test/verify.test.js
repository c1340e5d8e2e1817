// The check after the run, against a server's records held here: it must find an acknowledged
// write that is missing or stored twice, and let pass what an unanswered write may have left.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const { verify, allowed } = require('../verify');

const run = 'r1';

// Answers the check's queries from `records` (className -> records), as the server would.
function server(records) {
  return {
    async send(kind, { path }) {
      const url = new URL(path, 'http://x');
      const className = url.pathname === '/users' ? '_User' : url.pathname.split('/')[2];
      const all = records[className] || [];
      if (url.searchParams.get('count')) return { outcome: 'answered', status: 200, body: { results: [], count: all.length } };
      const where = JSON.parse(url.searchParams.get('where'));
      const [key, { $regex }] = Object.entries(where)[0];
      const skip = Number(url.searchParams.get('skip'));
      const results = all.filter((r) => new RegExp($regex).test(r[key])).slice(skip, skip + 100);
      return { outcome: 'answered', status: 200, body: { results } };
    },
  };
}

const cells = (n) => [{ RowIndex: 0, ColIndex: 0, BlockId: n }];
const before = { users: 0, progress: 0, levels: 0 };

// A device that signed up, made its progress record and saved it twice, made one own level and
// sent one copy; `change` alters its ledger or what the server holds.
function scene(change = () => {}) {
  const device = {
    name: `load-${run}-0`,
    accountId: 'U1',
    signUp: 'acked',
    progressId: 'P1',
    progressCreates: [{ id: 'P1', fate: 'acked', unlock: 1 }],
    saves: [
      { id: 'P1', unlock: 2, bestMoves: { A: 9 }, fate: 'acked' },
      { id: 'P1', unlock: 3, bestMoves: { A: 9, B: 5 }, fate: 'acked' },
    ],
    ownLevels: [
      { name: `L${run}-0-1`, id: 'L1', fate: 'acked', added: 'acked', firstMap: cells(1), saves: [{ map1: cells(2), sentId: 'S1', fate: 'acked' }] },
    ],
    sends: [{ name: `S${run}-0-2`, id: 'S1', fate: 'acked' }],
  };
  const progress = { objectId: 'P1', unlockLevelId: 3, bestMoves: { B: 5, A: 9 } };
  const records = {
    _User: [{ objectId: 'U1', username: device.name, userData: progress, editorLevelDatas: [{ objectId: 'L1' }] }],
    UserData: [progress],
    LevelData: [
      { objectId: 'L1', levelName: `L${run}-0-1`, map1: cells(2), sentId: 'S1' },
      { objectId: 'S1', levelName: `S${run}-0-2`, map1: cells(2), public: true },
    ],
  };
  change(device, records);
  return { device, records };
}

const cases = [
  { name: 'everything as acknowledged', problems: 0 },
  {
    name: 'a sent copy stored twice',
    problems: 2, // the copy's name, and one record more than the creates
    change: (d, r) => r.LevelData.push({ objectId: 'S2', levelName: `S${run}-0-2`, public: true }),
  },
  { name: 'an acknowledged own level missing', problems: 2, change: (d, r) => r.LevelData.shift() },
  {
    name: 'progress one save behind',
    problems: 1,
    change: (d, r) => Object.assign(r._User[0].userData, { unlockLevelId: 2, bestMoves: { A: 9 } }),
  },
  {
    name: 'progress at a later save that got no answer',
    problems: 0,
    change: (d, r) => {
      d.saves.push({ id: 'P1', unlock: 4, bestMoves: { A: 9, B: 5 }, fate: 'unknown' });
      r._User[0].userData.unlockLevelId = 4;
    },
  },
  {
    name: 'a create that got no answer and left nothing',
    problems: 0,
    change: (d) => d.sends.push({ name: `S${run}-0-3`, fate: 'unknown' }),
  },
  {
    name: 'a create its retry found made that left nothing',
    problems: 2,
    change: (d) => d.sends.push({ name: `S${run}-0-3`, fate: 'landed' }),
  },
  {
    name: 'a refused create that was stored',
    problems: 2,
    change: (d, r) => {
      d.sends.push({ name: `S${run}-0-3`, fate: 'refused' });
      r.LevelData.push({ objectId: 'S3', levelName: `S${run}-0-3`, public: true });
    },
  },
  {
    name: 'a sent copy stored under an objectId it did not name',
    problems: 1,
    change: (d, r) => (r.LevelData[1].objectId = 'S9'),
  },
  {
    name: 'an account stored under an objectId it did not name',
    problems: 1,
    change: (d, r) => (r._User[0].objectId = 'U9'),
  },
  {
    name: 'an own level on the account list twice',
    problems: 1,
    change: (d, r) => r._User[0].editorLevelDatas.push({ objectId: 'L1' }),
  },
  {
    name: 'own level cells of an older save',
    problems: 1,
    change: (d, r) => (r.LevelData[0].map1 = cells(1)),
  },
  {
    name: 'a progress record more than were created',
    problems: 1,
    change: (d, r) => r.UserData.push({ objectId: 'P2' }),
  },
];

for (const { name, problems, change } of cases) {
  test(name, async () => {
    const { device, records } = scene(change);
    const found = await verify(server(records), run, [device], before);
    assert.strictEqual(found.problems.length, problems, found.problems.join('\n'));
  });
}

test('allowed values: the last acknowledged write, or any unanswered one after it', () => {
  const writes = [{ v: 1, fate: 'unknown' }, { v: 2, fate: 'acked' }, { v: 3, fate: 'refused' }, { v: 4, fate: 'unknown' }];
  assert.deepStrictEqual(allowed({ v: 0 }, writes).map((w) => w.v), [2, 4]);
  assert.deepStrictEqual(allowed({ v: 0 }, writes.slice(0, 1)).map((w) => w.v), [0, 1]);
});
