#!/usr/bin/env node
// The web build through a phone's life, in Debian's chromium, headless, at a phone's size with
// real touches through the DevTools protocol: the loading page on a slow line, installability,
// the GL context lost and given back, the pack kept for offline play and an offline reload, a
// connection that drops and comes back, the failure pages, the hints by address and by a
// two-finger tap, and the canvas's pixel budget at a pixel ratio of 3. Each check looks at what
// the player sees: canvas pixels and the page's words.
//
//   node tests/web/phone_life_test.js
//
// VELORINE_SITE (default build-web/site), VELORINE_BIN (default build/velorine, for the native
// title), VELORINE_CHROMIUM, VELORINE_WEB_ONLY (a comma list of check names to run) as for
// browser_test.js. The figures it measures are printed as
// "figure: ..." lines; they are not checks.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { findChromium, launch } = require('./lib/browser');
const { serve } = require('./lib/server');
const { GamePage, PHONE, sleep } = require('./lib/game_page');
const png = require('./lib/png');
const { check, expect, report, run } = require('./lib/checks');
const { matchNativeTitle } = require('./lib/native_title');
const { AT } = require('./lib/points');

const root = path.resolve(__dirname, '..', '..');
const site = path.resolve(process.env.VELORINE_SITE || path.join(root, 'build-web', 'site'));
const velorine = path.resolve(process.env.VELORINE_BIN || path.join(root, 'build', 'velorine'));

// The line the issue calls fast 3G: 150 ms each way, 1.6 Mbit/s down.
const FAST_3G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const NO_LIMITS = { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
// The canvas's most pixels: twice the design's.
const PIXEL_BUDGET = 2 * 768 * 1024;
const HINT_TAP = [0, 230, 118];

const figure = (line) => console.log(`figure: ${line}`);

// What the player sees on the canvas: the share of pixels that are not (nearly) black, and of
// those near a colour.
async function look(game, colour = null) {
  const img = png.decode(await game.screenshot());
  let lit = 0, near = 0;
  const n = img.width * img.height;
  for (let i = 0; i < n; i++) {
    const r = img.px[i * 4], g = img.px[i * 4 + 1], b = img.px[i * 4 + 2];
    if (r + g + b > 60) lit++;
    if (colour && Math.abs(r - colour[0]) < 30 && Math.abs(g - colour[1]) < 30 && Math.abs(b - colour[2]) < 30) near++;
  }
  return { img, lit: lit / n, near: near / n };
}

async function expectPicture(game, what) {
  const { lit } = await look(game);
  expect(lit > 0.5, `${what}: the screen is ${((1 - lit) * 100).toFixed(0)} % black`);
  return lit;
}

const text = (game, selector) => game.eval((s) => {
  const e = document.querySelector(s);
  return e && !e.hidden && getComputedStyle(e).display !== 'none' ? e.textContent.trim() : null;
}, selector);

async function cdpOf(game) {
  if (!game.net) {
    game.net = await game.page.createCDPSession();
    await game.net.send('Network.enable');
  }
  return game.net;
}
// A slow line from the first request, with the page's requests kept from the service worker
// (whose own fetches the emulation would not slow down), as a first visit on a phone.
const slowLine = (conditions) => async (page) => {
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.setBypassServiceWorker', { bypass: true });
  await cdp.send('Network.emulateNetworkConditions', conditions);
  page.slowLine = cdp;
};

// Two fingers down together and up: what toggles the hints.
async function twoFingerTap(game, x, y) {
  const cdp = await cdpOf(game);
  const p = await game.toPage(x, y);
  await cdp.send('Input.dispatchTouchEvent', {
    type: 'touchStart',
    touchPoints: [{ x: p.x, y: p.y, id: 1 }, { x: p.x + 60, y: p.y + 20, id: 2 }],
  });
  await sleep(60);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function toMap(game) {
  await game.tapUntil(...AT.play, () => window.velorine.scene === 'LevelScreen', 20000, 'the level map');
  await sleep(2500);  // the map's buttons slide in
}
async function backToTitle(game) {
  await game.eval(() => history.back());
  await game.waitForScene('HelloWorld', 10000);
  await sleep(1500);
}

// From the first byte on a fast-3G line: a loading page at once, its progress rising, then the
// title; the figures the issue asks for.
async function loadingOnFast3g(context) {
  const marks = [];
  const game = await GamePage.open(context, `${base}index.html?ads=none`, 'fast 3G', {
    ready: false,
    before: slowLine(FAST_3G),
  });
  const end = Date.now() + 30000;
  for (;;) {
    const m = await game.eval(() => {
      const l = document.getElementById('loading');
      return { at: performance.now(), loading: !l.hidden, progress: window.velorine.progress || 0,
        ready: window.velorine.ready };
    });
    marks.push(m);
    if (m.ready || Date.now() > end) break;
    await sleep(100);
  }
  const shown = await game.eval(() => {
    const nav = performance.getEntriesByType('navigation')[0];
    const at = window.velorine.firstFrameAt;
    const before = performance.getEntriesByType('resource').filter((e) => e.responseEnd <= at);
    const paint = performance.getEntriesByType('paint').find((p) => p.name === 'first-contentful-paint');
    return { at, paint: paint ? paint.startTime : null,
      bytes: before.reduce((s, e) => s + e.transferSize, nav ? nav.transferSize : 0), files: before.length + 1 };
  });
  expect(marks[marks.length - 1].ready, 'the title never came on fast 3G');
  // The loading page is the page's own HTML: what the first paint shows, before any script.
  expect(marks.filter((m) => !m.ready).every((m) => m.loading), 'the loading page went before the title');
  expect(shown.paint !== null && shown.paint < shown.at, 'nothing was painted before the title');
  const progress = marks.filter((m) => !m.ready).map((m) => m.progress);
  expect(progress.some((p) => p > 0.2 && p < 1), `the progress never moved: ${progress.slice(-5).join(' ')}`);
  expect(!(await text(game, '#loading')), 'the loading page stays over the title');
  await expectPicture(game, 'the title on fast 3G');
  figure(`fast 3G: the loading page painted at ${shown.paint.toFixed(0)} ms, the title's first frame at ` +
    `${shown.at.toFixed(0)} ms, ${(shown.bytes / 1024).toFixed(0)} KiB in ${shown.files} files before it`);
  // After Play, how long the game stands still for the map's files on the same line.
  const tapped = Date.now();
  await game.tapUntil(...AT.play, () => window.velorine.scene === 'LevelScreen', 30000, 'the level map', 250);
  figure(`fast 3G: Play to the level map ${((Date.now() - tapped) / 1000).toFixed(1)} s`);
  await game.page.close();
  return `title at ${(shown.at / 1000).toFixed(1)} s`;
}

async function installable(game) {
  const cdp = await cdpOf(game);
  await game.waitFor(() => navigator.serviceWorker.controller !== null, 20000, 'the service worker');
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  expect(installabilityErrors.length === 0, `installability: ${JSON.stringify(installabilityErrors)}`);
  const icons = await game.eval(async () => {
    const links = Array.from(document.querySelectorAll('link[rel~="icon"], link[rel="apple-touch-icon"]'));
    const manifest = await (await fetch('manifest.webmanifest')).json();
    const all = links.map((l) => l.getAttribute('href')).concat(manifest.icons.map((i) => i.src));
    const ok = await Promise.all(all.map(async (h) => (await fetch(h)).ok));
    return { all, bad: all.filter((h, i) => !ok[i]), manifest };
  });
  expect(icons.bad.length === 0, `icons missing: ${icons.bad.join(' ')}`);
  const m = icons.manifest;
  expect(m.display === 'standalone' && m.orientation === 'portrait', 'the manifest is not a portrait app');
  expect(m.icons.some((i) => i.purpose === 'maskable'), 'no maskable icon');
  return `no installability errors; ${icons.all.length} icons`;
}

// The context lost as a phone's browser takes it and given back: the same screen again.
async function contextLossAndRestore(context) {
  const game = await GamePage.open(context, `${base}index.html?ads=none&freeze=120`, 'context');
  await game.waitFor(() => window.velorine.frames === 120, 30000, 'the frozen title');
  await sleep(300);
  const before = await look(game);
  const warningsBefore = game.warnings.length;
  await game.eval(() => {
    const gl = document.getElementById('canvas').getContext('webgl');
    window.lossTest = gl.getExtension('WEBGL_lose_context');
    window.lossTest.loseContext();
  });
  await game.waitFor(() => window.velorine.contextLost === true, 5000, 'the context to be lost');
  await sleep(500);
  const restored = await game.eval(() => new Promise((resolve) => {
    const drawn = window.velorine.drawn;
    const t0 = performance.now();
    window.lossTest.restoreContext();
    (function wait() {
      if (window.velorine.drawn > drawn && !window.velorine.contextLost) resolve(performance.now() - t0);
      else requestAnimationFrame(wait);
    })();
  }));
  await sleep(300);
  const after = await look(game);
  const diff = png.compare(before.img, after.img);
  expect(diff.meanDiff < 1 && diff.offShare < 0.002,
    `the screen after the restore differs: mean ${diff.meanDiff.toFixed(2)}, ${(diff.offShare * 100).toFixed(2)} % of cells`);
  const webgl = game.warnings.slice(warningsBefore).filter((w) => /WebGL/i.test(w));
  expect(webgl.length < 5, `${webgl.length} WebGL warnings: ${webgl.slice(0, 3).join(' | ')}`);
  figure(`restoreContext() to the screen drawn again: ${restored.toFixed(0)} ms`);
  expect(game.errors.length === 0, `console errors: ${game.errors.join(' | ')}`);
  await game.page.close();
  return `drawn again ${restored.toFixed(0)} ms after restoreContext()`;
}

// The whole pack held, then the network gone: the map three times over, then a reload.
async function offlineAfterPrefetch(game) {
  await game.waitFor(() => window.velorine.pack && window.velorine.pack.held === window.velorine.pack.total,
    300000, 'the prefetch of the whole pack');
  // What the service worker keeps, it keeps by the time the page has told it.
  await game.waitFor(async () => {
    const keys = (await caches.keys()).filter((k) => k.startsWith('velorine-pack-'));
    let n = 0;
    for (const k of keys) n += (await (await caches.open(k)).keys()).length;
    return n >= window.velorine.pack.total;
  }, 120000, 'the service worker to keep the pack');
  await server.stop();
  server = null;
  for (let visit = 1; visit <= 3; visit++) {
    await toMap(game);
    await expectPicture(game, `the map, visit ${visit}`);
    expect((await game.eval(() => window.velorine.waitState)) === 'idle', 'the game waits offline');
    await backToTitle(game);
  }
  return 'the map three times with the server gone';
}

async function offlineReload(game) {
  expect(server === null, 'the server is still up');
  const t0 = Date.now();
  await game.load(`${base}index.html?ads=none`);
  const at = await game.eval(() => window.velorine.firstFrameAt);
  await expectPicture(game, 'the title reloaded offline');
  await toMap(game);
  await expectPicture(game, 'the map reloaded offline');
  figure(`a second visit from the cache: the title's first frame ${at.toFixed(0)} ms after navigation ` +
    `(${Date.now() - t0} ms in all, server stopped)`);
  return `title at ${at.toFixed(0)} ms from the cache`;
}

// A first visit on a slow line whose connection drops as the title shows: the game waits for
// what it needs next with words, on the title's picture, and plays on to the map when the
// server is back and the browser online.
async function droppedConnection(context) {
  const game = await GamePage.open(context, `${base}index.html?ads=none`, 'dropped', {
    before: slowLine(FAST_3G),
  });
  await server.stop();
  server = null;
  const line = game.page.slowLine;
  await line.send('Network.emulateNetworkConditions', { ...FAST_3G, offline: true });
  // The title has its own pictures; Play asks for the map's.
  await game.waitForGameTime(1.6);
  await game.tapUntil(...AT.play, () => window.velorine.waitState !== 'idle' ||
    window.velorine.scene !== 'HelloWorld', 10000, 'the game to wait for the map');
  const spinner = await game.waitFor(() => {
    const w = document.getElementById('waiting');
    return !w.hidden && w;
  }, 5000, 'the waiting indicator').then(() => true);
  const words = await game.waitFor(() => {
    const w = document.getElementById('waiting');
    return !w.hidden && w.textContent.trim();
  }, 8000, 'the words that the game waits for the network');
  expect(/network/i.test(words), `the waiting line says "${words}"`);
  const { lit } = await look(game);
  expect(lit > 0.3, 'a black screen while waiting');
  server = await serve(site, { port });
  const back = Date.now();
  await line.send('Network.emulateNetworkConditions', NO_LIMITS);  // and the browser online
  await game.waitFor(() => window.velorine.waitState === 'idle', 20000, 'the game to go on');
  const goneOn = (Date.now() - back) / 1000;
  await game.waitForScene('LevelScreen', 20000);
  await sleep(2500);
  await expectPicture(game, 'the map once the network is back');
  expect(!(await text(game, '#waiting')), 'the waiting line stays');
  await game.page.close();
  return `${spinner ? 'spinner, then ' : ''}"${words}"; going on ${goneOn.toFixed(1)} s after the server came back`;
}

// A site with a file cut or missing, or a browser without WebGL or WebAssembly: the page's own
// words and a Try again that tries again.
async function failurePages(browser, scratch) {
  const copy = path.join(scratch, 'site-broken');
  fs.cpSync(site, copy, { recursive: true, dereference: true });
  const wasm = path.join(copy, 'velorine.wasm');
  const whole = fs.readFileSync(wasm);
  const broken = await serve(copy);
  const cases = [
    { name: 'cut wasm', file: 'velorine.wasm', make: () => fs.writeFileSync(wasm, whole.subarray(0, whole.length >> 1)), says: /velorine\.wasm/ },
    { name: 'no velorine.js', file: 'velorine.js', make: () => fs.renameSync(path.join(copy, 'velorine.js'), path.join(copy, 'gone.js')), says: /velorine\.js/ },
    { name: 'no WebGL', script: () => { HTMLCanvasElement.prototype.getContext = () => null; }, says: /WebGL/ },
    { name: 'no WebAssembly', script: () => { delete window.WebAssembly; }, says: /WebAssembly/ },
  ];
  const seen = [];
  try {
    for (const c of cases) {
      if (c.make) c.make();
      const context = await browser.createBrowserContext();
      const game = await GamePage.open(context, `${broken.url}index.html`, c.name, {
        ready: false,
        before: c.script ? (page) => page.evaluateOnNewDocument(c.script) : null,
      });
      const why = await game.waitFor(() => {
        const f = document.getElementById('failed');
        return !f.hidden && f.textContent.replace(/\s+/g, ' ').trim();
      }, 20000, `the failure page (${c.name})`);
      expect(c.says.test(why), `${c.name}: the page says "${why}"`);
      expect(/Try again/.test(why), `${c.name}: no Try again`);
      const loads = await game.eval(() => performance.getEntriesByType('navigation').length && performance.timeOrigin);
      await game.tapElement('#failed button');
      await game.waitFor((t) => performance.timeOrigin !== t, 5000, 'Try again to load the page again', loads);
      seen.push(c.name);
      await context.close();
    }
  } finally {
    await broken.stop();
  }
  return seen.join(', ');
}

// ?hints starts with the outlines; a two-finger tap hides them and shows them again; the tip
// about it comes on the first launch only.
async function hints(context) {
  const plain = await GamePage.open(context, `${base}index.html?ads=none`, 'tip');
  const tip = await text(plain, '#tip');
  expect(tip && /two fingers/i.test(tip), `no tip on the first launch: ${tip}`);
  await plain.load(`${base}index.html?ads=none`);
  expect(!(await text(plain, '#tip')), 'the tip again on the second launch');
  await plain.page.close();

  const game = await GamePage.open(context, `${base}index.html?ads=none&hints`, 'hints');
  await game.waitForGameTime(3);
  const on = (await look(game, HINT_TAP)).near;
  expect(on > 0.002, `?hints shows no outlines (${(on * 100).toFixed(2)} % green)`);
  await twoFingerTap(game, 384, 200);
  await sleep(400);
  const off = (await look(game, HINT_TAP)).near;
  expect(off < on / 4, `the two-finger tap left the outlines (${(off * 100).toFixed(2)} % green)`);
  expect((await game.scene()) === 'HelloWorld', 'the two-finger tap reached the game');
  await twoFingerTap(game, 384, 200);
  await sleep(400);
  const again = (await look(game, HINT_TAP)).near;
  expect(again > on / 2, 'the second two-finger tap did not bring them back');
  await game.page.close();
  return `outlines ${(on * 100).toFixed(1)} % → ${(off * 100).toFixed(2)} % → ${(again * 100).toFixed(1)} %`;
}

// The canvas's backing store within its budget at ratio 3, the title as the native one all the
// same; the frame intervals idle and scrubbing at ratio 3 against 1, on the same screen, as
// figures.
async function pixelBudget(browser, scratch) {
  const figures = {};
  const phone3 = { ...PHONE, deviceScaleFactor: 3 };
  const still = await GamePage.open(await browser.createBrowserContext(),
    `${base}index.html?ads=none&freeze=180`, 'ratio 3 title', { viewport: phone3 });
  const title = await matchNativeTitle(still, { velorine, scratch, frames: 180, name: 'title-ratio3' });
  await still.page.browserContext().close();
  for (const ratio of [1, 3]) {
    const context = await browser.createBrowserContext();
    const game = await GamePage.open(context, `${base}index.html?ads=none`, `ratio ${ratio}`,
      { viewport: { ...PHONE, deviceScaleFactor: ratio } });
    await game.waitForGameTime(3);  // the title at rest, which moves on every frame
    const canvas = await game.eval(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
    });
    const pixels = canvas.w * canvas.h;
    expect(pixels <= PIXEL_BUDGET * 1.01, `ratio ${ratio}: the canvas is ${canvas.w}x${canvas.h}`);
    if (ratio === 1) expect(canvas.w === canvas.cssW, `ratio 1: the canvas is ${canvas.w} wide on ${canvas.cssW}`);
    await expectPicture(game, `the title at ratio ${ratio}`);
    // The median interval between pictures drawn and of a turn's own length, over a second
    // and a half.
    const intervals = async (during) => {
      const from = await game.eval(() => ({ drawn: window.velorine.drawn, at: performance.now() }));
      await during();
      return game.eval((f) => {
        const d = window.velorine.turnMs.slice(-60).sort((a, b) => a - b);
        return { every: (performance.now() - f.at) / Math.max(1, window.velorine.drawn - f.drawn),
          turn: d.length ? d[Math.floor(d.length / 2)] : 0 };
      }, from);
    };
    const idle = await intervals(() => sleep(1500));
    // Scrubbing: a finger dragged over the title's empty sky for a second and a half.
    const cdp = await cdpOf(game);
    const from = await game.toPage(600, 850);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: from.x, y: from.y, id: 1 }] });
    const busy = await intervals(async () => {
      for (let i = 0; i < 90; i++) {
        await cdp.send('Input.dispatchTouchEvent', {
          type: 'touchMove', touchPoints: [{ x: from.x + 40 * Math.sin(i / 6), y: from.y + 30 * Math.cos(i / 6), id: 1 }],
        });
        await sleep(16);
      }
    });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    figures[ratio] = { canvas, idle, busy };
    await context.close();
  }
  const f1 = figures[1], f3 = figures[3];
  const line = (f) => `canvas ${f.canvas.w}x${f.canvas.h}, frame interval idle ${f.idle.every.toFixed(1)} ms ` +
    `(turn ${f.idle.turn.toFixed(1)} ms), scrubbing ${f.busy.every.toFixed(1)} ms (turn ${f.busy.turn.toFixed(1)} ms)`;
  figure(`ratio 1: ${line(f1)}`);
  figure(`ratio 3: ${line(f3)}; ${(f3.idle.every / f1.idle.every).toFixed(2)}x and ` +
    `${(f3.busy.every / f1.busy.every).toFixed(2)}x ratio 1`);
  return `ratio 3 canvas ${f3.canvas.w}x${f3.canvas.h} on ${f3.canvas.cssW}x${f3.canvas.cssH}, its title ${title}`;
}

let server = null, base = '', port = 0;

async function main() {
  const chromium = findChromium();
  if (!chromium || !fs.existsSync(path.join(site, 'sw.js'))) {
    report('setup', 'fail', !chromium ? 'no chromium on PATH (set VELORINE_CHROMIUM)'
      : `no finished site in ${site} (bash scripts/web.sh --build-only)`);
    return;
  }
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'velorine-phone-test-'));
  server = await serve(site);
  base = server.url;
  port = server.port;
  const { browser, close } = await launch(chromium);
  try {
    await check('fast-3g', async () => loadingOnFast3g(await browser.createBrowserContext()));
    await check('context-loss', async () => contextLossAndRestore(await browser.createBrowserContext()));
    await check('hints', async () => hints(await browser.createBrowserContext()));
    await check('pixel-budget', () => pixelBudget(browser, scratch));
    await check('failure-pages', () => failurePages(browser, scratch));
    await check('dropped-connection', async () => {
      try {
        return await droppedConnection(await browser.createBrowserContext());
      } finally {
        if (!server) server = await serve(site, { port });
      }
    });
    // One visit through install, the prefetch, offline play and an offline reload, in the
    // browser's own profile (a separate context is incognito, which cannot install).
    const context = browser.defaultBrowserContext();
    const game = await GamePage.open(context, `${base}index.html?ads=none`, 'offline');
    await check('installable', () => installable(game));
    await check('offline-after-prefetch', () => offlineAfterPrefetch(game));
    await check('offline-reload', () => offlineReload(game));
  } finally {
    await close();
    if (server) await server.stop();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

run(main);
