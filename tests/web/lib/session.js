// What every test file shares: the build served on a loopback port of its own, a browser on a
// profile of its own, and the folder the screenshots go to. `tests/web/run` sets the folders.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { Languages, freshProfile, launch, openGame } from './browser.js';
import { row } from './places.js';
import { StaticServer } from '../serve.js';

const Build = process.env.LOCKSTEP_WEB_BUILD;
const Shots = process.env.LOCKSTEP_WEB_SHOTS ?? path.resolve('screenshots');
const Page = process.env.LOCKSTEP_WEB_PAGE ?? 'lockstep.html';

export class Session {
  constructor(name) {
    if (!Build) throw new Error('LOCKSTEP_WEB_BUILD names no build folder: use tests/web/run');
    this.name = name;
    this.profile = freshProfile(name);
    this.server = new StaticServer(Build, { index: Page });
    this.browser = null;
    mkdirSync(Shots, { recursive: true });
  }

  // `?trace` asks the page to print its trace on the console; a page that does not know it
  // ignores it.
  get url() {
    return `${this.server.url}${Page}?trace`;
  }

  async start() {
    await this.server.start();
    return this;
  }

  // A browser on the session's profile: launched again after `close` it is the same player.
  // Browsers take their language at launch: another one closes the browser first.
  async open(options = {}) {
    const lang = options.lang ?? Languages.English;
    if (this.browser && this.lang !== lang) await this.closeBrowser();
    this.lang = lang;
    this.browser ??= await launch({ profile: this.profile, lang });
    return openGame(this.browser, this.url, { ...options, lang });
  }

  // Someone else on the same page: a browser on a profile of its own.
  async newPlayer() {
    await this.closeBrowser();
    this.profile = freshProfile(this.name);
  }

  async closeBrowser() {
    await this.browser?.close();
    this.browser = null;
  }

  async close() {
    await this.closeBrowser();
    await this.server.stop();
  }

  shot(game, what) {
    return game.screenshot(path.join(Shots, `${this.name}-${what}.png`));
  }
}

// The home screen as a player first can touch it, the splash gone (untraced, the splash's
// length). The home screen is there from the start, beneath the splash.
export async function atHome(game, since = 0) {
  await game.until({ ev: 'screen', name: 'UISplash', shown: false }, { since, untraced: 2.5 });
  await game.settle(0.5);
}

// The loading curtain lifted after a change of screen or level begun at mark `since`.
export async function curtainLifted(game, since) {
  await game.until({ ev: 'curtain', phase: 'clear' }, { since });
  await sleep(100);
}

// The moves that win the first shipped level.
export const FirstLevelWin = ['up', 'up', 'right'];

// Enters the first shipped level from home by touch and taps away the guide a new player sees.
export async function enterFirstLevel(game, { landscape = false } = {}) {
  const since = game.mark();
  const enter = row('UIHome/LevelScroll', 0, 'EnterButton', { landscape });
  await game.tap(enter.x, enter.y);
  await game.until({ ev: 'map', label: '1/100' }, { since });
  await curtainLifted(game, since);
  await game.tap(0, 0);
  await sleep(300);
}

// Swipes each of `dirs` on the board, each once the piece has had time to arrive.
export async function swipes(game, dirs) {
  for (const dir of dirs) {
    await game.swipe(dir);
    await sleep(400);
  }
}

// Enters and wins the first shipped level by touch; yields its `result` (null untraced).
export async function winFirstLevel(game, options) {
  const since = game.mark();
  await enterFirstLevel(game, options);
  await swipes(game, FirstLevelWin);
  return game.until({ ev: 'result' }, { since, untraced: 2 });
}

// What the home list shows of the first two levels: the `row` events of the last time it was
// set up since `since` (null untraced).
export async function firstRows(game, since) {
  await game.until({ ev: 'row', list: 'UIHome', index: 1 }, { since, untraced: 0 });
  if (!game.traced) return null;
  const rows = game.events('row', since).filter((r) => r.list === 'UIHome' && r.index < 2);
  const last = (index) => rows.findLast((r) => r.index === index);
  return { first: last(0), second: last(1) };
}
