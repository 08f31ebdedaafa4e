#!/usr/bin/env bash
# Builds golden_jux and the stand-in tool, then runs the golden suite.
# Arguments go to golden_jux unchanged: scripts/golden.sh --list
# Standard output is the suite's alone; a failing configure or build shows
# its whole output on standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --lean golden >&2
quietly() {
  local log
  if ! log=$("$@" 2>&1); then
    printf '%s\n' "$log" >&2
    exit 1
  fi
}
# A first configure leaves out the project's own tests, which need packages
# that the suite does not (scripts/packages/test.txt); a build folder that
# the test command configured keeps them.
options=()
[[ -f build/CMakeCache.txt ]] || options=(-DJUX_BUILD_TESTS=OFF)
quietly cmake -S . -B build -G Ninja "${options[@]}"
quietly cmake --build build --target golden_jux jux
exec build/golden_jux "$@"
