#!/usr/bin/env bash
# Builds and runs the project's own tests: a GCC build with warnings as
# errors, an AddressSanitizer + UndefinedBehaviorSanitizer build and a
# ThreadSanitizer build; checks that clang builds everything warning-free;
# and cross-builds the Windows executables and runs their tests under Wine.
# (Failure locations carry compiler-specific columns, so the tests that pin
# them run on GCC builds.)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

# CTest lists the tests it skipped; this adds why, from the reason line
# that GoogleTest prints after "file:line: Skipped", once per reason.
skip_reasons() {
  grep -h -A1 ': Skipped$' "$1/Testing/Temporary/LastTest.log" | grep -v -e ': Skipped$' -e '^--$' |
    sort -u | sed 's/^/skipped: /' || true
}

build_and_test() {
  local dir=$1; shift
  echo "=== $dir"
  cmake -S . -B "$dir" -G Ninja -DJUX_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" -LE slow)
  skip_reasons "$dir"
}

echo "=== build-clang (compile only)"
cmake -S . -B build-clang -G Ninja -DJUX_WERROR=ON -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-clang -j "$jobs"

build_and_test build
build_and_test build-asan -DJUX_SANITIZE=ON
build_and_test build-tsan -DJUX_TSAN=ON

# The Windows build, cross-compiled and run under Wine in a prefix of its own.
export WINEPREFIX="$PWD/build-windows/wineprefix"
trap 'wineserver -k 2>/dev/null || true' EXIT
build_and_test build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
