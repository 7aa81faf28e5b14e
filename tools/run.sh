#!/usr/bin/env bash
# The main job: builds the stipple tool and runs it on its built-in test
# signal (a quiet sine fading out into digital silence), which it dithers to
# 16 bits. The dithered file, the test signal, the report and the spectrum
# plot land in out/; the tool prints where they went and the main figures.
# Quiet apart from the tool's own output; a failing step shows its log.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

mkdir -p build
log=$(mktemp build/run.XXXXXX.log)
trap 'rm -f "$log"' EXIT
if ! { cmake --preset native && cmake --build --preset native --target stipple; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "run.sh: building stipple failed" >&2
  exit 1
fi

# --force: each run replaces the files of the one before.
build/native/bin/stipple --force
