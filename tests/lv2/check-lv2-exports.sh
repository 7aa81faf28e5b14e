#!/usr/bin/env bash
# Checks the built LV2 module: lv2_descriptor must be its only export, since
# it lives inside somebody else's process.
# Usage: check-lv2-exports.sh MODULE.so
set -euo pipefail
exports=$(nm -D --defined-only "$1" | awk '{ print $NF }' | sort)
if [ "$exports" != "lv2_descriptor" ]; then
  echo "FAIL: exports are [$(echo $exports)], expected only lv2_descriptor"
  exit 1
fi
echo "ok: exports lv2_descriptor only"
