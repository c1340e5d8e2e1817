// One simulated device: launches the way the game does (sign-up on a new device, the stored
// session or a log-in on a returning one, the progress record, the catalogue or its sync, the
// copies of levels it sent), then plays a while with a player's pauses: wins that unlock the next
// level, better results on levels won before, own levels made, edited and sent for approval. It
// quits and launches again until the run ends. Every write it makes is kept in its ledger with
// what the server answered, for the check after the run.
'use strict';

const { newObjectId, requests, cataloguePage, changesPage, grid, pageSize, NameTaken } = require('./game');

// What a write's answer says about it: "acked" (stored, the server said so), "landed" (a retried
// create refused because the record it names is there: an earlier try made it), "unknown" (no
// answer came: it may or may not be stored), "refused", or "unsent".
function fate(result) {
  if (result.outcome === 'landed') return 'landed';
  if (result.outcome === 'lost') return 'unknown';
  if (result.outcome === 'skipped') return 'unsent';
  return result.status < 300 ? 'acked' : 'refused';
}

const codeOf = (result) => (result.body && result.body.code) || null;
const ok = (result) => result.outcome === 'answered' && result.status < 300;
// A create is stored when the server made it or its retry found it made.
const made = (result) => ok(result) || result.outcome === 'landed';

// mulberry32: each device's choices follow from the seed alone.
function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const MostOwnLevels = 4;
// Parse Server's codes for an unknown name or password and a session gone.
const NoSuchUser = 101;
const InvalidSession = 209;

class Device {
  constructor({ index, run, client, seed, live, sleep }) {
    this.client = client;
    this.rng = random(seed * 7919 + index);
    this.live = live;
    this.sleep = sleep;
    this.tag = `${run}-${index.toString(36)}`;
    this.name = `load-${this.tag}`;
    this.password = `pw-${this.tag}-${Math.floor(this.rng() * 1e9).toString(36)}`;
    this.token = null;
    this.userId = null;
    // The account's objectId, named before its first sign-up.
    this.accountId = newObjectId();
    this.progressId = null;
    this.unlock = 1;
    this.bestMoves = {};
    this.catalogue = null; // the device's copy: { lastSync, levels: Map id -> updatedAt }
    this.levelOrder = [];
    this.counter = 0;
    // The ledger.
    this.signUp = null;
    this.progressCreates = [];
    this.links = [];
    this.saves = [];
    this.ownLevels = [];
    this.sends = [];
    this.sessions = 0;
    this.failedLaunches = 0;
  }

  between(low, high) {
    return low + this.rng() * (high - low);
  }

  send(kind, request, expected) {
    return this.client.send(kind, request, expected);
  }

  async run() {
    // Devices do not all start in the same instant.
    await this.sleep(this.between(0, 3000));
    while (this.live()) {
      if (await this.launch()) await this.play();
      else ++this.failedLaunches;
      // The app is closed a while before it is opened again.
      await this.sleep(this.between(2000, 8000));
    }
  }

  async launch() {
    ++this.sessions;
    let user = null;
    if (this.token && this.rng() < 0.85) {
      const became = await this.send('session', requests.session(this.token), [InvalidSession]);
      if (ok(became)) user = became.body;
      else if (became.outcome !== 'answered') return false;
      else this.token = null;
    }
    if (!user) user = await this.signIn();
    if (!user) return false;
    this.userId = user.objectId;

    // The catalogue's first page goes out while the progress travels.
    const listing = this.catalogue !== null;
    const kind = listing ? 'catalogue listing' : 'catalogue page';
    const firstPage = this.send(kind, cataloguePage(0, listing));
    const progressReady = user.userData ? this.readUser(user) : this.createProgress();
    const [page, ready] = await Promise.all([firstPage, progressReady]);
    if (!ready || !ok(page)) return false;
    if (!(await this.sync(page.body.results, listing))) return false;
    for (const level of this.ownLevels) {
      if (level.sentId && level.id) await this.send('sent level fetch', requests.level(level.sentId, this.token));
    }
    return true;
  }

  // Log-in; a device the server does not know signs up (and logs in when the name was taken by
  // a sign-up whose answer it did not hear).
  async signIn() {
    const loggedIn = await this.send('log-in', requests.logIn(this.name, this.password), [NoSuchUser]);
    if (ok(loggedIn)) return this.signedIn(loggedIn.body);
    if (loggedIn.outcome !== 'answered' || codeOf(loggedIn) !== NoSuchUser) return null;
    const signedUp = await this.send('sign-up', requests.signUp(this.name, this.password, this.accountId), [NameTaken]);
    // Taken: the name is this device's alone, so an earlier sign-up of its own made it.
    const taken = signedUp.outcome === 'answered' && codeOf(signedUp) === NameTaken;
    if (this.signUp !== 'acked' && this.signUp !== 'landed') this.signUp = taken ? 'acked' : fate(signedUp);
    if (ok(signedUp)) return this.signedIn({ ...signedUp.body, username: this.name });
    // Any other refusal ends the launch. Otherwise the account is there (made by this sign-up or
    // an earlier one) or may be (no answer), and a log-in brings its session.
    if (signedUp.outcome === 'answered' && !taken) return null;
    const again = await this.send('log-in', requests.logIn(this.name, this.password));
    return ok(again) ? this.signedIn(again.body) : null;
  }

  signedIn(user) {
    this.token = user.sessionToken;
    return user;
  }

  async readUser(user) {
    const include = ['userData', ...(user.editorLevelDatas ? ['editorLevelDatas'] : [])];
    const fetched = await this.send('user fetch', requests.user(user.objectId, this.token, include));
    if (!ok(fetched)) return false;
    const progress = fetched.body.userData;
    if (progress && progress.objectId) {
      this.progressId = progress.objectId;
      // What the device kept beside what the record holds, as the game merges them.
      if (Number.isInteger(progress.unlockLevelId)) this.unlock = Math.max(this.unlock, progress.unlockLevelId);
      for (const [id, moves] of Object.entries(progress.bestMoves || {}))
        this.bestMoves[id] = Math.min(this.bestMoves[id] ?? moves, moves);
    }
    return true;
  }

  async createProgress() {
    const id = newObjectId();
    const created = await this.send('progress create', requests.newProgress(this.token, this.unlock, id));
    const record = { fate: fate(created), id: made(created) ? id : null, unlock: this.unlock };
    this.progressCreates.push(record);
    // Not known to be there (no answer): it is not linked, and the next launch makes another.
    if (!record.id) return false;
    const linked = await this.send('progress link', requests.linkProgress(this.userId, record.id, this.token));
    this.links.push({ id: record.id, fate: fate(linked) });
    if (!ok(linked)) return false;
    this.progressId = record.id;
    return true;
  }

  // The catalogue as the game syncs it: the whole of it without a copy, otherwise the listing of
  // ids and times, and the changed records only when the listing shows any.
  async sync(firstResults, listing) {
    const kind = listing ? 'catalogue listing' : 'catalogue page';
    const all = await this.rest(kind, firstResults, (skip) => cataloguePage(skip, listing));
    if (!all) return false;
    const latest = (records, since) => records.reduce((at, r) => (r.updatedAt > at ? r.updatedAt : at), since);
    if (!listing) {
      this.catalogue = { lastSync: latest(all, ''), levels: new Map(all.map((r) => [r.objectId, r.updatedAt])) };
    } else {
      const stale = all.filter((r) => this.catalogue.levels.get(r.objectId) !== r.updatedAt);
      if (stale.length > 0) {
        const since = this.catalogue.lastSync;
        const first = await this.send('catalogue changes', changesPage(since, 0));
        if (!ok(first)) return false;
        const changed = await this.rest('catalogue changes', first.body.results, (skip) => changesPage(since, skip));
        if (!changed) return false;
        this.catalogue.lastSync = latest(changed, since);
      }
      this.catalogue.levels = new Map(all.map((r) => [r.objectId, r.updatedAt]));
    }
    this.levelOrder = all.map((r) => r.objectId);
    return true;
  }

  // The pages after a first one, until a short page ends them.
  async rest(kind, first, pageAt) {
    const all = [...first];
    for (let page = first; page.length === pageSize; ) {
      const next = await this.send(kind, pageAt(all.length));
      if (!ok(next)) return null;
      page = next.body.results;
      all.push(...page);
    }
    return all;
  }

  async play() {
    const actions = Math.floor(this.between(3, 9));
    for (let i = 0; i < actions && this.live(); ++i) {
      await this.sleep(this.between(1500, 6000));
      if (!this.live()) return;
      const roll = this.rng();
      if (roll < 0.55) await this.win();
      else if (roll < 0.7) await this.replay();
      else await this.edit();
    }
  }

  // A win of the level the player has reached unlocks the next one; its moves go with it.
  async win() {
    const id = this.levelOrder[Math.min(this.unlock, this.levelOrder.length) - 1];
    if (id) this.bestMoves[id] = Math.min(this.bestMoves[id] ?? Infinity, Math.floor(this.between(4, 40)));
    this.unlock = Math.min(this.unlock + 1, this.levelOrder.length + 1);
    await this.saveProgress('progress save');
  }

  // A level won before, in fewer moves than the best kept: only the better result is new.
  async replay() {
    const won = Object.keys(this.bestMoves);
    if (won.length === 0) return;
    const id = won[Math.floor(this.rng() * won.length)];
    if (this.bestMoves[id] <= 1) return;
    this.bestMoves[id] -= 1;
    await this.saveProgress('best result');
  }

  async saveProgress(kind) {
    if (!this.progressId) return;
    const snapshot = { unlock: this.unlock, bestMoves: { ...this.bestMoves } };
    const saved = await this.send(kind, requests.saveProgress(this.progressId, this.token, snapshot.unlock, snapshot.bestMoves));
    if (saved.outcome !== 'skipped') this.saves.push({ ...snapshot, id: this.progressId, fate: fate(saved) });
  }

  newCells(level) {
    const pick = () => Math.floor(this.rng() * 9);
    level.map1 = grid(level.row, level.col, pick);
    level.map2 = grid(level.row, level.col, pick);
  }

  // In the editor: a new level, or changes to one, written back on leaving; a level won in a
  // test play may be sent for approval, and the level then keeps the copy's id.
  async edit() {
    const usable = this.ownLevels.filter((level) => level.id);
    if (usable.length === 0 || (this.ownLevels.length < MostOwnLevels && this.rng() < 0.3)) return this.createLevel();
    const level = usable[Math.floor(this.rng() * usable.length)];
    this.newCells(level);
    level.runnable = this.rng() < 0.6;
    if (level.runnable && this.rng() < 0.5) {
      const name = `S${this.tag}-${(++this.counter).toString(36)}`;
      const copy = { ...level, name };
      const id = newObjectId();
      const sent = await this.send('level send', requests.newLevel(this.token, copy, true, id));
      this.sends.push({ name, id, fate: fate(sent) });
      if (made(sent)) level.sentId = id;
    }
    await this.saveLevel(level);
  }

  async saveLevel(level) {
    const saved = await this.send('level save', requests.saveLevel(level, this.token));
    if (saved.outcome !== 'skipped')
      level.saves.push({ map1: level.map1, sentId: level.sentId || null, fate: fate(saved) });
  }

  async createLevel() {
    const size = () => Math.floor(this.between(3, 8));
    const level = { name: `L${this.tag}-${(++this.counter).toString(36)}`, row: size(), col: size(), runnable: false };
    level.sentId = null;
    level.saves = [];
    this.newCells(level);
    const id = newObjectId();
    const created = await this.send('level create', requests.newLevel(this.token, level, false, id));
    if (created.outcome === 'skipped') return;
    level.fate = fate(created);
    level.id = made(created) ? id : null;
    level.firstMap = level.map1;
    this.ownLevels.push(level);
    if (!level.id) return;
    const added = await this.send('own list add', requests.addOwnLevel(this.userId, level.id, this.token));
    level.added = fate(added);
  }
}

module.exports = { Device };
