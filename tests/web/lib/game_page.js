// The game's page in the browser, as a phone shows it: a phone-sized viewport with touch, real
// touch events through the DevTools protocol, and what the page reports on window.velorine.
'use strict';

const DESIGN = { width: 768, height: 1024 };
const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

class GamePage {
  constructor(page, label) {
    this.page = page;
    this.label = label;
    this.errors = []; // console errors and uncaught exceptions, with where they came from
    this.warnings = [];
    page.on('console', (m) => {
      const where = m.location() && m.location().url ? ` (${m.location().url})` : '';
      if (m.type() === 'error') this.errors.push(`${m.text()}${where}`);
      if (m.type() === 'warn' || m.type() === 'warning') this.warnings.push(m.text());
    });
    page.on('pageerror', (e) => this.errors.push(`uncaught: ${e.message}`));
  }

  // Opens the page and waits for the title's first frame (`ready`), unless told not to; `before`
  // runs on the page first (network conditions, scripts for the new document).
  static async open(context, url, label, { ready = true, viewport = PHONE, before = null } = {}) {
    const page = await context.newPage();
    await page.setViewport(viewport);
    if (before) await before(page);
    const game = new GamePage(page, label);
    await game.load(url, { ready });
    return game;
  }

  async load(url, { ready = true } = {}) {
    await this.page.goto(url, { waitUntil: 'load' });
    if (!ready) return;
    await this.waitFor(() => window.velorine && window.velorine.ready === true, 30000,
      'the game to start');
  }

  // Runs fn in the page and returns its value. Not through page.evaluate: that counts as a user
  // gesture, which would let the page's sound start before any touch.
  async eval(fn, ...args) {
    if (!this.cdp) this.cdp = await this.page.createCDPSession();
    const expression = `(${fn})(...${JSON.stringify(args)})`;
    const r = await this.cdp.send('Runtime.evaluate', {
      expression, returnByValue: true, awaitPromise: true, userGesture: false,
    });
    if (r.exceptionDetails) {
      const e = r.exceptionDetails;
      throw new Error(`in the page: ${e.exception ? e.exception.description : e.text}`);
    }
    return r.result.value;
  }

  // Polls the page until fn (run in the page) returns something truthy; returns it.
  async waitFor(fn, timeoutMs, what, ...args) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const v = await this.eval(fn, ...args).catch((e) => {
        if (/context was destroyed|Cannot find context|navigated|navigation/i.test(e.message)) return undefined;
        throw e;
      });
      if (v) return v;
      if (Date.now() > end) throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}`);
      await sleep(100);
    }
  }

  scene() {
    return this.eval(() => window.velorine.scene);
  }

  waitForScene(name, timeoutMs = 10000) {
    return this.waitFor((n) => window.velorine.scene === n, timeoutMs, `scene ${name}`, name);
  }

  // Seconds the game has played: its own clock when the page reports one.
  gameTime() {
    return this.eval(() => {
      const v = window.velorine;
      if (typeof v.time === 'number') return v.time;
      if (typeof v.frames === 'number') return v.frames / 60;
      return performance.now() / 1000;
    });
  }

  async waitForGameTime(seconds, timeoutMs = 30000) {
    const end = Date.now() + timeoutMs;
    while ((await this.gameTime()) < seconds) {
      if (Date.now() > end) throw new Error(`the game's clock never reached ${seconds} s`);
      await sleep(20);
    }
  }

  // The design's rectangle on the page, in CSS pixels.
  view() {
    return this.eval(() => {
      const v = window.velorine.view;
      if (v && typeof v.width === 'number') return { x: v.x, y: v.y, width: v.width, height: v.height };
      const r = document.querySelector('canvas').getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    });
  }

  // A design point (origin bottom left, y up) on the page.
  async toPage(x, y) {
    const v = await this.view();
    return {
      x: v.x + (x / DESIGN.width) * v.width,
      y: v.y + ((DESIGN.height - y) / DESIGN.height) * v.height,
    };
  }

  // A finger down on a page point and up again a few frames later, as the protocol's touch
  // events.
  async touchAt({ x, y }) {
    await this.page.touchscreen.touchStart(x, y);
    await sleep(50);
    await this.page.touchscreen.touchEnd();
  }

  async tap(x, y) {
    await this.touchAt(await this.toPage(x, y));
  }

  // A tap on the middle of a page element (a message box's button).
  async tapElement(selector) {
    const middle = await this.eval((sel) => {
      const r = document.querySelector(sel).getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    }, selector);
    await this.touchAt(middle);
  }

  // Taps until fn (in the page) holds, a tap every `everyMs`.
  async tapUntil(x, y, fn, timeoutMs, what, everyMs = 500) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      await this.tap(x, y);
      const until = Date.now() + everyMs;
      while (Date.now() < until) {
        if (await this.eval(fn)) return;
        await sleep(50);
      }
      if (Date.now() > end) throw new Error(`tapping (${x}, ${y}) never led to ${what}`);
    }
  }

  // The design area as the player sees it, as a PNG.
  async screenshot() {
    const v = await this.view();
    return this.page.screenshot({ clip: v, type: 'png' });
  }
}

module.exports = { GamePage, PHONE, sleep };
