// The requests of the game's client, address and body as it sends them: sign-in, the progress
// record, the catalogue's pages and its sync, own levels and the copies sent for approval.
'use strict';

const { randomBytes } = require('crypto');

const pageSize = 100;
// The answers to a retried create that say an earlier try made it: the record it names exists
// (137). A sign-up's retry gets 203 instead (an e-mail address taken): Parse Server, refused by
// the database, looks for another account with the name and then with the address, each time
// leaving out the id being created, so it skips the account itself and finds any other without
// an address. A sign-up carries none, and its name is the device's alone, so 202 (the name taken)
// says the same.
const DuplicateValue = 137;
const NameTaken = 202;
const EmailTaken = 203;
const createLanded = [DuplicateValue];
const signUpLanded = [NameTaken, EmailTaken, DuplicateValue];

const idLetters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789';
// A new record's objectId, named by the client so that a retried create cannot make a second
// record: 16 letters and digits, as random as the server's own ten.
function newObjectId() {
  return [...randomBytes(16)].map((byte) => idLetters[byte % idLetters.length]).join('');
}

const pointer = (className, objectId) => ({ __type: 'Pointer', className, objectId });

function query(where, extra = {}) {
  const parts = [`where=${encodeURIComponent(JSON.stringify(where))}`];
  for (const [key, value] of Object.entries(extra)) parts.push(`${key}=${encodeURIComponent(value)}`);
  return parts.join('&');
}

const published = { public: true, checked: true };

// The catalogue's page from `skip`: whole records on a first launch, only ids and times (one key
// besides) on a launch that holds a copy.
function cataloguePage(skip, listing) {
  const keys = listing ? { keys: 'public' } : {};
  const text = query(published, { ...keys, order: 'createdAt', limit: pageSize, skip });
  return { method: 'GET', path: `/classes/LevelData?${text}` };
}

// Whatever changed after the copy's last sync, published or taken back.
function changesPage(since, skip) {
  const where = { updatedAt: { $gt: { __type: 'Date', iso: since } } };
  return { method: 'GET', path: `/classes/LevelData?${query(where, { order: 'updatedAt', limit: pageSize, skip })}` };
}

const requests = {
  logIn: (name, password) => ({ method: 'POST', path: '/login', body: { username: name, password } }),
  signUp: (name, password, id) => ({
    method: 'POST',
    path: '/users',
    body: { objectId: id, username: name, password },
    landedOn: signUpLanded,
  }),
  session: (token) => ({ method: 'GET', path: '/users/me', token }),
  user: (id, token, include) => ({
    method: 'GET',
    path: `/users/${id}${include.length ? `?include=${encodeURIComponent(include.join(','))}` : ''}`,
    token,
  }),
  newProgress: (token, unlock, id) => ({
    method: 'POST',
    path: '/classes/UserData',
    body: { objectId: id, guide: 0, unlockLevelId: unlock },
    token,
    landedOn: createLanded,
  }),
  linkProgress: (userId, progressId, token) => ({
    method: 'PUT',
    path: `/users/${userId}`,
    body: { userData: pointer('UserData', progressId) },
    token,
  }),
  saveProgress: (progressId, token, unlock, bestMoves) => ({
    method: 'PUT',
    path: `/classes/UserData/${progressId}`,
    body: { unlockLevelId: unlock, bestMoves },
    token,
  }),
  newLevel: (token, level, isPublic, id) => ({
    method: 'POST',
    path: '/classes/LevelData',
    body: {
      objectId: id,
      levelName: level.name,
      row: level.row,
      col: level.col,
      map1: level.map1,
      map2: level.map2,
      public: isPublic,
      runnable: level.runnable,
      checked: false,
    },
    token,
    landedOn: createLanded,
  }),
  // Unique, as the game appends: sent again, it lists the level once.
  addOwnLevel: (userId, levelId, token) => ({
    method: 'PUT',
    path: `/users/${userId}`,
    body: { editorLevelDatas: { __op: 'AddUnique', objects: [pointer('LevelData', levelId)] } },
    token,
  }),
  saveLevel: (level, token) => ({
    method: 'PUT',
    path: `/classes/LevelData/${level.id}`,
    body: {
      map1: level.map1,
      map2: level.map2,
      public: false,
      runnable: level.runnable,
      checked: false,
      ...(level.sentId ? { sentId: level.sentId } : {}),
    },
    token,
  }),
  level: (id, token) => ({ method: 'GET', path: `/classes/LevelData/${id}`, token }),
};

// The cells of one board of a rows x cols level: every position once, block kinds from `pick`.
function grid(rows, cols, pick) {
  const cells = [];
  for (let r = 0; r < rows; ++r)
    for (let c = 0; c < cols; ++c) cells.push({ RowIndex: r, ColIndex: c, BlockId: pick(r, c) });
  return cells;
}

module.exports = { newObjectId, NameTaken, requests, cataloguePage, changesPage, grid, pointer, pageSize, query, published };
