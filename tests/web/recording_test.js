#!/usr/bin/env node
// A session played in the page by real touches (the DevTools protocol's), recorded under
// ?record, then replayed by `velorine sim --script`: the page's console log and the replay's log
// must be the same, line for line. Then the page's "Save recording" control, by touch, and the
// same offer beside an error the page did not expect.
//
//   node tests/web/recording_test.js
//
// VELORINE_SITE (default build-web/site), VELORINE_BIN (default build/velorine),
// VELORINE_CHROMIUM, VELORINE_WEB_ONLY as for browser_test.js.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { findChromium, launch } = require('./lib/browser');
const { serve } = require('./lib/server');
const { GamePage, sleep } = require('./lib/game_page');
const { check, expect, run } = require('./lib/checks');
const { AT } = require('./lib/points');

const root = path.resolve(__dirname, '..', '..');
const site = path.resolve(process.env.VELORINE_SITE || path.join(root, 'build-web', 'site'));
const velorine = path.resolve(process.env.VELORINE_BIN || path.join(root, 'build', 'velorine'));

// Banners and videos load, interstitials do not: one would take the first tap back on the map.
const ADS = 'admob:banner,rewarded;java:banner,rewarded';

// A finger put down at one design point and drawn to another over a few frames.
async function drag(game, from, to) {
  const a = await game.toPage(...from), b = await game.toPage(...to);
  await game.page.touchscreen.touchStart(a.x, a.y);
  for (let k = 1; k <= 6; k++) {
    await sleep(50);
    await game.page.touchscreen.touchMove(a.x + ((b.x - a.x) * k) / 6, a.y + ((b.y - a.y) * k) / 6);
  }
  await game.page.touchscreen.touchEnd();
  await sleep(500);
}

async function back(game) {
  await game.page.keyboard.press('Escape');
}

async function playedAndReplayed(game, log, scratch) {
  await game.waitForGameTime(1.5);
  await game.tapUntil(...AT.play, () => window.velorine.scene !== 'HelloWorld', 5000, 'the level map');
  await game.waitForScene('LevelScreen', 5000);
  await sleep(2500);
  await game.tapUntil(...AT.mapMiddle, () => window.velorine.scene === 'ChatView', 5000, 'level 1');
  await sleep(1500);
  for (let i = 0; i < 4; i++) {
    await game.tap(...AT.chatNext);
    await sleep(800);
  }
  await back(game);
  await game.waitForScene('LevelScreen', 5000);
  await sleep(2500);
  await game.tap(...AT.mapRight);
  await sleep(1300);
  await game.tap(...AT.mapRight);
  await sleep(1300);
  await game.tapUntil(...AT.mapMiddle, () => window.velorine.scene === 'Engagement', 5000, 'level 3');
  await sleep(1500);
  await drag(game, [120, 300], [384, 500]);
  await drag(game, [650, 300], [384, 500]);
  // Back to the map, to the title, and out of the game.
  for (let i = 0; i < 4 && !(await game.eval(() => window.velorine.ended)); i++) {
    await back(game);
    await sleep(2200);
  }
  await game.waitFor(() => window.velorine.ended, 5000, 'the game to end');
  await sleep(500); // the last lines of the log

  const recording = await game.eval(() => window.velorineRecording.text());
  const file = path.join(scratch, 'page-recording.txt');
  fs.writeFileSync(file, recording);
  const replay = execFileSync(velorine, ['sim', '--script', file], { encoding: 'utf8' })
    .split('\n').filter((l) => l);
  fs.writeFileSync(path.join(scratch, 'page.jsonl'), log.join('\n') + '\n');
  fs.writeFileSync(path.join(scratch, 'replay.jsonl'), replay.join('\n') + '\n');
  const scenes = log.filter((l) => l.includes('"ev":"scene"')).length;
  expect(scenes >= 7, `only ${scenes} scene events on the page: the session did not get far`);
  const first = log.findIndex((l, i) => l !== replay[i]);
  expect(first < 0 && log.length === replay.length,
    `the replay differs from the page from line ${first < 0 ? log.length + 1 : first + 1}: ` +
    `page ${log[first] || '(nothing)'}, replay ${replay[first] || '(nothing)'} (both in ${scratch})`);
  return `${log.length} events, ${scenes} scene changes, ${recording.length} bytes of recording`;
}

async function saveByTouch(game) {
  const size = await game.eval(() => {
    const r = document.querySelector('.velorine-record-save').getBoundingClientRect();
    return { w: r.width, h: r.height };
  });
  expect(size.w >= 44 && size.h >= 44, `the control is ${size.w} x ${size.h} px, small for a finger`);
  await game.tapElement('.velorine-record-save');
  await game.waitFor(() => window.velorineRecording.saved === 1, 3000, 'the recording to be saved');
  // An error nobody caught: the page says so and offers the file beside it.
  await game.eval(() => { setTimeout(() => { throw new Error('a test fault'); }, 0); });
  const said = await game.waitFor(() => {
    const box = document.querySelector('.velorine-record-error');
    return box && box.textContent;
  }, 3000, 'the error offer');
  expect(/a test fault/.test(said), `the offer says "${said}"`);
  await game.tapElement('.velorine-record-error .velorine-record-save');
  await game.waitFor(() => window.velorineRecording.saved === 2, 3000, 'the second save');
  return `${size.w.toFixed(0)} x ${size.h.toFixed(0)} px`;
}

run(async () => {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'velorine-web-recording-'));
  const server = await serve(site);
  const { browser, close } = await launch(findChromium());
  try {
    const context = await browser.createBrowserContext();
    const log = [];
    const game = await GamePage.open(context, `${server.url}index.html?record&ads=${ADS}`, 'record', {
      before: (page) => page.on('console', (m) => {
        if (m.type() === 'log' && m.text().startsWith('{"t":')) log.push(m.text());
      }),
    });
    await check('recordedPageReplays', () => playedAndReplayed(game, log, scratch));
    await check('saveRecordingByTouch', () => saveByTouch(game));
  } finally {
    await close();
    await server.stop();
  }
});
