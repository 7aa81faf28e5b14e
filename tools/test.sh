#!/usr/bin/env bash
# Builds every preset and runs every test: native, native with Address- and
# UndefinedBehaviorSanitizer, native with ThreadSanitizer, and 32- and 64-bit
# Windows under wine (with a virtual X display for the editor's windows).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash tools/setup.sh

presets=(native native-sanitize native-tsan win32 win64)
jobs=$(nproc)

mkdir -p build
for preset in "${presets[@]}"; do
  echo "== build $preset"
  log=build/configure-$preset.log
  cmake --preset "$preset" >"$log" 2>&1 || { cat "$log"; exit 1; }
  cmake --build --preset "$preset" -j "$jobs"
done

# One virtual display and one persistent wineserver for the whole run, so
# each Windows test program does not pay wine's start-up.
display=90
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
export STIPPLE_WINEPREFIX=$root/build/wineprefix
export WINEPREFIX=$STIPPLE_WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb_pid" >/dev/null 2>&1 || true
}
trap cleanup EXIT
mkdir -p "$WINEPREFIX"
wineserver -p
wine wineboot -i >/dev/null 2>&1

status=0
for preset in "${presets[@]}"; do
  echo "== test $preset"
  ctest --preset "$preset" -j "$jobs" || status=1
done

# A short fuzzing run (30 s per target; docs/validation.md has the long one).
bash fuzz/run.sh 30 || status=1
exit $status
