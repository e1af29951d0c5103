// Debian's chromium, found and started for the test: never a downloaded browser.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

// VELORINE_CHROMIUM names the browser; otherwise the first of these on PATH.
function findChromium() {
  if (process.env.VELORINE_CHROMIUM) return process.env.VELORINE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    for (const dir of (process.env.PATH || '').split(':')) {
      const full = path.join(dir || '.', name);
      try {
        fs.accessSync(full, fs.constants.X_OK);
        return full;
      } catch {
        // not in this folder
      }
    }
  }
  return null;
}

async function launch(executablePath) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velorine-chromium-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-quic',
    // WebGL on the software rasteriser, all a machine without a GPU has; chromium asks for this
    // opt-in to it (the page is our own, from loopback).
    '--enable-unsafe-swiftshader',
    `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox cannot start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath,
    ignoreDefaultArgs: true,
    args,
    pipe: true,
    protocolTimeout: 120000,
  });
  const close = async () => {
    await browser.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

module.exports = { findChromium, launch };
