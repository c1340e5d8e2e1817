#!/usr/bin/env bash
# Opens the real window on a virtual display, runs a script in it (wait a second, take a
# screenshot, quit) and checks the run ended well: exit 0, the quit event, the picture and the
# remembered window size.
set -euo pipefail
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

printf 'wait 1\nscreenshot %s\nquit\n' "$dir/shot.png" >"$dir/script.txt"
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$program" --data-dir "$dir/data" --script "$dir/script.txt" --trace - \
    >"$dir/trace.jsonl" 2>"$dir/errors.txt" || status=$?

fail() {
    echo "window_smoke: $*" >&2
    cat "$dir/errors.txt" >&2
    exit 1
}
[ "$status" -eq 0 ] || fail "the game exited with $status"
grep -q '"ev":"quit"' "$dir/trace.jsonl" || fail "no quit event in the trace"
! grep -q '"ev":"error"' "$dir/trace.jsonl" || fail "errors in the trace: $(grep '"ev":"error"' "$dir/trace.jsonl")"
[ -s "$dir/shot.png" ] || fail "no screenshot"
[ "$(head -c 8 "$dir/shot.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] ||
    fail "the screenshot is not a PNG"
grep -q '"width"' "$dir/data/window.json" || fail "the window size was not remembered"
echo "window_smoke: ok"
