#!/usr/bin/env bash
# Fails when a tracked C++ file differs from the committed .clang-format style.
# Generated tables are left as their generators write them.
set -euo pipefail
cd "$(dirname "$0")/.."
generated='^dsp/NoiseTable\.cpp$'
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -Ev "$generated")
clang-format --dry-run -Werror "${files[@]}"
echo "format: ${#files[@]} files as .clang-format wants them"
