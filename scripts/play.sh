#!/usr/bin/env bash
# Builds the game and runs it: in a window when a display is there, else the whole game
# headless through `velorine autoplay`, with its screenshots in out/autoplay.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/build.sh"
cd "$root"
if [ -n "${DISPLAY:-}" ] && [ "${1:-}" != "--headless" ]; then
  exec build/velorine play
fi
exec build/velorine autoplay --out out/autoplay
