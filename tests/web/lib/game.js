// One tab of the game: its console, the trace it prints there, and a player's hands on its
// canvas. Points are in canvas units as the layout writes them: origin at the centre, y up.
import { setTimeout as sleep } from 'node:timers/promises';

import { CanvasPoint } from './canvas.js';

const Directions = { up: [0, 1], down: [0, -1], left: [-1, 0], right: [1, 0] };

// A trace line is one JSON object with "ev"; anything else on the console is the page's own talk.
export function parseTrace(text) {
  if (!text.startsWith('{')) return null;
  try {
    const event = JSON.parse(text);
    return typeof event?.ev === 'string' ? event : null;
  } catch {
    return null;
  }
}

// True when `event` has every field of `match` with the same value.
export function matches(event, match) {
  return Object.entries(match).every(([key, value]) => event[key] === value);
}

export class Game {
  constructor(page) {
    this.page = page;
    this.console = [];
    this.trace = [];
    this.errors = [];
    page.on('console', (message) => this._hear(message.text()));
    page.on('pageerror', (error) => this.errors.push(String(error)));
  }

  // Whether the page has printed any trace line: a page that prints none is still played, and
  // its tests fall back to what the screen shows.
  get traced() {
    return this.trace.length > 0;
  }

  // Where the next event will be, for `until` to look only at what comes after.
  mark() {
    return this.trace.length;
  }

  events(ev, since = 0) {
    return this.trace.slice(since).filter((e) => e.ev === ev);
  }

  // The first event since `since` that has every field of `match`. A page that has printed no
  // trace at all gets `untraced` seconds instead and yields null; with trace, a missing event
  // fails after `timeout` seconds, naming what was seen.
  async until(match, { since = 0, timeout = 20, untraced = 3 } = {}) {
    const found = () => this.trace.slice(since).find((e) => matches(e, match));
    const deadline = Date.now() + timeout * 1000;
    const quietEnd = Date.now() + untraced * 1000;
    for (;;) {
      const event = found();
      if (event) return event;
      if (!this.traced && Date.now() >= quietEnd) return null;
      if (Date.now() >= deadline) {
        const seen = this.trace.slice(since).map((e) => e.ev).join(' ');
        const said = this.console.filter((line) => !parseTrace(line)).slice(-5).join('\n');
        throw new Error(`no ${JSON.stringify(match)} within ${timeout} s; seen: ${seen}\n${said}`);
      }
      await sleep(50);
    }
  }

  // Waits until the trace has been silent for `quiet` seconds (or, untraced, just that long).
  async settle(quiet = 1, timeout = 20) {
    const deadline = Date.now() + timeout * 1000;
    let count = -1;
    while (count !== this.trace.length && Date.now() < deadline) {
      count = this.trace.length;
      await sleep(quiet * 1000);
    }
  }

  async ready() {
    await this.page.waitForSelector('canvas', { visible: true });
  }

  // The page point of a canvas point, through the letterbox of the canvas element as it is now.
  async at(x, y) {
    const box = await this.page.$eval('canvas', (canvas) => {
      const r = canvas.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    return CanvasPoint(box, x, y);
  }

  async tap(x, y) {
    const p = await this.at(x, y);
    await this.page.touchscreen.tap(p.x, p.y);
  }

  // A finger put down at `from`, moved `length` units towards `dir` over a few frames, lifted.
  async swipe(dir, { from = [0, 0], length = 200, steps = 6 } = {}) {
    const [dx, dy] = Directions[dir];
    const start = await this.at(from[0], from[1]);
    const end = await this.at(from[0] + dx * length, from[1] + dy * length);
    const touch = this.page.touchscreen;
    await touch.touchStart(start.x, start.y);
    for (let i = 1; i <= steps; i++) {
      await sleep(16);
      await touch.touchMove(
        start.x + ((end.x - start.x) * i) / steps,
        start.y + ((end.y - start.y) * i) / steps,
      );
    }
    await sleep(16);
    await touch.touchEnd();
  }

  // A key by its DOM name: 'ArrowRight', 'Escape', 'Enter', '3'.
  async key(name) {
    await this.page.keyboard.press(name);
  }

  async type(text) {
    await this.page.keyboard.type(text, { delay: 30 });
  }

  async screenshot(file) {
    await this.page.screenshot({ path: file });
  }

  _hear(text) {
    this.console.push(text);
    for (const line of text.split('\n')) {
      const event = parseTrace(line.trim());
      if (event) this.trace.push(event);
    }
  }
}
