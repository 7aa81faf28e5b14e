#!/usr/bin/env bash
# Runs a Windows program under wine in the project's own prefix (inside the
# build tree, never the user's), with wine's own chatter silenced.
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${STIPPLE_WINEPREFIX:-$here/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko install prompts: the tests need neither.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec wine "$@"
