// The title in the page against `velorine sim`'s screenshot of the same frame; both pictures are
// left in out/web-test/ for a look.
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const png = require('./png');
const { expect } = require('./checks');

const outDir = path.resolve(__dirname, '..', '..', '..', 'out', 'web-test');

// `game` holds still at frame `frames` (?freeze=); `name` names the two pictures kept.
async function matchNativeTitle(game, { velorine, scratch, frames, name }) {
  await game.waitFor((n) => window.velorine.frames === n, 30000, `frame ${frames}`, frames);
  const native = path.join(scratch, `${name}.png`);
  execFileSync(velorine, ['sim', '--script', '-', '--out', scratch], {
    input: `frames ${frames}\nscreenshot ${name}.png\n`,
    stdio: ['pipe', 'ignore', 'inherit'],
  });
  const shot = await game.screenshot();
  fs.mkdirSync(outDir, { recursive: true });
  fs.writeFileSync(path.join(outDir, `${name}-browser.png`), shot);
  fs.copyFileSync(native, path.join(outDir, `${name}-native.png`));
  const diff = png.compare(png.decode(shot), png.decode(fs.readFileSync(native)));
  const figures = `mean channel difference ${diff.meanDiff.toFixed(2)}, ` +
    `${(diff.offShare * 100).toFixed(2)} % of cells off`;
  // The two renderers round edges and scaled text differently; a picture moved, missing or of
  // another colour shows far beyond these.
  expect(diff.meanDiff < 2 && diff.offShare < 0.005, `the title differs from the native one: ${figures}`);
  return figures;
}

module.exports = { matchNativeTitle };
