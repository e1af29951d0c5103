#!/usr/bin/env bash
# The long soak: the monkey on 10 seeds of 1,000,000 events each (about a minute and a half a
# seed), several seeds at a time. Any crash, hang, broken invariant or slow frame fails it,
# naming the seed and the event. Not part of CI.
#   bash scripts/soak.sh [EVENTS] [FIRST_SEED] [SEEDS]     (defaults 1000000 1 10)
# JOBS sets how many seeds run at once (default: the number of cores); extra monkey options go
# in MONKEY_OPTS (e.g. MONKEY_OPTS="--slow-frame-ms 100").
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
events="${1:-1000000}"
first="${2:-1}"
count="${3:-10}"
jobs="${JOBS:-$(nproc)}"
build="${BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" >/dev/null
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

echo "soak: seeds $first..$((first + count - 1)), $events events each, $jobs at a time"
seq "$first" "$((first + count - 1))" | xargs -P "$jobs" -I{} sh -c \
  '"$1/velorine" monkey --seed {} --events "$2" $3 >"$4/{}.log" 2>&1; echo $? >"$4/{}.rc"' \
  _ "$build" "$events" "${MONKEY_OPTS:-}" "$logs"

failed=0
for seed in $(seq "$first" "$((first + count - 1))"); do
  if [ "$(cat "$logs/$seed.rc")" != 0 ]; then
    failed=1
    echo "soak: seed $seed FAILED:"
  fi
  cat "$logs/$seed.log"
done
[ "$failed" = 0 ] && echo "soak: all $count seeds passed"
exit "$failed"
