#!/usr/bin/env bash
# The real window on a virtual display, turned while it runs: opened portrait, resized to
# landscape from outside as a player's drag of its border would, the first level played by keys,
# then fullscreen by F11 and back, under a window manager started for it. Checks the win, the
# pictures' shapes and a clean end.
set -euo pipefail
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# The waits leave time for the session below, which acts when a picture or an event shows up.
cat >"$dir/script.txt" <<SCRIPT
wait 1.5
screenshot $dir/portrait.png
wait 3
screenshot $dir/landscape.png
click-row UIHome/LevelScroll 0 EnterButton
frames 58
click UIGuide
key Up
wait 0.3
key Up
wait 0.3
key Right
wait 4
screenshot $dir/fullscreen.png
wait 3
screenshot $dir/windowed.png
quit
SCRIPT

# Inside the virtual display: a window manager (fullscreen is its to grant), the game, and what
# a player does to its window from outside.
cat >"$dir/session.sh" <<'SESSION'
set -u
dir=$1
program=$2
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 1
"$program" --window 450x800 --data-dir "$dir/data" --script "$dir/script.txt" --trace - \
    >"$dir/trace.jsonl" 2>"$dir/errors.txt" &
game=$!
until_there() { for _ in $(seq 300); do eval "$1" && return 0; sleep 0.1; done; return 1; }
until_there '[ -s "$dir/portrait.png" ]'
window=$(xdotool search --sync --name '^Lockstep$' | head -n 1)
xdotool windowsize --sync "$window" 1000 600
until_there 'grep -q "\"ev\":\"result\"" "$dir/trace.jsonl"'
xdotool key --window "$window" F11
until_there '[ -s "$dir/fullscreen.png" ]'
xdotool key --window "$window" F11
wait "$game"
status=$?
kill "$wm" 2>/dev/null
exit "$status"
SESSION

status=0
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$dir/session.sh" "$dir" "$program" || status=$?

fail() {
    echo "window_turn_smoke: $*" >&2
    cat "$dir/errors.txt" >&2
    exit 1
}
size() {
    python3 -c 'import struct,sys; print(*struct.unpack(">II", open(sys.argv[1],"rb").read(24)[16:]))' "$1"
}
[ "$status" -eq 0 ] || fail "the game exited with $status"
grep -q '"ev":"quit"' "$dir/trace.jsonl" || fail "no quit event in the trace"
! grep -q '"ev":"error"' "$dir/trace.jsonl" ||
    fail "errors in the trace: $(grep '"ev":"error"' "$dir/trace.jsonl")"
grep -q '"ev":"result"' "$dir/trace.jsonl" || fail "the level played by keys was not won"
read -r w h <<<"$(size "$dir/portrait.png")"
[ "$w" -lt "$h" ] || fail "the first picture is not portrait: $w x $h"
read -r w h <<<"$(size "$dir/landscape.png")"
[ "$w" = 1000 ] && [ "$h" = 600 ] || fail "the resized picture is $w x $h, not 1000 x 600"
read -r w h <<<"$(size "$dir/fullscreen.png")"
[ "$w" = 1280 ] && [ "$h" = 1024 ] || fail "the fullscreen picture is $w x $h, not the screen's"
read -r w h <<<"$(size "$dir/windowed.png")"
[ "$w" = 1000 ] && [ "$h" = 600 ] || fail "back from fullscreen the picture is $w x $h"
echo "window_turn_smoke: ok"
