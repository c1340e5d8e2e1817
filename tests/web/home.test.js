// The page loads, fills the phone's screen either way up and reaches the home screen, in the
// browser's language.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { Languages } from './lib/browser.js';
import { Session, atHome } from './lib/session.js';

const session = new Session('home');
before(() => session.start());
after(() => session.close());

const Cases = [
  { viewport: 'portrait', lang: 'English', chinese: false },
  { viewport: 'landscape', lang: 'English', chinese: false },
  { viewport: 'portrait', lang: 'ChineseSimplified', chinese: true },
  { viewport: 'landscape', lang: 'ChineseSimplified', chinese: true },
];

for (const { viewport, lang, chinese } of Cases) {
  test(`home screen, ${viewport}, ${lang}`, async (t) => {
    const game = await session.open({ viewport, lang: Languages[lang] });
    t.after(() => game.page.close());
    await atHome(game);
    await session.shot(game, `${viewport}-${lang}`);
    const fill = await game.page.evaluate(() => {
      const r = document.querySelector('canvas').getBoundingClientRect();
      return [r.left, r.top, r.width, r.height, innerWidth, innerHeight];
    });
    assert.deepEqual(fill.slice(0, 4), [0, 0, fill[4], fill[5]], 'the canvas fills the viewport');
    assert.deepEqual(game.errors, []);
    if (!game.traced) return t.skip('the page prints no trace: only the screenshot shows it');
    const [start] = game.events('start');
    assert.ok(start, 'the trace begins with the start event');
    assert.equal(start.chinese, chinese, `texts for ${Languages[lang]}`);
    assert.deepEqual(game.events('error'), []);
  });
}
