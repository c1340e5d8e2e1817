// With nothing moving the page sleeps: the main loop asks for no frames and the page spends
// next to no time on its main thread. The bounds are loose: they tell a stopped loop from one
// that runs, not how fast anything is.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { Session, atHome } from './lib/session.js';

const session = new Session('idle');
before(() => session.start());
after(() => session.close());

const Idle = 3; // seconds watched
const MostFrames = 10; // a running loop asks for about 60 a second
const MostBusy = 0.1; // of the watched time spent in tasks

// Counts the frames the page asks for, from before its first script runs.
function countFrames() {
  window.__frames = 0;
  const ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => {
    window.__frames++;
    return ask(callback);
  };
}

async function taskSeconds(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value;
}

test('the home screen uses no CPU while idle', async (t) => {
  const game = await session.open({ setup: (p) => p.evaluateOnNewDocument(countFrames) });
  await atHome(game);
  await game.settle(1);
  const cdp = await game.page.createCDPSession();
  await cdp.send('Performance.enable');
  const [frames, busy] = [await game.page.evaluate(() => window.__frames), await taskSeconds(cdp)];
  // The splash's fade ran on frames: a count that saw none would see none while idle either.
  assert.ok(frames > 0, "the page's frames are counted");
  await sleep(Idle * 1000);
  const asked = (await game.page.evaluate(() => window.__frames)) - frames;
  const share = ((await taskSeconds(cdp)) - busy) / Idle;
  t.diagnostic(`idle ${Idle} s: ${asked} frames asked, ${(share * 100).toFixed(1)}% of a core in tasks`);
  assert.ok(asked <= MostFrames, `${asked} frames asked in ${Idle} s of idle`);
  assert.ok(share <= MostBusy, `${(share * 100).toFixed(1)}% of the main thread busy while idle`);
});
