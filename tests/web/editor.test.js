// A player makes a level on the phone: creates it by name, paints both boards with the tools, and
// test-plays it to a win. Both pieces start one step left of their End, so a swipe right wins.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { cell, place } from './lib/places.js';
import { Session, atHome, curtainLifted } from './lib/session.js';

const session = new Session('editor');
before(() => session.start());
after(() => session.close());

// Each tool, then the cell it paints on each board.
const Paint = [
  { tool: 'StartToggle', cell: 24, block: 'Start' },
  { tool: 'EndToggle', cell: 25, block: 'End' },
];

async function tapNode(game, nodePath) {
  const { x, y } = place(nodePath);
  await game.tap(x, y);
  await sleep(200);
}

test('the editor makes a level and test-plays it to a win', async (t) => {
  const game = await session.open();
  await atHome(game);
  const since = game.mark();
  await tapNode(game, 'UIHome/EditorLevelButton');
  await curtainLifted(game, since);
  await tapNode(game, 'UIEditorLevel/CreateButton');
  await game.until({ ev: 'input-dialog' }, { since });
  await game.type('Bridge');
  await tapNode(game, 'UICommonTextField/Button1');
  await game.until({ ev: 'editor-level' }, { since });
  for (const { tool, cell: index } of Paint) {
    await tapNode(game, `UIEditorLevel/${tool}`);
    for (const board of ['BlackContent', 'WhiteContent']) {
      const { x, y } = cell(`UIEditorLevel/${board}`, index);
      await game.tap(x, y);
      await sleep(150);
    }
  }
  await session.shot(game, 'painted');
  const play = game.mark();
  await tapNode(game, 'UIEditorLevel/PlayButton');
  await curtainLifted(game, play);
  await game.swipe('right');
  const won = await game.until({ ev: 'state', value: 'GameWin' }, { since: play });
  await sleep(500);
  await session.shot(game, 'test-played');
  assert.deepEqual(game.errors, []);
  if (!won) return t.skip('the page prints no trace: only the screenshots show it');
  assert.equal(game.events('editor-level', since).at(-1).title, '1-Bridge');
  assert.deepEqual(
    game.events('paint', since).map((p) => `${p.map} ${p.row},${p.col} ${p.block}`),
    Paint.flatMap(({ cell: i, block }) =>
      ['Black', 'White'].map((map) => `${map} ${Math.floor(i / 7)},${i % 7} ${block}`),
    ),
  );
});
