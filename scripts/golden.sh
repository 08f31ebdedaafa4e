#!/usr/bin/env bash
# Builds golden_jux and the stand-in tool, then runs the golden suite.
# Arguments go to golden_jux unchanged: scripts/golden.sh --list
# Standard output is the suite's alone. Standard error says what is done
# before the suite starts (installing packages, configuring, building), one
# line each, and nothing when everything is in place already; the build
# shows its progress there when standard error is a terminal, and a failing
# configure or build its whole output.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --lean golden >&2
say() { printf 'golden.sh: %s\n' "$*" >&2; }
quietly() {
  local log
  if ! log=$("$@" 2>&1); then
    printf '%s\n' "$log" >&2
    exit 1
  fi
}
# A first configure leaves out the project's own tests, which need packages
# that the suite does not (scripts/packages/test.txt); a build folder that
# the test command configured keeps them, and the build configures itself
# again when the project's CMake files change.
if [[ ! -f build/CMakeCache.txt ]]; then
  say "configuring build/ (cmake; without the project's own tests, which bash scripts/test.sh builds)"
  quietly cmake -S . -B build -G Ninja -DJUX_BUILD_TESTS=OFF
elif [[ ! -f build/build.ninja ]]; then
  say "configuring build/ (cmake)"
  quietly cmake -S . -B build -G Ninja
fi
targets=(--target golden_jux jux)
# A dry run counts what is out of date.
steps=$(cmake --build build "${targets[@]}" -- -n 2>/dev/null | grep -c '^\[' || true)
if ((steps > 0)); then
  say "building golden_jux and the stand-in tool ($steps steps)"
  if [[ -t 2 ]]; then
    cmake --build build "${targets[@]}" >&2 || exit 1
  else
    quietly cmake --build build "${targets[@]}"
  fi
fi
exec build/golden_jux "$@"
