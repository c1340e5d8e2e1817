#!/usr/bin/env bash
# What a move costs in a real window: two scripted runs under one virtual display on a 7 x 7
# level, the same length, one with N swipes and one with none; the difference in the game's CPU
# over N is one move with its motion (start-up cancels), beside the display server's. Each run is repeated and the cheapest
# kept, as the machine may be shared. Usage: bench/move_cpu.sh [lockstep] [moves] [repeats]
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/ci/app/lockstep}")
moves=${2:-10}
repeats=${3:-3}
[ -x "$program" ] || { echo "move_cpu: build it first: cmake --build --preset ci --target lockstep" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Level 14 is the first 7 x 7 one; left and right in turn keep both pieces on the board.
script() {
    local swipe=$1
    echo "wait 2.2"
    echo "click-row UIHome/LevelScroll 13 EnterButton"
    echo "wait 2"
    # The first level a player opens shows the guide, its first arrow a card: both go first.
    echo "click UIGuide"
    echo "wait 0.5"
    for i in $(seq "$moves"); do
        if [ "$swipe" = yes ]; then
            [ $((i % 2)) = 1 ] && echo "swipe left" || echo "swipe right"
        else
            echo "frames 6"
        fi
        echo "wait 0.8"
    done
}
script yes >"$dir/moves.txt"
script no >"$dir/still.txt"

cat >"$dir/session.sh" <<'SESSION'
set -eu
dir=$1 program=$2 repeats=$3
# The display server draws what the game shows: its CPU is part of the move's cost too.
server=$(ps -eo pid=,args= | awk -v d="$DISPLAY" '$2 ~ /Xvfb$/ && $3 == d { print $1 }')
ticks() { awk '{ print $14 + $15 }' "/proc/$server/stat"; }
hz=$(getconf CLK_TCK)
for kind in moves still; do
    for r in $(seq "$repeats"); do
        data=$dir/$kind-$r
        mkdir -p "$data"
        # Every level open, both volumes at 0.
        (umask 077 && printf '{"UnsavedUnlockLevelId":{"int":100},"Music":{"float":0},"Sound":{"float":0}}' \
            >"$data/preferences.json")
        before=$(ticks)
        /usr/bin/time -f '%U %S' -o "$data/time" "$program" --window 450x800 --data-dir "$data" \
            --script "$dir/$kind.txt" --trace "$data/trace.jsonl" 2>"$data/errors.txt"
        awk -v kind="$kind" -v x="$(($(ticks) - before))" -v hz="$hz" \
            '{ print kind, $1 + $2; print kind "-display", x / hz }' "$data/time"
    done
done
SESSION

xvfb-run -a -s "-screen 0 1280x1024x24" bash "$dir/session.sh" "$dir" "$program" "$repeats" \
    >"$dir/cpu.txt"
# Swipes the game took as moves, from its move counter.
made=$(grep '"ev":"moves"' "$dir/moves-1/trace.jsonl" | tail -n 1 | sed 's/.*"count":\([0-9]*\).*/\1/')
awk -v moves="$made" '
    { if (!($1 in best) || $2 < best[$1]) best[$1] = $2 }
    END {
        n = moves > 0 ? moves : 1
        printf "%d moves: %.3f CPU s; none: %.3f CPU s; one move: %.1f ms, and %.1f ms of the display server\n",
            moves, best["moves"], best["still"], (best["moves"] - best["still"]) * 1000 / n,
            (best["moves-display"] - best["still-display"]) * 1000 / n
    }' "$dir/cpu.txt"
