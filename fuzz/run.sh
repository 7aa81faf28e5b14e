#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang with Address- and
# UndefinedBehaviorSanitizer) and runs each for a bounded time over its
# committed corpus. New inputs go to a scratch corpus in build/fuzz, never
# into the tree; a finding stops that target and is written to
# build/fuzz/findings/<target>/ (keep it in fuzz/regressions/<target>/).
# Usage: bash fuzz/run.sh [seconds per target, default 30]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

mkdir -p build
log=build/configure-fuzz.log
cmake --preset fuzz >"$log" 2>&1 || { cat "$log"; exit 1; }
cmake --build --preset fuzz -j "$(nproc)"

status=0
for target in record state; do
  work=build/fuzz/corpus/$target
  findings=build/fuzz/findings/$target
  mkdir -p "$work" "$findings"
  echo "== fuzz $target for $seconds s"
  if ! build/fuzz/bin/fuzz_$target -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$findings/" "$work" "fuzz/corpus/$target" >"build/fuzz/$target.log" 2>&1; then
    tail -40 "build/fuzz/$target.log"
    status=1
  fi
  grep -E '^(Done|stat::(number_of_executed_units|average_exec_per_sec|new_units_added))' "build/fuzz/$target.log" || true
done
exit $status
