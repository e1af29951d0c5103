#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test Velorine, the web build
# and its browser test included.
# Idempotent: packages already present are skipped, apt-get runs only when one is missing.
# Arguments name more packages a script needs beside these (scripts/package.sh: its checkers).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  libpng-dev libfreetype-dev fonts-dejavu-core libmp3lame-dev libpugixml-dev
  libsdl2-dev libsdl2-mixer-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless
  xvfb xauth xdotool
  xdg-utils
  clang libclang-rt-14-dev
  # the web build: the compiler, the parser its -O2 pass needs, the browser of the test
  emscripten node-acorn chromium dpkg-dev
)
packages+=("$@")
# Debian's node comes without npm; a node from elsewhere usually brings its own.
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "bootstrap: missing packages: ${missing[*]} (run as root to install them)" >&2
    exit 1
  fi
  echo "bootstrap: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser test's driver, pinned by its lock file; offline and quick once it is there.
web_tests="$root/tests/web"
stamp="$web_tests/node_modules/.installed-lock.json"
if [ -f "$web_tests/package-lock.json" ] && ! cmp -s "$web_tests/package-lock.json" "$stamp"; then
  echo "bootstrap: installing the browser test's node packages"
  (cd "$web_tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
  cp "$web_tests/package-lock.json" "$stamp"
fi
