#!/usr/bin/env bash
# Builds the game for the browser into build-web/ and serves it with a small local server.
#
#   bash scripts/web.sh                  build, then serve on http://127.0.0.1:8080/
#   bash scripts/web.sh --lan            serve on every address, for a phone on the same network
#   bash scripts/web.sh --host ADDR      serve on that address only
#   bash scripts/web.sh --port N         another port
#   bash scripts/web.sh --build-only     build build-web/site/ and stop (tests, CI)
#   bash scripts/web.sh --lan --cert CERT.pem --key KEY.pem
#                                        serve https, so a phone can install it and play offline
#
# The placeholder pack comes from the native build (its generator runs on this machine), in
# BUILD_DIR (default build/); zlib, libpng and pugixml are built to wasm by web_deps.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
native="${BUILD_DIR:-$root/build}"
out="${WEB_BUILD_DIR:-$root/build-web}"

host=127.0.0.1 port=8080 serve=1 lan= tls=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve= ;;
    --lan) host=0.0.0.0 lan=1 ;;
    --host) host="${2:?--host needs an address}"; shift ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    --cert) tls+=(--cert "${2:?--cert needs a file}"); shift ;;
    --key) tls+=(--key "${2:?--key needs a file}"); shift ;;
    -h | --help) sed -n '2,15s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "web: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done

bash "$root/scripts/bootstrap.sh"

# The pack, from the native generator.
[ -f "$native/build.ninja" ] || cmake -S "$root" -B "$native" -G Ninja >/dev/null
cmake --build "$native" --target velorine_assets -j "$(nproc)" >/dev/null

WEB_BUILD_DIR="$out" bash "$root/scripts/web_deps.sh"

# The optimiser's JavaScript passes load Debian's acorn from here.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Built for size, across the whole program at link time: on a phone's line the wasm's bytes are
# most of the wait for the title. Configured every time, so an older build-web/ picks it up.
emcmake cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  "-DCMAKE_C_FLAGS_MINSIZEREL=-Oz -DNDEBUG -flto" "-DCMAKE_CXX_FLAGS_MINSIZEREL=-Oz -DNDEBUG -flto" \
  -DCMAKE_PREFIX_PATH="$out/deps" -DVELORINE_ASSET_DIR="$native/assets" >/dev/null
cmake --build "$out" --target velorine_web -j "$(nproc)"

site="$out/site"
for f in index.html velorine.js velorine.wasm assets; do
  if [ ! -e "$site/$f" ]; then
    echo "web: the build left no $site/$f" >&2
    exit 1
  fi
done
# What makes it a phone's app: the icons the pack's generator drew, the web app manifest, the
# service worker and the list of the site's files in play order.
python3 "$root/scripts/web_site.py" "$site" --page "$root/platform/web/page" \
  --icons "$native/icons" --manifest "$root/assets/manifest.txt"
echo "web: the site is in $site"
[ -n "$serve" ] || exit 0

if [ -n "$lan" ]; then
  # Where a phone on the same network finds it; the server listens on all of them.
  scheme=http
  [ ${#tls[@]} -eq 0 ] || scheme=https
  for a in $(hostname -I 2>/dev/null); do
    case "$a" in *:*) continue ;; esac
    echo "web: on the network: $scheme://$a:$port/"
  done
  [ ${#tls[@]} -gt 0 ] ||
    echo "web: over plain http a phone plays but cannot install the game or keep it offline (see README)"
fi
echo "web: open the address below in a browser; Ctrl-C stops the server"
exec python3 "$root/scripts/web_serve.py" "$site" --host "$host" --port "$port" ${tls[@]+"${tls[@]}"}
