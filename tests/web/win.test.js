// A new player wins the first level with their fingers alone, upright and sideways.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { FirstLevelWin, Session, atHome, enterFirstLevel, swipes } from './lib/session.js';

const session = new Session('win');
before(() => session.start());
after(() => session.close());

for (const viewport of ['portrait', 'landscape']) {
  test(`the first level is won by swipes, ${viewport}`, async (t) => {
    // Each way up is a new player's first level.
    await session.newPlayer();
    const landscape = viewport === 'landscape';
    const game = await session.open({ viewport });
    await atHome(game);
    const since = game.mark();
    await enterFirstLevel(game, { landscape });
    await swipes(game, FirstLevelWin.slice(0, 1));
    await session.shot(game, `${viewport}-mid-level`);
    await swipes(game, FirstLevelWin.slice(1));
    const result = await game.until({ ev: 'result' }, { since, untraced: 2 });
    await session.shot(game, `${viewport}-won`);
    assert.deepEqual(game.errors, []);
    if (!game.traced) return t.skip('the page prints no trace: only the screenshots show it');
    assert.deepEqual(
      game.events('move', since).filter((m) => m.map === 'Black').map((m) => m.dir),
      ['Up', 'Up', 'Right'],
      'each swipe moves the piece once',
    );
    assert.equal(result.moves, 3);
    assert.ok(result.stars >= 1);
    assert.ok(await game.until({ ev: 'state', value: 'GameWin' }, { since }));
  });
}
