#!/usr/bin/env bash
# Builds every preset and runs every test: native, native with Address- and
# UndefinedBehaviorSanitizer, native with ThreadSanitizer, and 32- and 64-bit
# Windows under wine (with a virtual X display for the editor's windows).
# Presets named on the command line are built and tested alone:
#   bash tools/test.sh native win32
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash tools/setup.sh

all_presets=(native native-sanitize native-tsan win32 win64)
presets=("$@")
[ ${#presets[@]} -eq 0 ] && presets=("${all_presets[@]}")
for preset in "${presets[@]}"; do
  case " ${all_presets[*]} " in
    *" $preset "*) ;;
    *) echo "test.sh: no preset '$preset' (presets: ${all_presets[*]})" >&2; exit 2 ;;
  esac
done
jobs=$(nproc)

mkdir -p build
for preset in "${presets[@]}"; do
  echo "== build $preset"
  log=build/configure-$preset.log
  cmake --preset "$preset" >"$log" 2>&1 || { cat "$log"; exit 1; }
  cmake --build --preset "$preset" -j "$jobs"
done

needs_wine=0
for preset in "${presets[@]}"; do
  case "$preset" in win*) needs_wine=1 ;; esac
done
if [ $needs_wine -eq 1 ]; then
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
fi

status=0
# A misformatted file fails the run, after every test has had its say.
bash tools/check-format.sh || status=1
for preset in "${presets[@]}"; do
  echo "== test $preset"
  ctest --preset "$preset" -j "$jobs" || status=1
done

# A full run ends with a short fuzzing run (30 s per target; the long one
# is in docs/validation.md).
if [ $# -eq 0 ]; then
  bash fuzz/run.sh 30 || status=1
fi
exit $status
