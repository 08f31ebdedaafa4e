#!/usr/bin/env bash
# Builds and runs the project's own tests: a GCC build with warnings as
# errors, an AddressSanitizer + UndefinedBehaviorSanitizer build and a
# ThreadSanitizer build; checks that clang builds everything warning-free;
# runs each fuzz target briefly on its seed corpus; cross-builds the Windows executables and runs their tests under Wine; and
# runs the suite under Bazel once. (Failure locations carry compiler-specific
# columns, so the tests that pin them run on GCC builds.)
# Every build runs, whatever the ones before it did; the run ends with the
# failures of all of them and exit status 1 when there were any.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh golden test || exit 1
jobs=$(nproc)
# Labels that each build's ctest leaves out: the real 60-second slow test,
# and the Bazel test, which runs once below.
once_labels='slow|bazel'

failures=()
failed() { failures+=("$1"); }

# CTest lists the tests it skipped; this adds why, from the reason line
# that GoogleTest prints after "file:line: Skipped", once per reason.
skip_reasons() {
  grep -h -A1 ': Skipped$' "$1/Testing/Temporary/LastTest.log" 2>/dev/null |
    grep -v -e ': Skipped$' -e '^--$' | sort -u | sed 's/^/skipped: /' || true
}

# Runs ctest in a build folder with the given arguments; a failure is
# recorded with the names of the tests that failed.
run_ctest() {
  local dir=$1; shift
  (cd "$dir" && ctest --output-on-failure -j "$jobs" "$@") && return
  local names
  names=$(cut -d: -f2- "$dir/Testing/Temporary/LastTestsFailed.log" 2>/dev/null | paste -sd' ')
  failed "$dir: ctest ${names:-(no test ran)}"
}

configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DJUX_WERROR=ON -DJUX_BUILD_TESTS=ON "$@" >/dev/null || { failed "$dir: configure"; return 1; }
  cmake --build "$dir" -j "$jobs" || { failed "$dir: build"; return 1; }
}

build_and_test() {
  local dir=$1; shift
  echo "=== $dir"
  configure_and_build "$dir" "$@" || return 1
  run_ctest "$dir" -LE "$once_labels"
  skip_reasons "$dir"
}

echo "=== build-clang (compile only)"
configure_and_build build-clang -DCMAKE_CXX_COMPILER=clang++

# The fuzz targets: clang with libFuzzer and the sanitizers, in a build
# folder of their own; each runs for a fixed short time on its corpus.
fuzz_briefly() {
  echo "=== build-fuzz (each target 10 s on its corpus)"
  cmake -S . -B build-fuzz -G Ninja -DJUX_WERROR=ON -DCMAKE_CXX_COMPILER=clang++ -DJUX_FUZZ=ON \
    -DJUX_BUILD_TESTS=OFF >/dev/null || { failed "build-fuzz: configure"; return; }
  cmake --build build-fuzz -j "$jobs" --target fuzz_targets || { failed "build-fuzz: build"; return; }
  bash fuzz/run.sh -t 10 -b build-fuzz || failed "build-fuzz: fuzz/run.sh"
}
fuzz_briefly

# The GCC build runs the soak long (its default in the other builds is a
# short run): a few hundred randomized runs of the suite with faults.
if JUX_SOAK_RUNS=${JUX_SOAK_RUNS:-200} build_and_test build; then
  echo "=== build: the suite under Bazel"
  run_ctest build -L bazel
  skip_reasons build
fi
build_and_test build-asan -DJUX_SANITIZE=ON
build_and_test build-tsan -DJUX_TSAN=ON

# The Windows build, cross-compiled and run under Wine in a prefix of its own.
export WINEPREFIX="$PWD/build-windows/wineprefix"
trap 'wineserver -k 2>/dev/null || true' EXIT
build_and_test build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake

if ((${#failures[@]})); then
  echo "=== failed:"
  printf '  %s\n' "${failures[@]}"
  exit 1
fi
echo "=== every build passed"
