#!/bin/sh
# A session played in the real window with the mouse (xdotool, as a player's hand would) through
# the title, the map and part of two levels, recorded and logged; then the recording replayed
# headless by `velorine sim`: the two event logs must be the same, line for line.
# Run under a virtual X server (under_xvfb.sh). Exit 77 (skipped) without xdotool or node.
# usage: record_replay.sh VELORINE OUT_DIR
set -eu
exe=$1
out=$2
command -v xdotool >/dev/null 2>&1 || { echo "xdotool is not installed: skipped"; exit 77; }
command -v node >/dev/null 2>&1 || { echo "node is not installed (it compares the pictures): skipped"; exit 77; }
rm -rf "$out"
mkdir -p "$out"

# Banners and videos load, interstitials do not: one would take the first click back on the map.
"$exe" play --window 576x768 --store "$out/store" --record "$out/recording.txt" \
  --log "$out/live.jsonl" --ads 'admob:banner,rewarded;java:banner,rewarded' 2>"$out/play.err" &
game=$!
trap 'kill $game 2>/dev/null || true' EXIT

window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --class '^velorine$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the window never came"; cat "$out/play.err"; exit 1; }

# A point in the game's design space (768 x 1024, y up) as the 576 x 768 window has it.
click() {
  xdotool mousemove --window "$window" "$(( $1 * 3 / 4 ))" "$(( (1024 - $2) * 3 / 4 ))" \
    click 1
  sleep "${3:-0.4}"
}
drag() {
  xdotool mousemove --window "$window" "$(( $1 * 3 / 4 ))" "$(( (1024 - $2) * 3 / 4 ))" \
    mousedown 1
  for k in 1 2 3 4 5 6; do
    xdotool mousemove --window "$window" "$(( ($1 + ($3 - $1) * k / 6) * 3 / 4 ))" \
      "$(( (1024 - ($2 + ($4 - $2) * k / 6)) * 3 / 4 ))"
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.5
}

sleep 2
click 145 522 3      # Play, then the map
click 384 382 3      # level 1 in the middle of the map: the chat
for _ in 1 2 3 4 5; do click 700 806 0.8; done   # Next through the chat
xdotool key --window "$window" Escape           # back to the map
sleep 3
xdotool key --window "$window" F3               # the map at rest, as the window shows it
sleep 0.5
click 700 502 1.5    # the arrow, twice: level 3
click 700 502 1.5
click 384 382 3      # the engagement
drag 120 300 384 500
drag 650 300 384 500
sleep 1
# F2 keeps the last minutes in the store's folder and says so on a card, which back closes.
xdotool key --window "$window" F2
sleep 1
# Back leaves the level, and back again the title and the game.
for _ in 1 2 3 4 5 6; do
  kill -0 $game 2>/dev/null || break
  xdotool key --window "$window" Escape
  sleep 2
done
if kill -0 $game 2>/dev/null; then
  xdotool windowclose "$window" 2>/dev/null || kill $game
fi
wait $game || { echo "velorine play failed"; cat "$out/play.err"; exit 1; }
trap - EXIT

"$exe" sim --script "$out/recording.txt" >"$out/replay.jsonl" 2>"$out/sim.err" ||
  { echo "the replay failed"; cat "$out/sim.err"; exit 1; }
scenes=$(grep -c '"ev":"scene"' "$out/live.jsonl" || true)
if ! cmp -s "$out/live.jsonl" "$out/replay.jsonl"; then
  echo "the replay's log differs from the live session's:"
  diff "$out/live.jsonl" "$out/replay.jsonl" | head -n 20
  exit 1
fi
[ "$scenes" -ge 7 ] || { echo "only $scenes scene events: the session did not get far"; exit 1; }
# The same frame drawn by the replay looks as the window showed it (the window's banner strip
# aside: the replay's scripted ads draw nothing).
shot=$(ls "$out"/frame-*.png 2>/dev/null | head -n 1)
[ -n "$shot" ] || { echo "F3 wrote no picture"; exit 1; }
frame=$(basename "$shot" .png | sed 's/frame-//')
awk -v f="$frame" '!done && $1 == "at" && $2 ~ /^[0-9]+$/ && $2 + 0 > f {
  print "at " f " screenshot " "replay-frame.png"; done = 1 } { print }' \
  "$out/recording.txt" >"$out/with-shot.txt"
"$exe" sim --script "$out/with-shot.txt" --out "$out" >/dev/null 2>"$out/shot.err" ||
  { echo "the replay's screenshot failed"; cat "$out/shot.err"; exit 1; }
node -e '
const fs = require("fs");
const { decode } = require(process.argv[1]);
const a = decode(fs.readFileSync(process.argv[2])), b = decode(fs.readFileSync(process.argv[3]));
// Mean channel difference over a grid of cells, above the bottom eighth.
let sum = 0, n = 0;
for (let cy = 0; cy < 112; cy++) for (let cx = 0; cx < 96; cx++) for (let c = 0; c < 3; c++) {
  const at = (img) => {
    const x = Math.floor((cx + 0.5) * img.width / 96), y = Math.floor((cy + 0.5) * img.height / 128);
    return img.px[(y * img.width + x) * 4 + c];
  };
  sum += Math.abs(at(a) - at(b)); n++;
}
const mean = sum / n;
console.log("window against replay at the same frame: mean channel difference " + mean.toFixed(2));
process.exit(mean < 6 ? 0 : 1);
' "$(cd "$(dirname "$0")/../web/lib" && pwd)/png.js" "$shot" "$out/replay-frame.png" ||
  { echo "the replay's picture of frame $frame is not the window's"; exit 1; }

saved=$(ls "$out"/recording-*.txt 2>/dev/null | head -n 1)
[ -n "$saved" ] || { echo "F2 wrote no recording beside the store"; exit 1; }
"$exe" sim --script "$saved" >/dev/null 2>"$out/saved.err" ||
  { echo "the recording F2 saved does not replay"; cat "$out/saved.err"; exit 1; }

# A crash writes what it kept, and says where.
mkdir -p "$out/crash"
"$exe" play --window 576x768 --store "$out/crash/store" --ads none 2>"$out/crash.err" &
game=$!
sleep 3
kill -ABRT $game
wait $game 2>/dev/null && { echo "the aborted game exited 0"; exit 1; }
crash=$(ls "$out"/crash/crash-recording-*.txt 2>/dev/null | head -n 1)
[ -n "$crash" ] && grep -q "its recording is in $crash" "$out/crash.err" ||
  { echo "a crash left no recording"; cat "$out/crash.err"; exit 1; }
"$exe" sim --script "$crash" >/dev/null ||
  { echo "the crash's recording does not replay"; exit 1; }
echo "replayed $(wc -l <"$out/live.jsonl") events ($scenes scene changes) the same as they were played"
