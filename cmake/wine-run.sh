#!/bin/sh
# Runs a Windows program of a cross build under Wine: `wine-run.sh PROGRAM
# ARGS...`. The build folder (the nearest folder above PROGRAM that holds
# CMakeCache.txt) keeps its own throw-away Wine prefix; its first start takes
# 6 to 15 s. The prefix's services are started detached from this process's
# output, so that they never hold a caller's pipes open. Stop the prefix's
# server with `WINEPREFIX=<build>/wineprefix wineserver -k`.
set -eu
build=$(cd "$(dirname "$1")" && pwd)
while [ ! -f "$build/CMakeCache.txt" ]; do
  [ "$build" = / ] && { echo "wine-run.sh: $1 is in no build folder" >&2; exit 2; }
  build=$(dirname "$build")
done
export WINEPREFIX="${WINEPREFIX:-$build/wineprefix}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The bash stand-in, for the golden suite's pipeline scenarios.
export WINEPATH="Z:$(printf '%s' "$build/bash" | tr / '\\')"
wineserver -p </dev/null >/dev/null 2>&1 || true  # already running
wine wineboot </dev/null >/dev/null 2>&1 || true
exec wine "$@"
