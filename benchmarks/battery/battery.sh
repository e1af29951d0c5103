#!/usr/bin/env bash
# What a player's battery pays on a still screen: `velorine play` under Xvfb (Mesa's software GL)
# and the page in headless Chromium, each on the title, the settled level map and the bride spa,
# measured from outside over SECONDS (default 10) per screen. Figures only; CI does not run it.
#
#   bash benchmarks/battery/battery.sh [--before DIR] [--seconds N] [--rounds N] [--no-page]
#
# The build measured is build/ (and build-web/site for the page). --before DIR adds the same
# figures for another checkout's builds (DIR/build/velorine, DIR/build-web/site), interleaved
# with this one's so that both meet the same load on the machine.
#
# Window figures: CPU % of one core of the game's process (and of the X server beside it), the
# frames presented per second (SDL_GL_SwapWindow calls, counted by count_presents.so preloaded),
# and the seconds from start to the first frame. The page: CPU % of a core of the whole browser
# (every process of it) and the animation frames in which the page drew anything.
# Needs xvfb-run's Xvfb, xdotool, chromium and tests/web's node packages (the bootstrap's).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
seconds=10 rounds=1 before= page=1
while [ $# -gt 0 ]; do
  case "$1" in
    --before) before="$(cd "${2:?--before needs a folder}" && pwd)"; shift ;;
    --seconds) seconds="${2:?}"; shift ;;
    --rounds) rounds="${2:?}"; shift ;;
    --no-page) page= ;;
    -h | --help) sed -n '2,16s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "battery: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done
for tool in Xvfb xdotool c++; do
  command -v "$tool" >/dev/null || { echo "battery: needs $tool" >&2; exit 1; }
done

work="$(mktemp -d /tmp/velorine-battery.XXXXXX)"
cleanup() {
  [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
c++ -std=c++20 -O2 -shared -fPIC -o "$work/count_presents.so" "$here/count_presents.cpp" -ldl

# Builds by label: "after" is this checkout, "before" the other one.
declare -A exe site
exe[after]="$root/build/velorine"
site[after]="$root/build-web/site"
labels=(after)
if [ -n "$before" ]; then
  exe[before]="$before/build/velorine"
  site[before]="$before/build-web/site"
  labels=(before after)
fi
for l in "${labels[@]}"; do
  [ -x "${exe[$l]}" ] || { echo "battery: no ${exe[$l]}" >&2; exit 1; }
done

# One X server for every run; the window is 576 x 768, the design (768 x 1024) at 0.75.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
export LIBGL_ALWAYS_SOFTWARE=1

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

# A design point (origin bottom left) clicked in the window.
click() {
  local x y
  x=$(awk -v v="$1" 'BEGIN{printf "%d", v * 0.75}')
  y=$(awk -v v="$2" 'BEGIN{printf "%d", (1024 - v) * 0.75}')
  xdotool mousemove --window "$window" "$x" "$y" mousedown 1 sleep 0.05 mouseup 1
}

# The way to each screen from the start, then time for it to settle.
goto() {
  case "$1" in
    title) sleep 3 ;;
    map) sleep 1.5; click 145 522; sleep 4 ;;
    spa)
      sleep 1.5; click 145 522; sleep 2.5
      for _ in 1 2 3 4 5 6; do click 700 502; sleep 1; done
      click 384 382; sleep 5 ;;
  esac
}

presents() {
  kill -USR1 "$game"
  sleep 0.05
  cat "$work/presents"
}

window_run() {  # label screen
  local label=$1 screen=$2
  rm -f "$work/store"
  VELORINE_PRESENTS="$work/presents" LD_PRELOAD="$work/count_presents.so" \
    "${exe[$label]}" play --ads none --window 576x768 --store "$work/store" \
    >"$work/play.log" 2>&1 &
  game=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$game" | head -1)
  goto "$screen"
  local t0 x0 p0 first p1 t1 x1 s0 s1
  read -r p0 first < <(presents)
  s0=$(date +%s.%N) t0=$(ticks "$game") x0=$(ticks "$xvfb")
  sleep "$seconds"
  read -r p1 _ < <(presents)
  s1=$(date +%s.%N) t1=$(ticks "$game") x1=$(ticks "$xvfb")
  kill "$game"
  wait "$game" 2>/dev/null || true
  game=
  awk -v l="$label" -v s="$screen" -v dt=$((t1 - t0)) -v dx=$((x1 - x0)) -v dp=$((p1 - p0)) \
    -v hz="$hz" -v sec="$(awk -v a="$s0" -v b="$s1" 'BEGIN{print b - a}')" -v first="$first" \
    'BEGIN{printf "window  %-6s %-5s  cpu %6.1f %%  xvfb %5.1f %%  %6.1f fps  first frame %.3f s\n",
           l, s, 100 * dt / hz / sec, 100 * dx / hz / sec, dp / sec, first}'
  grep -h "no sound" "$work/play.log" | head -1 | sed "s/^/        $label: /" || true
}

for _ in $(seq "$rounds"); do
  for screen in title map spa; do
    for l in "${labels[@]}"; do window_run "$l" "$screen"; done
  done
done

[ -n "$page" ] || exit 0
for l in "${labels[@]}"; do
  [ -f "${site[$l]}/index.html" ] || { echo "battery: no ${site[$l]}: page left out" >&2; exit 0; }
done
args=()
for l in "${labels[@]}"; do args+=("$l=${site[$l]}"); done
node "$here/page.js" --seconds "$seconds" --rounds "$rounds" "${args[@]}"
