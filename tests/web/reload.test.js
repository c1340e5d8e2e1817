// Progress is kept on the device: a won level stays won after the page is reloaded, and after the
// browser is closed and opened again on the same profile.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { Session, atHome, firstRows, winFirstLevel } from './lib/session.js';

const session = new Session('progress');
before(() => session.start());
after(() => session.close());

// Wins the first level on a new player's page and leaves it in the second, which the game goes
// on to by itself.
async function wonFirstLevel() {
  await session.newPlayer();
  const game = await session.open();
  await atHome(game);
  const fresh = await firstRows(game, 0);
  if (fresh) assert.equal(fresh.second.open, false, 'a new player has only the first level open');
  const since = game.mark();
  await winFirstLevel(game);
  await game.until({ ev: 'map', label: '2/100' }, { since, untraced: 1 });
  // Each change is written through, but the browser's own store takes a moment to commit.
  await sleep(1000);
  return game;
}

function assertWon(rows) {
  assert.equal(rows.first.stars > 0, true, 'the first level shows its stars');
  assert.equal(rows.second.open, true, 'the second level is open');
}

const Ways = [
  {
    name: 'a reload',
    shot: 'reloaded',
    again: async (game) => {
      await game.page.reload({ waitUntil: 'load' });
      return game;
    },
  },
  {
    name: 'a browser restart on the same profile',
    shot: 'restarted',
    again: async () => {
      await session.closeBrowser();
      return session.open();
    },
  },
];

for (const { name, shot, again } of Ways) {
  test(`${name} keeps the progress`, async (t) => {
    const before = await wonFirstLevel();
    const since = before.mark();
    const game = await again(before);
    // A reload keeps the tab, and with it what was heard before; a new browser starts afresh.
    const from = game === before ? since : 0;
    await atHome(game, from);
    await session.shot(game, shot);
    assert.deepEqual(game.errors, []);
    const rows = await firstRows(game, from);
    if (!rows) return t.skip('the page prints no trace: only the screenshot shows it');
    assertWon(rows);
  });
}
