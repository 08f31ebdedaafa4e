#!/usr/bin/env bash
# Builds and runs the project's own tests: a GCC build with warnings as
# errors, a clang AddressSanitizer + UndefinedBehaviorSanitizer build, and a
# ThreadSanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

build_and_test() {
  local dir=$1; shift
  echo "=== $dir"
  cmake -S . -B "$dir" -G Ninja -DJUX_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" -LE slow)
}

build_and_test build
build_and_test build-asan -DCMAKE_CXX_COMPILER=clang++ -DJUX_SANITIZE=ON
build_and_test build-tsan -DJUX_TSAN=ON
