#!/usr/bin/env bash
# A game left alone sleeps in its event wait with nothing due, for as long as nobody acts: a
# SIGTERM must still end it, and end it well (exit 0, the quit event, the window remembered).
set -euo pipefail
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cat >"$dir/session.sh" <<'SESSION'
set -u
dir=$1
program=$2
"$program" --data-dir "$dir/data" --trace "$dir/trace.jsonl" 2>"$dir/errors.txt" &
game=$!
# Past the splash, on the home screen with nothing moving.
for _ in $(seq 100); do grep -q '"name":"UISplash","shown":false' "$dir/trace.jsonl" 2>/dev/null && break; sleep 0.1; done
sleep 1
kill -TERM "$game"
# Only a game that never wakes is held up here; the bound is far above any honest stop.
for _ in $(seq 300); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game" 2>/dev/null; then
    kill -KILL "$game"
    echo "still running 30 s after SIGTERM" >"$dir/hung.txt"
fi
wait "$game"
SESSION

status=0
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$dir/session.sh" "$dir" "$program" || status=$?

fail() {
    echo "window_stop_smoke: $*" >&2
    cat "$dir/errors.txt" >&2
    exit 1
}
[ ! -e "$dir/hung.txt" ] || fail "$(cat "$dir/hung.txt")"
[ "$status" -eq 0 ] || fail "the game exited with $status"
grep -q '"ev":"quit"' "$dir/trace.jsonl" || fail "no quit event in the trace"
grep -q '"width"' "$dir/data/window.json" || fail "the window size was not remembered"
echo "window_stop_smoke: ok"
