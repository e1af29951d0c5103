#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang's libFuzzer and the address and undefined-behaviour
# sanitizers, then runs each for SECONDS (default 60) on a copy of its seed corpus. A crash, a
# sanitizer report, a leak or an input that takes over 10 s fails, and the input is printed.
# Extra arguments go to every fuzzer (e.g. -jobs=4 -workers=4).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
targets=(script store particles png)

if ! command -v clang++ >/dev/null; then
  echo "fuzz: no clang++ here (scripts/bootstrap.sh installs it); not run"
  exit 0
fi

# libpng from Debian's source package of the version the game links, built with the fuzzers'
# instrumentation: the PNG target's coverage then reaches into the decoder, not only up to it.
# shellcheck source=debian_sources.sh
. "$root/scripts/debian_sources.sh"
libpng="$build/libpng"
cflags=(-O1 -g -fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow,float-divide-by-zero
  -fno-sanitize-recover=all -fno-omit-frame-pointer)
stamp="$(debian_source_stamp libpng-dev; echo "cflags ${cflags[*]}"; clang --version | sed -n 1p)"
if [ ! -f "$libpng/stamp" ] || [ "$(cat "$libpng/stamp")" != "$stamp" ]; then
  rm -rf "$libpng" "$build/libpng-src"
  mkdir -p "$libpng/include" "$libpng/lib"
  if fetch_debian_sources "$build/libpng-src" libpng-dev 2>&1 | sed 's/^/fuzz: /'; then
    png_dir="$(echo "$build"/libpng-src/libpng1.6-*/)"
    prepare_libpng "$png_dir"
    build_static_lib "$libpng/lib/libpng16.a" clang ar "$png_dir" "${libpng_sources[@]}"
    cp "$png_dir"/png.h "$png_dir"/pngconf.h "$png_dir"/pnglibconf.h "$libpng/include/"
    printf '%s\n' "$stamp" >"$libpng/stamp"
  else
    echo "fuzz: libpng's source could not be fetched; the png target runs on the system's"
    rm -rf "$libpng"
  fi
fi
libpng_option=()
[ -f "$libpng/stamp" ] && libpng_option=(-DVELORINE_FUZZ_LIBPNG="$libpng")

cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  "${libpng_option[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

failed=0
for t in "${targets[@]}"; do
  work="$build/run/$t"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/found"
  cp "$root/fuzz/corpus/$t/"* "$work/corpus/"
  dict=()
  [ -f "$root/fuzz/$t.dict" ] && dict=(-dict="$root/fuzz/$t.dict")
  if ! "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$work/found/" "${dict[@]}" "$@" "$work/corpus" >"$work/log" 2>&1; then
    failed=1
    tail -n 80 "$work/log"
    for f in "$work"/found/*; do
      [ -e "$f" ] || continue
      echo "fuzz $t: the input that failed ($f), in hex:"
      od -A x -t x1z -v "$f" | head -n 256
    done
  fi
  runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$work/log" | tail -n 1)
  echo "fuzz $t: ${runs:-?} runs in ${seconds} s, corpus $(ls "$work/corpus" | wc -l) inputs"
done
exit "$failed"
