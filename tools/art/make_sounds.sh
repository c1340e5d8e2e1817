#!/bin/sh
# Regenerates assets/sounds/: builds tools/art/synth.cpp, writes the effects as 16-bit 44.1 kHz
# mono WAV and the music loop as Ogg Vorbis, and prints a check of each file (duration, peak,
# and for the music how its end joins its start, before and after encoding).
# Needs g++ and oggenc (Debian: g++ vorbis-tools). The output is deterministic.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../assets/sounds"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
g++ -std=c++20 -O2 -Wall -Wextra -o "$tmp/synth" "$here/synth.cpp"
"$tmp/synth" "$tmp"
for name in UIButton Move Impact Dead Win; do cp "$tmp/$name.wav" "$out/$name.wav"; done
frames=$(( ($(wc -c < "$tmp/Music.wav") - 44) / 4 ))
# LOOPSTART/LOOPLENGTH let SDL2_mixer loop the track inside the decoder, sample exact.
oggenc -Q -q 4 -s 1 -c "LOOPSTART=0" -c "LOOPLENGTH=$frames" -c "TITLE=Lockstep" \
    -o "$out/Music.ogg" "$tmp/Music.wav"
oggdec -Q -o "$tmp/Music.decoded.wav" "$out/Music.ogg"
echo "after Ogg Vorbis encoding:"
"$tmp/synth" --check "$tmp/Music.decoded.wav"
ls -l "$out"
