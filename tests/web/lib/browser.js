// Debian's Chromium, headless, as a phone or a desktop would hold the page.
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import { Game } from './game.js';

// Software WebGL, and sound that may start before a gesture so a test hears no difference.
const Flags = [
  '--no-sandbox',
  '--enable-unsafe-swiftshader',
  '--autoplay-policy=no-user-gesture-required',
  '--no-first-run',
  '--no-default-browser-check',
];

export const Viewports = {
  portrait: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  landscape: {
    width: 844,
    height: 390,
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true,
    isLandscape: true,
  },
};

// Languages as the browser reports them; the game picks its texts from the first.
export const Languages = { English: 'en-US', ChineseSimplified: 'zh-CN' };

// A profile folder of its own; launching again with it is a browser restart that keeps storage.
export function freshProfile(name) {
  return mkdtempSync(path.join(tmpdir(), `lockstep-web-${name}-`));
}

// `args`: flags of the test's own, beside the usual ones.
export async function launch({ profile, lang = Languages.English, args = [] }) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: [...Flags, `--lang=${lang}`, `--accept-lang=${lang}`, ...args],
    env: { ...process.env, LANGUAGE: lang.replace('-', '_') },
  });
}

// Opens the page in a new tab of `browser` and waits until the game's canvas is there; `setup`
// may prepare the tab before the page loads.
export async function openGame(browser, url, { viewport = 'portrait', lang, setup } = {}) {
  const page = await browser.newPage();
  await page.setViewport(Viewports[viewport]);
  if (lang) {
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setLocaleOverride', { locale: lang });
  }
  const game = new Game(page);
  await setup?.(page);
  await page.goto(url, { waitUntil: 'load' });
  await game.ready();
  return game;
}
