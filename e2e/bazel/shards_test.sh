#!/usr/bin/env bash
# The golden suite under a real Bazel, offline: `bazel test` on //:golden_jux
# with its three shards, in a copy of the project (Bazel's output and its
# convenience links stay out of the project tree). Checks that every
# scenario ran exactly once across the shards, that each shard's test.xml is
# the suite's own JUnit document for that shard's tests, and that a failing
# scenario (an edited golden in the copy) fails only its shard, with the
# failure in that shard's log. Ends its Bazel server and removes every
# folder it made.
#   shards_test.sh SOURCE_DIR GOLDEN_JUX
# GOLDEN_JUX is a CMake build of the suite: the oracle for the names and the
# JUnit documents of the shards.
set -euo pipefail
source_dir=$1
golden_jux=$2
shards=3

skip() {
  printf '%s: Skipped\n%s\n' "$0" "$1"
  exit 77
}
command -v bazel >/dev/null || skip "bazel is not installed (Debian: bazel-bootstrap)"
command -v python3 >/dev/null || skip "python3 is not installed"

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

# The repositories that Bazel 4 would download, as local stand-ins: the cc
# and java rules forward to the native ones; the coverage tools are empty.
offline="$work/src/e2e/bazel/offline"
# A server of its own under the scratch folder, which ends itself if this
# script cannot end it; no user or workspace rc file.
bazel_run() {
  bazel --output_user_root="$work/bazel" --nohome_rc --max_idle_secs=900 "$@"
}
bazel_test() {
  bazel_started=1
  (cd "$work/src" && bazel_run test //:golden_jux --jobs="$(nproc)" --define=jux_werror=on --nosandbox_debug \
    --override_repository=rules_cc="$offline/rules_cc" \
    --override_repository=rules_java="$offline/rules_java" \
    --override_repository=remote_coverage_tools="$offline/remote_coverage_tools") >"$work/bazel.out" 2>&1
}
shard_dir() { echo "$work/src/bazel-testlogs/golden_jux/shard_$(($1 + 1))_of_$shards"; }

# The scenarios by name, sorted, and shard i's share: positions i, i + K, ...
mapfile -t names < <(env -u TEST_TOTAL_SHARDS -u TEST_SHARD_INDEX "$golden_jux" --list | sed -n 's/: test$//p')
((${#names[@]} > 0)) || fail "the suite lists no scenarios"
shard_names() {
  local i
  for ((i = $1; i < ${#names[@]}; i += shards)); do echo "${names[i]}"; done
}
# A JUnit document with its test cases in name order and no times: the order
# is that of completion, and the times vary, the suite's own and the moment
# it started among them.
normalized_junit() {
  python3 - "$1" <<'PY'
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
for suite in root.iter("testsuite"):
    suite.attrib.pop("time", None)
    suite.attrib.pop("timestamp", None)
    cases = [c for c in suite if c.tag == "testcase"]
    for c in cases:
        suite.remove(c)
        c.attrib.pop("time", None)
    for i, c in enumerate(sorted(cases, key=lambda c: c.get("name"))):
        suite.insert(i, c)
print(ET.tostring(root, encoding="unicode"))
PY
}

# 1. The suite as it is: every shard passes.
bazel_test || fail "bazel test of the unchanged suite failed" "$(tail -n 30 "$work/bazel.out")"
ran=()
for ((i = 0; i < shards; i++)); do
  dir=$(shard_dir "$i")
  mapfile -t in_shard < <(sed -n 's/^test \(.*\) \.\.\. ok$/\1/p' "$dir/test.log" | sort)
  expected=$(shard_names "$i" | sort)
  [[ $(printf '%s\n' "${in_shard[@]}") == "$expected" ]] ||
    fail "shard $i ran other scenarios than its share" "ran:" "${in_shard[@]}" "share:" "$expected"
  echo "shard $((i + 1)) of $shards: ${#in_shard[@]} scenarios: ${in_shard[*]}"
  ran+=("${in_shard[@]}")
  # The same shard run by the CMake build writes the document to compare.
  TEST_TOTAL_SHARDS=$shards TEST_SHARD_INDEX=$i XML_OUTPUT_FILE="$work/expected.xml" "$golden_jux" >/dev/null ||
    fail "shard $i of the CMake build failed"
  [[ $(normalized_junit "$dir/test.xml") == $(normalized_junit "$work/expected.xml") ]] ||
    fail "test.xml of shard $i is not the suite's JUnit document" "$(cat "$dir/test.xml")" "expected:" \
      "$(cat "$work/expected.xml")"
done
[[ $(printf '%s\n' "${ran[@]}" | sort) == $(printf '%s\n' "${names[@]}" | sort) ]] ||
  fail "the shards together did not run every scenario exactly once" "${ran[@]}"

# 2. Started directly, the suite finds its runfiles beside itself.
direct=$(cd / && env -u RUNFILES_DIR -u TEST_SRCDIR -u TEST_WORKSPACE -u TEST_TOTAL_SHARDS -u TEST_SHARD_INDEX \
  "$work/src/bazel-bin/golden_jux" --test-threads 1 2>&1) || fail "bazel-bin/golden_jux failed" "$direct"
[[ $direct == *$'\ntest result: ok. '"${#names[@]}"' passed; 0 failed; 0 ignored; 0 measured; 0 filtered out; '* ]] ||
  fail "bazel-bin/golden_jux did not pass all ${#names[@]} scenarios" "$direct"

# 3. An edited golden fails its scenario, in its shard alone.
echo "one more line" >>"$work/src/tests/golden/jux/list_empty.stdout"
if bazel_test; then fail "bazel test passed with an edited golden"; fi
failing=
for ((i = 0; i < ${#names[@]}; i++)); do
  [[ ${names[i]} == golden_list_empty ]] && failing=$((i % shards))
done
for ((i = 0; i < shards; i++)); do
  log="$(shard_dir "$i")/test.log"
  in_shard=$(shard_names "$i" | wc -l)
  if ((i == failing)); then
    summary="$((in_shard - 1)) passed; 1 failed; 0 ignored; 0 measured; $((${#names[@]} - in_shard)) filtered out; "
    grep -qx 'test golden_list_empty \.\.\. FAILED' "$log" &&
      grep -qx -e '---- golden_list_empty stdout ----' "$log" &&
      grep -q "^test result: FAILED\\. $summary" "$log" ||
      fail "shard $i's log does not hold the failure of golden_list_empty" "$(cat "$log")"
    grep -q 'failures="1"' "$(shard_dir "$i")/test.xml" || fail "shard $i's test.xml counts no failure"
    echo "shard $((i + 1)) of $shards: golden_list_empty failed"
  else
    grep -q "^test result: ok\\. $in_shard passed; 0 failed; " "$log" || fail "shard $i failed too" "$(cat "$log")"
    echo "shard $((i + 1)) of $shards: passed"
  fi
done
grep -q "^//:golden_jux  *FAILED in 1 out of $shards" "$work/bazel.out" ||
  fail "Bazel does not report one failed shard of $shards" "$(tail -n 20 "$work/bazel.out")"
