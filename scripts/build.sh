#!/usr/bin/env bash
# Configures and builds Velorine into BUILD_DIR (default: build), installing what is missing,
# with warnings as errors. Extra arguments go to CMake's configure step.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/bootstrap.sh"
build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DVELORINE_WERROR=ON "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
