// Swipes move the game, never the page: the page neither scrolls nor zooms under a finger, on
// the home list or on the boards, however far the finger goes.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { Session, atHome, enterFirstLevel } from './lib/session.js';

const session = new Session('scroll');
before(() => session.start());
after(() => session.close());

function view(page) {
  return page.evaluate(() => ({
    scrollX: window.scrollX,
    scrollY: window.scrollY,
    scale: window.visualViewport.scale,
    offsetTop: window.visualViewport.offsetTop,
    offsetLeft: window.visualViewport.offsetLeft,
  }));
}

// Long swipes every way, starting near an edge of the canvas so a page that could scroll would.
const Swipes = [
  { dir: 'up', from: [0, -400], length: 600 },
  { dir: 'down', from: [0, 300], length: 600 },
  { dir: 'left', from: [250, 0], length: 500 },
  { dir: 'right', from: [-250, 0], length: 500 },
];

async function assertStill(game, where) {
  const still = await view(game.page);
  for (const swipe of Swipes) {
    await game.swipe(swipe.dir, swipe);
    await sleep(300);
    assert.deepEqual(await view(game.page), still, `${where}: after a swipe ${swipe.dir}`);
  }
  // Two quick taps are a zoom on a page that lets the browser have them.
  await game.tap(0, 0);
  await game.tap(0, 0);
  await sleep(400);
  assert.deepEqual(await view(game.page), still, `${where}: after a double tap`);
}

test('the page does not scroll or zoom on swipes', async () => {
  const game = await session.open();
  await atHome(game);
  await assertStill(game, 'home');
  // The swipes have scrolled the home list: a new player's page has the first row in place.
  await session.newPlayer();
  const player = await session.open();
  await atHome(player);
  await enterFirstLevel(player);
  await assertStill(player, 'in a level');
  assert.deepEqual([...game.errors, ...player.errors], []);
});
