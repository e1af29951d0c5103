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
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  >/dev/null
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
