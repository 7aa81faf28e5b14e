#!/usr/bin/env bash
# Checks a built plug-in module: "main" must be its only export, and it may
# import only DLLs that every Windows system has (no toolchain runtime).
# Usage: check-dll-exports.sh MODULE.dll OBJDUMP
set -euo pipefail
module=$1
objdump=$2
dump=$("$objdump" -p "$module")

exports=$(printf '%s\n' "$dump" | awk '
  /\[Ordinal\/Name Pointer\] Table/ { inTable = 1; next }
  inTable && NF == 0 { inTable = 0 }
  inTable { print $NF }')
if [ "$exports" != "main" ]; then
  echo "FAIL: exports are [$exports], expected only main"
  exit 1
fi

allowed='^(kernel32|user32|gdi32|ole32|oleaut32|shell32|advapi32|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'
imports=$(printf '%s\n' "$dump" | awk '/DLL Name:/ { print tolower($3) }')
for dll in $imports; do
  if ! [[ $dll =~ $allowed ]]; then
    echo "FAIL: imports $dll, which is not a system DLL"
    exit 1
  fi
done
echo "ok: exports main only; imports $(echo $imports | tr '\n' ' ')"
