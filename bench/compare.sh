#!/usr/bin/env bash
# Builds the floors and runs each whole-process measure against its floor,
# alternating the two, and prints the medians and ratios as a table.
#
#   bash bench/compare.sh [--runs N] [--json FILE] [--subjects DIR] [--label TEXT] [NAME_FILTER]
#
# BUILD_DIR picks the build folder (default build/, the warning-free GCC
# build with its default RelWithDebInfo type). --json also writes the table
# as JSON, labelled with the checked-out commit unless --label says
# otherwise; bench/side_by_side.py sets two such files side by side.
# --subjects measures the executables of another build folder against this
# build's floors.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
# The table alone on standard output; a failing configure or build shows its
# whole output on standard error.
quietly() {
  local log
  if ! log=$("$@" 2>&1); then
    printf '%s\n' "$log" >&2
    exit 1
  fi
}
quietly cmake -S . -B "$build" -G Ninja -DJUX_WERROR=ON -DJUX_BENCHMARKS=ON
quietly cmake --build "$build" -j "$(nproc)" --target floor_compare
label=()
if commit=$(git rev-parse --short HEAD 2>/dev/null); then
  label=(--label "$commit")
fi
exec "$build/floor_compare" "${label[@]}" "$@"
