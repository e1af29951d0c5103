#!/usr/bin/env node
// The web build played in Debian's chromium, headless, at a phone's size with touch: the title
// against the native screenshot of the same frame, a player's way through the map and level 1
// by real touch events, sound after the first touch, the store across a reload, the whole game
// on ?autoplay, a picture missing from the site, and a clean console throughout.
//
//   node tests/web/browser_test.js
//
// VELORINE_SITE (default build-web/site), VELORINE_BIN (default build/velorine, for the
// reference screenshot), VELORINE_CHROMIUM (default: chromium on PATH), VELORINE_WEB_ONLY (a
// comma list of check names to run; the rest are skipped).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const zlib = require('zlib');
const { findChromium, launch } = require('./lib/browser');
const { serve } = require('./lib/server');
const { GamePage, sleep } = require('./lib/game_page');
const { check, expect, report, run } = require('./lib/checks');
const { matchNativeTitle } = require('./lib/native_title');
const { AT } = require('./lib/points');

const root = path.resolve(__dirname, '..', '..');
const site = path.resolve(process.env.VELORINE_SITE || path.join(root, 'build-web', 'site'));
const velorine = path.resolve(process.env.VELORINE_BIN || path.join(root, 'build', 'velorine'));

// The title at rest once Play has come in: the page holds still on this frame (?freeze=), the
// native screenshot is taken on the same one.
const TITLE_FRAMES = 180;
// A picture the title shows, taken out of a copy of the site.
const MISSING_PICTURE = 'MSChar1.png';
const AUTOPLAY_TIMEOUT_MS = Number(process.env.VELORINE_AUTOPLAY_TIMEOUT || 1200) * 1000;

function titleMatchesNative(game, scratch) {
  return matchNativeTitle(game, { velorine, scratch, frames: TITLE_FRAMES, name: 'title' });
}

async function firstTouchStartsSound(game) {
  // Chromium, like a phone's browser, lets a page's sound start only with a gesture.
  const before = await game.eval(() => window.velorine.audioState);
  expect(before !== 'running', 'the audio context runs before any touch');
  await game.waitForGameTime(1.5);
  const heardBefore = await game.eval(() => window.velorine.sounds.length);
  await game.tapUntil(...AT.play, () => window.velorine.scene !== 'HelloWorld', 5000, 'the level map');
  const after = await game.waitFor(() => window.velorine.audioState === 'running' &&
    window.velorine.audioState, 3000, 'the audio context to run');
  // The map's own sound comes as it opens.
  const started = await game.waitFor((n) => {
    const s = window.velorine.sounds.slice(n).filter((e) => e.kind === 'effect');
    return s.length > 0 && s;
  }, 5000, 'an effect to start', heardBefore);
  return `audio ${before} → ${after}; effects started after the touch: ` +
    started.map((e) => e.file).join(' ');
}

async function touchesPlayTheMap(game) {
  if ((await game.scene()) === 'HelloWorld') {
    await game.waitForGameTime(1.5);
    await game.tapUntil(...AT.play, () => window.velorine.scene !== 'HelloWorld', 5000, 'the level map');
  }
  await game.waitForScene('LevelScreen', 5000);
  await sleep(2500); // the map's buttons slide in

  // Level 2 is locked behind a video: its button, one step to the right, opens the pop-up.
  await game.tap(...AT.mapRight);
  await sleep(1200);
  const level2 = () => window.velorine.state().LVLVIDCHK[2] === 1;
  expect(!(await game.eval(level2)), 'level 2 is unlocked before any video');
  // The Watch button lies over level 2's own: the first tap opens the pop-up, the next watches.
  await game.tapUntil(...AT.watch, () => window.velorine.ads.showing === 'RewardedAd', 8000,
    'the rewarded video', 1500);
  const source = await game.eval(() => window.velorine.ads.source);
  // The reward comes after the video has shown long enough; the game's congratulations wait
  // for the video to close, as on a phone.
  await game.waitFor(level2, 15000, 'level 2 to unlock');
  await sleep(1000);
  expect(!(await game.eval(() => !!document.querySelector('.velorine-message'))),
    'the congratulations show over the video');
  await game.tapUntil(384, 512, () => !window.velorine.ads.showing, 5000, 'the video to close');
  await game.waitFor(() => document.querySelector('.velorine-message button'), 5000,
    'the congratulations');
  await game.tapElement('.velorine-message button');

  // Back to level 1 and through the chat, Next by Next, until it leads on.
  await game.tap(...AT.mapLeft);
  await sleep(1200);
  await game.tapUntil(...AT.mapMiddle, () => window.velorine.scene === 'ChatView', 5000, 'level 1');
  await sleep(2500);
  const started = Date.now();
  await game.tapUntil(...AT.chatNext, () => window.velorine.scene !== 'ChatView', 150000,
    'the end of the chat', 400);
  return `level 2 unlocked through the ${source} video, ` +
    `the chat played to its Next in ${((Date.now() - started) / 1000).toFixed(1)} s, ` +
    `then ${await game.scene()}`;
}

// The first launch writes its first-run key; the next one finds it and writes nothing of it.
async function storeSurvivesReload(game, url) {
  const first = await game.eval(() => window.velorine.storeWrites.slice());
  expect(first.includes('FIRSTTIME'), `the first launch wrote ${JSON.stringify(first)}, no FIRSTTIME`);
  await game.load(url);
  await sleep(500);
  const second = await game.eval(() => window.velorine.storeWrites.slice());
  const text = await game.eval(() => window.velorine.storeText());
  expect(!second.includes('FIRSTTIME'), `the second launch wrote FIRSTTIME again: ${JSON.stringify(second)}`);
  expect(/FIRSTTIME/.test(text), 'the store lost FIRSTTIME across the reload');
  return `first launch wrote ${first.join(' ')}; the second ${second.join(' ') || 'nothing'}`;
}

async function autoplayCompletes(context, url, scratch, errors) {
  const started = Date.now();
  // The autoplay has no title to wait for: it starts playing at once.
  const game = await GamePage.open(context, `${url}?autoplay`, 'autoplay', { ready: false });
  try {
    const a = await game.waitFor(() => window.velorine.autoplay.finished && window.velorine.autoplay,
      AUTOPLAY_TIMEOUT_MS, 'the autoplay to finish');
    expect(a.total === 14 && a.completed === 14, `autoplay completed ${a.completed} of ${a.total}`);
    const inPage = (Date.now() - started) / 1000;
    const nativeStarted = Date.now();
    execFileSync(velorine, ['autoplay', '--out', path.join(scratch, 'autoplay')], { stdio: 'ignore' });
    console.log(`figure: ?autoplay ${inPage.toFixed(1)} s in the page, ` +
      `velorine autoplay ${((Date.now() - nativeStarted) / 1000).toFixed(1)} s`);
    return `${a.completed} of ${a.total} in ${inPage.toFixed(0)} s`;
  } finally {
    errors.push(...game.errors);
    await game.page.close();
  }
}

// A copy of the site without one of the title's pictures still plays, with one warning, as the
// desktop does.
async function missingPictureWarns(context, scratch) {
  const copy = path.join(scratch, 'site-missing');
  fs.cpSync(site, copy, { recursive: true, dereference: true });
  const removed = path.join(copy, 'assets', MISSING_PICTURE);
  expect(fs.existsSync(removed), `the site has no assets/${MISSING_PICTURE} to take out`);
  fs.rmSync(removed);
  const server = await serve(copy);
  try {
    const game = await GamePage.open(context, `${server.url}index.html`, 'missing picture');
    await game.waitForGameTime(2);
    const mentions = (s) => s.includes(MISSING_PICTURE);
    const said = (await game.eval(() => window.velorine.warnings.slice())).filter(mentions);
    expect(said.length === 1, `${said.length} warnings name ${MISSING_PICTURE}: ${JSON.stringify(said)}`);
    expect(!(await game.eval(() => window.velorine.ended)), 'the game ended');
    const t = await game.gameTime();
    await sleep(500);
    expect((await game.gameTime()) > t, 'the game stopped running');
    // Only the failed download of the missing file may show as an error.
    const others = game.errors.filter((e) => !(mentions(e) && /404|Failed to load/.test(e)));
    expect(others.length === 0, `console errors: ${others.join(' | ')}`);
    await game.page.close();
    return `warned: ${said[0]}`;
  } finally {
    server.stop();
  }
}

// Figures for the record, not checks: the wasm's size, what the title needs downloaded, and how
// soon it shows after navigation.
async function printFigures(game) {
  const wasm = fs.readFileSync(path.join(site, 'velorine.wasm'));
  const kb = (n) => `${(n / 1024).toFixed(0)} KiB`;
  console.log(`figure: velorine.wasm ${kb(wasm.length)}, ${kb(zlib.gzipSync(wasm).length)} gzip`);
  const t = await game.eval(() => {
    const shown = window.velorine.firstFrameAt;
    if (typeof shown !== 'number') return null;
    const before = performance.getEntriesByType('resource').filter((e) => e.responseEnd <= shown);
    const nav = performance.getEntriesByType('navigation')[0];
    const bytes = before.reduce((sum, e) => sum + e.transferSize, nav ? nav.transferSize : 0);
    return { shown, bytes, files: before.length + 1 };
  });
  if (t) {
    console.log(`figure: the title's first frame ${t.shown.toFixed(0)} ms after navigation, ` +
      `${kb(t.bytes)} in ${t.files} files downloaded before it`);
  }
}

async function main() {
  const chromium = findChromium();
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'velorine-web-test-'));
  if (!chromium || !fs.existsSync(path.join(site, 'index.html')) || !fs.existsSync(velorine)) {
    report('setup', 'fail', !chromium ? 'no chromium on PATH (set VELORINE_CHROMIUM)'
      : !fs.existsSync(velorine) ? `no ${velorine} (build the native game first)`
        : `no site in ${site} (bash scripts/web.sh --build-only)`);
    return;
  }
  const server = await serve(site);
  const url = `${server.url}index.html`;
  const { browser, close } = await launch(chromium);
  try {
    const context = await browser.createBrowserContext();
    const game = await GamePage.open(context, `${url}?ads=none&freeze=${TITLE_FRAMES}`, 'title');
    await printFigures(game);
    await check('title', () => titleMatchesNative(game, scratch));
    await check('store', () => storeSurvivesReload(game, url));
    await check('sound', () => firstTouchStartsSound(game));
    await check('touch', () => touchesPlayTheMap(game));
    const errors = game.errors.slice();
    await game.page.close();

    await check('autoplay', async () =>
      autoplayCompletes(await browser.createBrowserContext(), url, scratch, errors));
    await check('missing-picture', async () =>
      missingPictureWarns(await browser.createBrowserContext(), scratch));
    await check('console', () => {
      expect(errors.length === 0, `console errors: ${errors.slice(0, 5).join(' | ')}`);
    });
  } finally {
    await close();
    server.stop();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

run(main);
