#!/usr/bin/env bash
# The Bazel build's boundaries, under a real Bazel, offline: built with clang
# and --features=layering_check, every target compiles against the headers
# of the targets it names alone, and a part's detail/ headers stay its own.
# In a copy of the project, the clean build passes; then three wrong-way
# includes, one at a time, each fail it with the compiler's reason: a part
# that includes one above it, a part that includes another one's detail/,
# the golden library past the runner's public face. Ends its Bazel server
# and removes every folder it made.
#   layering_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1

skip() {
  printf '%s: Skipped\n%s\n' "$0" "$1"
  exit 77
}
command -v bazel >/dev/null || skip "bazel is not installed (Debian: bazel-bootstrap)"
command -v clang >/dev/null || skip "clang is not installed: Bazel's layering check needs it"

work=$(mktemp -d)
bazel_started=
cleanup() {
  local status=$?
  if [[ -n $bazel_started ]]; then
    (cd "$work/src" && bazel_run shutdown) >/dev/null 2>&1 || true
  fi
  # Bazel leaves its outputs read-only.
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

fail() {
  printf 'FAILED: %s\n' "$1" >&2
  shift
  (($#)) && printf '%s\n' "$@" >&2
  exit 1
}

# The project's files, without build folders, Bazel links or git data.
mkdir "$work/src"
tar -C "$source_dir" --exclude='./build*' --exclude=./target --exclude='./bazel-*' --exclude=./.git -cf - . |
  tar -C "$work/src" -xf -

# As in shards_test.sh: a server of its own, the offline stand-ins of what
# Bazel 4 would download.
offline="$work/src/e2e/bazel/offline"
jobs=$(nproc)
((jobs <= 6)) || jobs=6
bazel_run() {
  bazel --output_user_root="$work/bazel" --nohome_rc --max_idle_secs=900 "$@"
}
bazel_build() {
  bazel_started=1
  (cd "$work/src" && bazel_run build //... --jobs="$jobs" --define=jux_werror=on --nosandbox_debug \
    --repo_env=CC=clang --features=layering_check \
    --override_repository=rules_cc="$offline/rules_cc" \
    --override_repository=rules_java="$offline/rules_java" \
    --override_repository=remote_coverage_tools="$offline/remote_coverage_tools") >"$work/bazel.out" 2>&1
}

bazel_build || fail "the layering build of the unchanged project failed" "$(grep -E 'error|ERROR' "$work/bazel.out" | head -n 30)"
echo "every target builds against what it names"

# Puts `include` at the top of `file` in the copy, expects the build to fail
# with `reason`, and puts the file back.
expect_refused() {
  local file=$1 include=$2 reason=$3
  [[ -f $work/src/$file ]] || fail "$file is missing"
  [[ -f $work/src/${include} ]] || fail "$include is missing"
  printf '#include "%s"\n' "$include" | cat - "$source_dir/$file" >"$work/src/$file"
  if bazel_build; then fail "the build passed with $file including $include"; fi
  grep -q -F -- "$reason" "$work/bazel.out" ||
    fail "the build of $file including $include failed otherwise" "expected: $reason" \
      "$(grep -E 'error|ERROR' "$work/bazel.out" | head -n 20)"
  cp "$source_dir/$file" "$work/src/$file"
  echo "refused: $file including $include: $reason"
}

# A header of no part that this one names is not even in its sandbox.
expect_refused platform/files/file_io.cpp platform/this_process/env.hpp \
  "'platform/this_process/env.hpp' file not found"
expect_refused platform/crash/backtrace.cpp platform/process/detail/process_groups.hpp \
  "use of private header from outside its module: 'platform/process/detail/process_groups.hpp'"
golden_source=$(cd "$work/src" && ls golden/*.cpp | head -n 1)
expect_refused "$golden_source" runner/execution/selection.hpp \
  "module //:jux_golden does not depend on a module exporting 'runner/execution/selection.hpp'"
