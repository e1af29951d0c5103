#!/usr/bin/env bash
# Builds everything and runs the whole test suite. Where the web host is part of the source and
# the bootstrap has installed its tools (emscripten, chromium), it also builds the game for the
# browser and runs the browser test; VELORINE_WEB_TEST=0 leaves that part out.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/build.sh" "$@"
build="${BUILD_DIR:-$root/build}"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300

web="${VELORINE_WEB_TEST:-auto}"
if [ "$web" = auto ]; then
  web=0
  if [ -f "$root/platform/web/CMakeLists.txt" ] && command -v emcc >/dev/null &&
    command -v chromium >/dev/null; then
    web=1
  fi
fi
if [ "$web" = 1 ]; then
  echo "== web build and browser test"
  BUILD_DIR="$build" bash "$root/scripts/web.sh" --build-only
  VELORINE_BIN="$build/velorine" node "$root/tests/web/browser_test.js"
  VELORINE_BIN="$build/velorine" node "$root/tests/web/phone_life_test.js"
  VELORINE_BIN="$build/velorine" node "$root/tests/web/recording_test.js"
fi
