#!/usr/bin/env bash
# Times the whole stipple command on a 10-minute stereo file beside SoX:
# the plain 16-bit conversion (sox -D, no dither) and SoX's own shaped
# dither (dither -s), each the best of a few runs, and prints the ratios.
# Targets: stipple within 1.2 times sox -D, and at least 4 times faster
# than sox dither -s.
#
#   bash bench/stipple_vs_sox.sh            (after building the native preset)
#   STIPPLE=path/to/stipple RUNS=5 MINUTES=10 bash bench/stipple_vs_sox.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
stipple=${STIPPLE:-$root/build/native/bin/stipple}
runs=${RUNS:-3}
minutes=${MINUTES:-10}

if [ ! -x "$stipple" ]; then
  echo "no $stipple; build it first: cmake --preset native && cmake --build --preset native --target stipple" >&2
  exit 1
fi
if ! command -v sox >/dev/null; then
  echo "sox is missing; run bash tools/setup.sh" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
in=$work/in.wav
out=$work/out.wav
log=$work/log.txt

# A finished mix as it comes out of a workstation: 32-bit float, stereo,
# 44.1 kHz, with a different tone in each channel over quiet noise.
sox -n -r 44100 -b 32 -e floating-point "$in" synth "$((minutes * 60))" sine 997 sine 1499 \
  synth pinknoise mix vol 0.3 remix 1 2

# Best wall-clock time of $runs runs of the command, in seconds. Every run
# starts without outputs (the report's files included); a failing run stops
# the benchmark, since its time would mean nothing.
best_of() {
  local best=""
  for _ in $(seq "$runs"); do
    rm -f "$work"/out*
    local start end
    start=$(date +%s.%N)
    if ! "$@" >"$log" 2>&1; then
      echo "failed: $*" >&2
      cat "$log" >&2
      exit 1
    fi
    end=$(date +%s.%N)
    best=$(echo "$start $end ${best:-inf}" | awk '{t = $2 - $1; if ($3 == "inf" || t < $3) print t; else print $3}')
  done
  echo "$best"
}

t_stipple=$(best_of "$stipple" -q "$in" "$out")
t_plain=$(best_of sox -D "$in" -b 16 "$out")
t_dither=$(best_of sox "$in" -b 16 "$out" dither -s)
t_report=$(best_of "$stipple" -q --report "$in" "$out")

awk -v m="$minutes" -v r="$runs" -v s="$t_stipple" -v p="$t_plain" -v d="$t_dither" -v rep="$t_report" 'BEGIN {
  printf "%d-minute stereo 44.1 kHz 32-bit float WAV to 16-bit WAV, best of %d runs\n", m, r
  printf "  %-44s %7.3f s\n", "stipple IN OUT", s
  printf "  %-44s %7.3f s\n", "sox -D IN -b 16 OUT (plain conversion)", p
  printf "  %-44s %7.3f s\n", "sox IN -b 16 OUT dither -s", d
  printf "  %-44s %7.3f s  (for information)\n", "stipple --report IN OUT", rep
  printf "stipple / plain sox conversion: %.2f (target at most 1.2) %s\n", s / p, (s / p <= 1.2 ? "met" : "MISSED")
  printf "sox dither -s / stipple:        %.2f (target at least 4) %s\n", d / s, (d / s >= 4 ? "met" : "MISSED")
}'
