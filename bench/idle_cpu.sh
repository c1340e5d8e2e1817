#!/usr/bin/env bash
# What an idle window costs: CPU seconds over 10 s under a virtual display, idle and with a
# tween looping. Usage: bench/idle_cpu.sh [path to idle_window] (default: the ci build's).
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/ci/bench/idle_window}
[ -x "$program" ] || { echo "idle_cpu: build it first: cmake --build --preset ci --target idle_window" >&2; exit 1; }
xvfb-run -a "$program"
xvfb-run -a "$program" --looping-tween
