// The page's half of battery.sh: the game in headless Chromium at the browser test's phone size,
// on the title, the settled level map and the bride spa. For each, over --seconds: the CPU of
// the whole browser (every process of it) as % of one core, and the animation frames in which the
// page drew anything into its canvas.
//
//   node benchmarks/battery/page.js [--seconds N] [--rounds N] LABEL=SITE_FOLDER...
'use strict';
const fs = require('fs');
const path = require('path');

const lib = path.join(__dirname, '..', '..', 'tests', 'web', 'lib');
const { findChromium, launch } = require(path.join(lib, 'browser.js'));
const { GamePage, sleep } = require(path.join(lib, 'game_page.js'));
const { serve } = require(path.join(lib, 'server.js'));

const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const HZ = 100; // the kernel's clock ticks in /proc/PID/stat (getconf CLK_TCK)

// Counts, from before the page's own scripts run, the animation frames that touched the canvas.
const COUNT_DRAWN = `(() => {
  let touched = false;
  window.__drawnFrames = 0;
  for (const name of ['clear', 'drawArrays', 'drawElements']) {
    const real = WebGLRenderingContext.prototype[name];
    WebGLRenderingContext.prototype[name] = function (...args) {
      touched = true;
      return real.apply(this, args);
    };
  }
  const tick = () => {
    if (touched) window.__drawnFrames++;
    touched = false;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
})();`;

// CPU ticks of a process and everything under it.
function treeTicks(root) {
  const stats = new Map();
  for (const pid of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(pid)) continue;
    try {
      const s = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = s.slice(s.lastIndexOf(')') + 2).split(' ');
      stats.set(Number(pid), { ppid: Number(f[1]), ticks: Number(f[11]) + Number(f[12]) });
    } catch {
      // gone meanwhile
    }
  }
  const inTree = (pid) => {
    for (let p = pid; p > 1; p = stats.get(p) ? stats.get(p).ppid : 0) if (p === root) return true;
    return false;
  };
  let ticks = 0;
  for (const [pid, s] of stats) if (inTree(pid)) ticks += s.ticks;
  return ticks;
}

const ways = {
  title: async () => sleep(3000),
  map: async (g) => {
    await sleep(2000); // Play spins in first
    await g.tap(145, 522);
    await g.waitForScene('LevelScreen');
    await sleep(4000);
  },
  spa: async (g) => {
    await sleep(2000);
    await g.tap(145, 522);
    await g.waitForScene('LevelScreen');
    await sleep(2500);
    for (let i = 0; i < 6; i++) {
      await g.tap(700, 502);
      await sleep(1000);
    }
    await g.tap(384, 382);
    await g.waitForScene('SpaView');
    await sleep(5000);
  },
};

async function measure(chromium, url, screen, seconds) {
  const { browser, close } = await launch(chromium);
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(COUNT_DRAWN);
    await page.setViewport(PHONE);
    const game = new GamePage(page, screen);
    await game.load(`${url}?ads=none`);
    await ways[screen](game);
    const root = browser.process().pid;
    const frames0 = await game.eval(() => window.__drawnFrames);
    const ticks0 = treeTicks(root);
    const t0 = process.hrtime.bigint();
    await sleep(seconds * 1000);
    const ticks1 = treeTicks(root);
    const frames1 = await game.eval(() => window.__drawnFrames);
    const took = Number(process.hrtime.bigint() - t0) / 1e9;
    return { cpu: (100 * (ticks1 - ticks0)) / HZ / took, fps: (frames1 - frames0) / took };
  } finally {
    await close();
  }
}

async function main() {
  const args = process.argv.slice(2);
  let seconds = 10;
  let rounds = 1;
  const sites = [];
  while (args.length) {
    const a = args.shift();
    if (a === '--seconds') seconds = Number(args.shift());
    else if (a === '--rounds') rounds = Number(args.shift());
    else sites.push(a.split('='));
  }
  const chromium = findChromium();
  if (!chromium) throw new Error('no chromium on PATH');
  const servers = [];
  for (const [label, site] of sites) servers.push({ label, ...(await serve(site)) });
  for (let r = 0; r < rounds; r++) {
    for (const screen of Object.keys(ways)) {
      for (const s of servers) {
        const m = await measure(chromium, s.url, screen, seconds);
        console.log(`page    ${s.label.padEnd(6)} ${screen.padEnd(5)}  cpu ${m.cpu.toFixed(1).padStart(6)} %` +
          `  ${m.fps.toFixed(1).padStart(6)} frames drawn a second`);
      }
    }
  }
  for (const s of servers) s.stop();
}

main().then(() => process.exit(0), (e) => {
  console.error(`battery: ${e.message}`);
  process.exit(1);
});
