#!/usr/bin/env bash
# What an idle window costs under a virtual display: CPU seconds over 10 s of bench/idle_window,
# idle and with a tween looping, then the game itself left alone on its home screen with both
# volumes at 0: its CPU, how often any of its threads woke, and how long a SIGTERM takes to end
# it. Usage: bench/idle_cpu.sh [idle_window] [lockstep] (default: the ci build's).
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/ci/bench/idle_window}
game=$(realpath "${2:-build/ci/app/lockstep}")
[ -x "$program" ] || { echo "idle_cpu: build it first: cmake --build --preset ci --target idle_window" >&2; exit 1; }
[ -x "$game" ] || { echo "idle_cpu: build it first: cmake --build --preset ci --target lockstep" >&2; exit 1; }
xvfb-run -a "$program"
xvfb-run -a "$program" --looping-tween

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
(umask 077 && printf '{"Music":{"float":0},"Sound":{"float":0}}' >"$dir/preferences.json")
cat >"$dir/session.sh" <<'SESSION'
set -eu
dir=$1 game=$2 seconds=10
# Ticks of CPU and context switches of every thread: each switch is a sleep and a wake after it.
sample() {
    local ticks switches
    ticks=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    switches=$(cat /proc/"$pid"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }')
    echo "$ticks $switches"
}
"$game" --data-dir "$dir" 2>"$dir/errors.txt" &
pid=$!
# Past the splash, the home screen's arrival and the audio device's sleep after it.
sleep 6
read -r ticks0 switches0 < <(sample)
sleep "$seconds"
read -r ticks1 switches1 < <(sample)
hz=$(getconf CLK_TCK)
begin=$(date +%s%N)
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
end=$(date +%s%N)
awk -v t="$((ticks1 - ticks0))" -v hz="$hz" -v s="$((switches1 - switches0))" -v n="$seconds" \
    -v stop="$(((end - begin) / 1000000))" -v status="$status" 'BEGIN {
    printf "game idle, volumes at 0: %.2f CPU seconds in %d s, %.1f wake-ups a second; " \
        "SIGTERM ended it in %.2f s (exit %d)\n", t / hz, n, s / n, stop / 1000, status }'
SESSION
xvfb-run -a bash "$dir/session.sh" "$dir" "$game"
