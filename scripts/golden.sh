#!/usr/bin/env bash
# Builds golden_jux and the stand-in tool, then runs the golden suite.
# Arguments go to golden_jux unchanged: scripts/golden.sh --list
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh >&2
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target golden_jux jux >/dev/null
exec build/golden_jux "$@"
