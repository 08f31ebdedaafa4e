#!/usr/bin/env bash
# End-to-end tests of the Windows build under Wine: golden_jux.exe and its
# fixture builds run as a user would, with whole outputs compared where
# Wine's own words do not enter them.
#   e2e.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
src=$1 build=$2
run="$src/cmake/wine-run.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/jux-windows-e2e.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

# None of the settings and none of the synthetic suite's variables reach
# the suites from the shell that started this, only what a test below sets.
# The settings are the rows of the README's table, which a test holds to
# the code's declarations.
while read -r variable; do unset "$variable"; done < <(
  sed -n '/^## Settings$/,/^## /s/^| `\([A-Z0-9_]*\)` |.*/\1/p' "$src/README.md"
  sed -n 's/.* = "\(SYNTH_[A-Z_]*\)";$/\1/p' "$src/runner/synthetic/synthetic_variables.hpp")

windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

# expect NAME WANT GOT
expect() {
  if [[ "$2" == "$3" ]]; then echo "ok   $1"; return; fi
  echo "FAIL $1"; diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") | head -40
  failures=$((failures + 1))
}
# expect_match NAME PATTERN GOT (bash regular expression)
expect_match() {
  if [[ "$3" =~ $2 ]]; then echo "ok   $1"; return; fi
  echo "FAIL $1: no match for $2 in:"; printf '%s\n' "$3" | head -40
  failures=$((failures + 1))
}
scrub() { sed -E -f "$src/e2e/scrub.sed"; }

# Wine gives its programs the prefix's own temporary folder, whatever TMP
# and TEMP say here: that is where the sandbox homes are made, and where
# none may be left.
# The first run makes the prefix. The suite's tests by name, from its listing:
# the counts below follow from them.
mapfile -t names < <("$run" "$build/golden_jux.exe" --list 2>/dev/null | sed -n 's/: test$//p')
if ((${#names[@]} == 0)); then
  echo "FAIL the suite's listing names no test"
  exit 1
fi
wine_tmp=$(WINEPREFIX="$build/wineprefix" WINEDEBUG=-all wine cmd /c 'echo %TMP%' </dev/null 2>/dev/null | tr -d '\r')
tmp=$(WINEPREFIX="$build/wineprefix" WINEDEBUG=-all winepath -u "$wine_tmp" 2>/dev/null)
if [[ -z "$wine_tmp" || ! -d "$tmp" ]]; then
  echo "FAIL the prefix's temporary folder: '$wine_tmp' is no folder here ('$tmp')"
  exit 1
fi
sandbox_homes() { find "$tmp" -mindepth 1 -maxdepth 1 -name '.tmp??????' -printf '%f\n'; }
sandbox_homes | while read -r home; do rm -rf "${tmp:?}/$home"; done  # of earlier runs
suite() { "$run" "$@"; }
left_behind() { sandbox_homes; }

# The fixture tree: the real goldens and the stand-in tool, edited below.
fixture="$build/fixture_root"
reset_fixture() { bash "$src/e2e/reset_fixture.sh" "$fixture" "$src" "$build/suite_root/target/debug/jux.exe"; }

# Where GCC puts a failing check: line and column of its opening parenthesis;
# with a third argument, the first such call in that scenario.
call_site() {
  local file=$1 call=$2 scenario=${3:-}
  awk -v call="$call" -v start="GOLDEN_SCENARIO($scenario)" -v within="${scenario:+0}" '
    within == "0" && index($0, start) == 1 { within = 1 }
    within != "0" && index($0, call) { print FNR ":" index($0, call) + index(call, "(") - 1; exit }' "$src/$file"
}

# 1. Every scenario, by the build's own suite against its own jux.exe, with
# the stand-in bash.
out=$(suite "$build/suite_root/golden_jux.exe" --test-threads 2); status=$?
expect "every scenario passes" "0" "$status"
expect_match "every scenario passes: summary" \
  "test result: ok\. ${#names[@]} passed; 0 failed; 0 ignored; 0 measured; 0 filtered out" "$out"
expect "no sandbox home left" "" "$(left_behind)"

# 2. A failing check names its source with backslashes and a thread id.
reset_fixture
printf '7\n' > "$fixture/tests/golden/jux/setup.exitcode"
site=$(call_site tests/golden_jux.cpp 'check_exit_code(out)' golden_setup)
out=$(suite "$build/golden_jux_fixture.exe" --test-threads 1 --exact golden_setup); status=$?
expect "failure exits 101" "101" "$status"
expect "failure report" "
running 1 test
test golden_setup ... FAILED

failures:

---- golden_setup stdout ----

thread 'golden_setup' (#) panicked at tests\\golden_jux.cpp:$site:
assertion \`left == right\` failed: exit code mismatch for setup
  left: 0
 right: 7
note: set JUX_BACKTRACE=1 to print a stack backtrace of the failure


failures:
    golden_setup

test result: FAILED. 0 passed; 1 failed; 0 ignored; 0 measured; $((${#names[@]} - 1)) filtered out; finished in #s" "$(printf '%s\n' "$out" | scrub)"
expect_match "thread id is a number" "golden_setup' \([1-9][0-9]*\) panicked" "$out"
expect "no sandbox home left after a failure" "" "$(left_behind)"

# 3. JSON doubles the backslashes; JUnit validates.
out=$(JUX_TEST_UNSTABLE=1 suite "$build/golden_jux_fixture.exe" -Z unstable-options --format json --exact golden_setup)
expect_match "JSON escapes the source path" 'panicked at tests\\\\golden_jux\.cpp:' "$out"
out=$(JUX_TEST_UNSTABLE=1 suite "$build/golden_jux.exe" -Z unstable-options --list --format json --exact golden_setup)
expect_match "JSON listing names the source" '"source_path": "tests\\\\golden_jux\.cpp"' "$out"
out=$(JUX_TEST_UNSTABLE=1 suite "$build/golden_jux_fixture.exe" -Z unstable-options --format junit)
printf '%s' "$out" | sed '1{/^$/d}' > "$scratch/report.xml"
for schema in junit-10.xsd junit-4.xsd; do
  if [[ ! -f "$src/../shared/junit/$schema" ]]; then
    echo "skip JUnit report validates against $schema: no ../shared/junit/$schema beside the checkout"
    continue
  fi
  problem=$(xmllint --noout --schema "$src/../shared/junit/$schema" "$scratch/report.xml" 2>&1 >/dev/null | grep -v ' validates$')
  expect "JUnit report validates against $schema" "" "$problem"
done
expect "no sandbox home left after the reports" "" "$(left_behind)"

# 3a. The golden readers' failures name their steps in the suite's own
# source, with backslashes. (The temporary folder cannot be made to fail
# here: Wine gives every program the prefix's one, whatever TMP says.)
# expect_site NAME TEST CALL: the failure of TEST is reported at CALL.
expect_site() {
  local site out
  site=$(call_site tests/golden_jux.cpp "$3")
  out=$(suite "$build/golden_jux_fixture.exe" --test-threads 1 --exact "$2")
  expect_match "$1" "panicked at tests\\\\golden_jux\\.cpp:$site:"$'\n' "$out"
}
for content in "" "0 0" "2147483648" $'\xef\xbb\xbf0'; do
  reset_fixture
  printf '%s' "$content" > "$fixture/tests/golden/jux/setup.exitcode"
  expect_site "exit-code file '$content' that does not parse" golden_setup "require_ok(golden::parse_exit_code"
done
reset_fixture
printf '0\377\n' > "$fixture/tests/golden/jux/setup.exitcode"
expect_site "exit-code file that is not UTF-8" golden_setup "fail_test(golden::read_failure_text(path, content"
reset_fixture
rm "$fixture/tests/golden/jux/stop_all.exitcode"
expect_site "missing exit-code file" golden_stop_all "fail_test(golden::read_failure_text(path, content"
reset_fixture
rm "$fixture/tests/golden/jux/list_empty.stdout"
expect_site "missing standard-output file" golden_list_empty "fail_test(golden::read_failure_text(path, bytes"
reset_fixture
rm "$fixture/tests/golden/jux/setup.exitcode"
mkdir "$fixture/tests/golden/jux/setup.exitcode"
out=$(JUX_BLESS=1 suite "$build/golden_jux_fixture.exe" --test-threads 1 --exact golden_setup)
site=$(call_site tests/golden_jux.cpp "fail_test(settled.error().message)")
expect_match "bless that cannot write" "panicked at tests\\\\golden_jux\\.cpp:$site:"$'\nFailed to write ' "$out"
reset_fixture

# 4. A tool that ends with 0xC000013A: its code reads as signed.
reset_fixture
out=$(EXIT_CODE=3221225786 JUX_BINARY=$(windows_path "$build/platform/test/children/exit_code.exe") \
      suite "$build/golden_jux_fixture.exe" --exact golden_cleanup_session_empty)
expect_match "0xC000013A shows as -1073741510" $'\n  left: -1073741510\n right: 0\n' "$out"

# 5. A missing tool: NotFound from Windows error 2 (3 when a folder on the way is missing).
out=$(JUX_BINARY=$(windows_path "$scratch/jux.exe") suite "$build/golden_jux_fixture.exe" --exact golden_list_empty)
expect_match "missing tool" $'\nfailed to run jux\\.sh list: Os \\{ code: 2, kind: NotFound, message: "[^"]+" \\}\n' "$out"
out=$(JUX_BINARY=$(windows_path "$scratch/none/jux.exe") suite "$build/golden_jux_fixture.exe" --exact golden_list_empty)
expect_match "missing tool folder" $'\nfailed to run jux\\.sh list: Os \\{ code: 3, kind: NotFound, message: "[^"]+" \\}\n' "$out"

# 6. A tool path with non-ASCII characters.
mkdir -p "$scratch/tool ü é"
cp "$build/suite_root/target/debug/jux.exe" "$scratch/tool ü é/jux.exe"
out=$(JUX_BINARY=$(windows_path "$scratch/tool ü é/jux.exe") suite "$build/golden_jux.exe"); status=$?
expect "non-ASCII tool path" "0" "$status"
out=$(suite "$build/golden_jux_odd_root.exe" --list); status=$?
expect "suite rooted at a non-ASCII path lists" "0" "$status"
expect "no sandbox home left at the end" "" "$(left_behind)"

# 7. Colours. With TERM unset the console back end sets the text attributes;
# on a pseudo-terminal Wine's console draws them as escape sequences amid
# cursor sequences, which are taken out before comparing.
one=(--color always --exact golden_cleanup_session_empty)
esc=$'\e'
out=$(env -u TERM script -qc "$(printf '%q ' "$run" "$build/golden_jux.exe" "${one[@]}")" /dev/null </dev/null |
      sed -E "s/$esc\[\?25[lh]//g; s/$esc\[K//g; s/$esc\[1C/ /g; s/\r//g")
expect_match "console attributes: green ok, then the attributes read at start" \
  "test golden_cleanup_session_empty \.\.\. ${esc}\[32mok"$'\n+'"${esc}\[mtest result:" "$out"
out=$(TERM=jux-unknown MSYSCON=mintty.exe "$run" "$build/golden_jux.exe" "${one[@]}")
expect_match "mintty: the built-in description" "test golden_cleanup_session_empty \.\.\. ${esc}\[32mok${esc}\[0m"$'\n' "$out"
out=$(TERM=xterm-256color TERMINFO='Z:\usr\share\terminfo' "$run" "$build/golden_jux.exe" "${one[@]}")
expect_match "TERM found in TERMINFO: its sequences" \
  "test golden_cleanup_session_empty \.\.\. ${esc}\[32mok${esc}\(B${esc}\[m"$'\n' "$out"
out=$(env -u TERM "$run" "$build/golden_jux.exe" "${one[@]}")
expect_match "console back end without a console: no colour" "test golden_cleanup_session_empty \.\.\. ok"$'\n' "$out"

# 8. JUX_TOOL_TIMEOUT: a tool that never ends, run directly and through the
# pipeline, fails its test at the limit, and no process of it is left.
reset_fixture
cp "$build/platform/test/children/hang.exe" "$fixture/target/debug/jux.exe"
out=$(JUX_TOOL_TIMEOUT=0.5 suite "$build/golden_jux_fixture.exe" --test-threads 1 \
      --exact golden_stop_all golden_deliver_no_target); status=$?
expect "timed-out tools fail their tests" "101" "$status"
timed_out='Custom \{ kind: TimedOut, error: "the program did not finish within 0\.5s" \}'
expect_match "direct run ends at the limit" $'\nfailed to run jux\\.sh stop --all: '"$timed_out"$'\n' "$out"
expect_match "pipeline ends at the limit" $'\ndeliver_no_target failed: '"$timed_out"$'\n' "$out"
expect_match "the run finishes" "test result: FAILED\. 0 passed; 2 failed;" "$out"
expect "no hanging tool left" "" "$(pgrep -f 'fixture_root.target.debug.jux\.exe' || true)"
expect "no sandbox home left after time limits" "" "$(left_behind)"

# 9. A test that crashes the process: the report names its thread, and the
# process ends with the exception's code.
synth() { SYNTH_PLAN=$1 suite "$build/synthetic_suite.exe" --test-threads "$2" 2>&1 >/dev/null; }
aborted=$'fatal error: the test run is aborted'
for threads in 1 2; do
  err=$(synth pass,overflow "$threads"); status=$?
  expect "stack overflow ($threads threads): exit code 0xC00000FD" "253" "$status"
  expect_match "stack overflow ($threads threads): report" \
    $'\nthread \'t00001_overflow\' has overflowed its stack\n'"$aborted" "$err"
  err=$(synth pass,null "$threads"); status=$?
  expect "access violation ($threads threads): exit code 0xC0000005" "5" "$status"
  expect_match "access violation ($threads threads): report" \
    $'\nthread \'t00001_null\' received a fatal signal: EXCEPTION_ACCESS_VIOLATION \\(0xc0000005\\)\n'"$aborted" "$err"
  err=$(synth pass,divzero "$threads"); status=$?
  expect "division by zero ($threads threads): exit code 0xC0000094" "148" "$status"
  expect_match "division by zero ($threads threads): report" \
    $'\nthread \'t00001_divzero\' received a fatal signal: EXCEPTION_INT_DIVIDE_BY_ZERO \\(0xc0000094\\)\n'"$aborted" "$err"
done

# 10. Ctrl-C (Wine turns SIGINT into the console's Ctrl-C event) while tools
# hang: the tools end, the homes go, the run says so and ends with 0xC000013A.
reset_fixture
cp "$build/platform/test/children/hang.exe" "$fixture/target/debug/jux.exe"
# Job control on, so that the run does not start with SIGINT ignored as a
# script's background commands do; `exec` makes $! the run itself.
set -m
(exec "$run" "$build/golden_jux_fixture.exe" \
  --test-threads 2 --exact golden_stop_all golden_list_empty golden_setup >"$scratch/out" 2>"$scratch/err") &
run_pid=$!
set +m
hanging() { pgrep -f 'fixture_root.target.debug.jux\.exe' | wc -l; }
for _ in $(seq 300); do (($(hanging) >= 2)) && break; sleep 0.1; done
expect "two tools hang before the interruption" "2" "$(hanging)"
kill -INT "$run_pid"
wait "$run_pid"; status=$?
expect "interrupted run: exit code 0xC000013A" "58" "$status"
expect "interrupted run: standard error" "test run interrupted: 3 of 3 tests had not finished" "$(cat "$scratch/err")"
expect "interrupted run: no tool left" "0" "$(hanging)"
expect "interrupted run: no sandbox home left" "" "$(left_behind)"

# 11. --fail-fast while another test hangs in its tool: the run ends with
# the first failure, and neither the hanging tool (nor a tool held suspended
# at its start) nor a sandbox home is left; with bless, a crash that fails
# fast is not blessed, and nothing the end cut short is.
reset_fixture
tool_copy="$scratch/tool 'q' \$HOME; x/jux.exe"
mkdir -p "$(dirname "$tool_copy")"
cp "$build/platform/test/children/exit_code.exe" "$tool_copy"
hanging() { pgrep -f 'q. .HOME; x.jux\.exe' | wc -l; }
goldens_before=$(cat "$fixture"/tests/golden/jux/*)
for code in 3 3221225477; do
  out=$(EXIT_CODE=$code HANG_ON=stop JUX_BLESS=$((code != 3)) JUX_BINARY=$(windows_path "$tool_copy") JUX_TEST_UNSTABLE=1 \
        suite "$build/golden_jux_fixture.exe" --test-threads 3 -Z unstable-options --fail-fast \
        --exact golden_deliver_no_target golden_stop_all golden_list_empty); status=$?
  expect "fail-fast ($code): exit status" "101" "$status"
  expect_match "fail-fast ($code): one failure reported" \
    "test result: FAILED\. 0 passed; 1 failed; 0 ignored; 0 measured; $((${#names[@]} - 3)) filtered out" "$out"
  expect "fail-fast ($code): no tool left" "0" "$(hanging)"
  expect "fail-fast ($code): no sandbox home left" "" "$(left_behind)"
done
# Both crashing tests may be the first to fail: the pipeline runs the tool too.
expect_match "a crash is not blessed" "Failed to bless .*(list_empty|deliver_no_target)\.exitcode: the tool ended by exception 0xc0000005, and a crash is never blessed; nothing was written" "$out"
expect "nothing blessed" "$goldens_before" "$(cat "$fixture"/tests/golden/jux/*)"

# 11a. The pipeline runs the tool JUX_BINARY names, at a path that would be
# shell syntax in a script.
reset_fixture
out=$(EXIT_CODE=5 JUX_BINARY=$(windows_path "$tool_copy") suite "$build/golden_jux_fixture.exe" --exact golden_deliver_no_target)
expect_match "the pipeline runs JUX_BINARY" $'\n  left: 5\n right: 1\n' "$out"

# 11b. A golden that is not a regular file fails its test unread. (Wine has
# no FIFO; a folder stands in for one.)
reset_fixture
rm "$fixture/tests/golden/jux/list_empty.stdout"
mkdir "$fixture/tests/golden/jux/list_empty.stdout"
out=$(suite "$build/golden_jux_fixture.exe" --exact golden_list_empty)
expect_match "a folder as golden output" "list_empty\.stdout: it is not a regular file"$'\n' "$out"
reset_fixture

# 12. A JUnit file on the NUL device is written into, never replaced by a
# file; a golden that is a folder is not blessed, and stays a folder.
reset_fixture
out=$(cd "$scratch" && XML_OUTPUT_FILE=NUL suite "$build/golden_jux_fixture.exe" --exact golden_setup); status=$?
expect "JUnit file on NUL: the run passes" "0" "$status"
expect "JUnit file on NUL: no file made" "" "$(ls "$scratch" | grep -i '^nul' || true)"
rm -f "$fixture/tests/golden/jux/setup.exitcode"
mkdir "$fixture/tests/golden/jux/setup.exitcode"
out=$(JUX_BLESS=1 suite "$build/golden_jux_fixture.exe" --exact golden_setup); status=$?
expect "bless of a folder fails its test" "101" "$status"
expect_match "bless of a folder: the reason" $'\nFailed to write [^\n]*setup\\.exitcode: it is not a regular file\n' "$out"
expect "bless of a folder: still a folder" "yes" "$([[ -d "$fixture/tests/golden/jux/setup.exitcode" ]] && echo yes)"

# 13. CI's actual outputs: two shards, each with a folder of its own; both
# copied over the goldens, the next run passes and the goldens are the real
# ones again byte for byte. Review with no console on standard input asks
# nothing and writes nothing.
reset_fixture
goldens="$fixture/tests/golden/jux"
printf '5\n' > "$goldens/setup.exitcode"
printf '5\n' > "$goldens/stop_all.exitcode"
printf 'x' > "$goldens/list_empty.stdout"
out=$(JUX_REVIEW=1 suite "$build/golden_jux_fixture.exe" --exact golden_setup </dev/null); status=$?
expect "review without a console: the run fails" "101" "$status"
expect_match "review without a console: the line" $'\nreview: standard input is not a terminal; 1 differing golden file not reviewed, nothing written' "$out"
expect "review without a console: nothing written" "5" "$(cat "$goldens/setup.exitcode")"
for shard in 0 1; do
  out=$(TEST_TOTAL_SHARDS=2 TEST_SHARD_INDEX=$shard JUX_ACTUAL_DIR=$(windows_path "$scratch/actual$shard") \
        suite "$build/golden_jux_fixture.exe"); status=$?
  expect "actual outputs, shard $shard: the run fails" "101" "$status"
done
expect "actual outputs: the files of both shards" "list_empty.stdout setup.exitcode stop_all.exitcode" \
  "$(ls "$scratch/actual0" "$scratch/actual1" | grep -v '^$\|:$' | sort | paste -sd' ')"
cp "$scratch"/actual0/* "$scratch"/actual1/* "$goldens/"
out=$(suite "$build/golden_jux_fixture.exe"); status=$?
expect "actual outputs copied over the goldens: the next run passes" "0" "$status"
expect "actual outputs copied over the goldens: the real goldens again" "" "$(diff -r "$src/tests/golden/jux" "$goldens")"
expect "actual outputs: no sandbox home left" "" "$(left_behind)"

# 14. The JUnit file for dashboards: every selected test a testcase with its
# time, failures with their first line, skips, retries and three shards,
# each document valid against the three schemas; the shards' files merged
# by jrm into one valid document with each test once.
schemas="$src/../shared/junit"
# validate NAME FILE SCHEMA...
validate() {
  local name=$1 file=$2; shift 2
  if [[ ! -d "$schemas" ]]; then echo "skip $name: no ../shared/junit beside the checkout"; return; fi
  for schema in "$@"; do
    expect "$name: valid against $schema" "" \
      "$(xmllint --noout --schema "$schemas/$schema" "$file" 2>&1 >/dev/null | grep -v ' validates$')"
  done
}
all_schemas=(junit-10.xsd junit-4.xsd ant-junit.xsd)
xpath() { xmllint --xpath "$1" "$2" 2>/dev/null; }
# junit_file NAME FILE PROGRAM ARGS...: runs PROGRAM with the file at FILE
junit_file() {
  local file=$1 program=$2; shift 2
  rm -f "$file"
  JUX_TEST_UNSTABLE=1 XML_OUTPUT_FILE=$(windows_path "$file") suite "$program" --test-threads 1 "$@" >/dev/null
}
reset_fixture
junit_file "$scratch/pass.xml" "$build/golden_jux.exe"
validate "JUnit file, passing run" "$scratch/pass.xml" "${all_schemas[@]}"
expect "JUnit file, passing run: suite" "golden_jux golden_jux 0 ${#names[@]} 0" \
  "$(xpath 'concat(//testsuite/@name, " ", //testsuite/@package, " ", //testsuite/@id, " ", //testsuite/@tests, " ", //testsuite/@failures)' "$scratch/pass.xml")"
expect "JUnit file, passing run: a timed testcase for each test" "${#names[@]}" \
  "$(xpath 'count(//testcase[@classname="golden_jux.integration"][@time > 0])' "$scratch/pass.xml")"
expect_match "JUnit file, passing run: host and start" '^[^ ]+ [0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}$' \
  "$(xpath 'concat(//testsuite/@hostname, " ", //testsuite/@timestamp)' "$scratch/pass.xml")"

printf '1\n' > "$fixture/tests/golden/jux/setup.exitcode"
junit_file "$scratch/fail.xml" "$build/golden_jux_fixture.exe" --exact golden_list_empty golden_setup
validate "JUnit file, failing run" "$scratch/fail.xml" "${all_schemas[@]}"
expect "JUnit file, failing run: the failure's message" \
  'assertion `left == right` failed: exit code mismatch for setup' \
  "$(xpath 'string(//testcase[@name="golden_setup"]/failure/@message)' "$scratch/fail.xml")"
setup_site=$(call_site tests/golden_jux.cpp 'check_exit_code(out)' golden_setup)
expect_match "JUnit file, failing run: the abort report as its text" \
  "^
thread 'golden_setup' \\([0-9]+\\) panicked at tests\\\\golden_jux\\.cpp:$setup_site:
assertion" "$(xpath 'string(//testcase[@name="golden_setup"]/failure)' "$scratch/fail.xml")"
expect "JUnit file, failing run: the pass beside it is bare" "0" \
  "$(xpath 'count(//testcase[@name="golden_list_empty"]/*)' "$scratch/fail.xml")"

junit_file "$scratch/ignored.xml" "$build/golden_jux.exe" -Z unstable-options --bench
validate "JUnit file, ignored tests" "$scratch/ignored.xml" "${all_schemas[@]}"
expect "JUnit file, ignored tests: a skipped testcase of time 0 for each test" "${#names[@]}" \
  "$(xpath 'count(//testcase[@time="0"]/skipped)' "$scratch/ignored.xml")"
rm -f "$scratch/ignored.xml"
SYNTH_PLAN=pass,ignoremsg XML_OUTPUT_FILE=$(windows_path "$scratch/ignored.xml") JUX_TEST_JUNIT_FORM=surefire \
  suite "$build/synthetic_suite.exe" >/dev/null
validate "JUnit file, Surefire's form, ignored with a reason" "$scratch/ignored.xml" junit-10.xsd ant-junit.xsd
expect "JUnit file, Surefire's form: the reason" "not today" \
  "$(xpath 'string(//testcase[@name="t00001_ignoremsg"]/skipped/@message)' "$scratch/ignored.xml")"

# A flaky tool (its first call fails) and a golden that no call matches.
reset_fixture
printf '7\n' > "$fixture/tests/golden/jux/session_resume_empty.exitcode"
retried() {
  local file=$1; shift
  rm -f "$scratch/called"
  EXIT_CODE=3 FAIL_ONCE_FILE=$(windows_path "$scratch/called") JUX_TEST_RETRIES=2 \
    JUX_BINARY=$(windows_path "$build/platform/test/children/exit_code.exe") \
    junit_file "$file" "$build/golden_jux_fixture.exe" "$@" --exact golden_cleanup_session_empty golden_session_resume_empty
}
retried "$scratch/retries.xml"
validate "JUnit file, retries" "$scratch/retries.xml" "${all_schemas[@]}"
expect "JUnit file, retries: the flaky pass is a pass" "0" \
  "$(xpath 'count(//testcase[@name="golden_cleanup_session_empty"]/*)' "$scratch/retries.xml")"
expect_match "JUnit file, retries: its failed try in the suite's output" \
  "^---- golden_cleanup_session_empty stdout \\(try 1 of 2\\) ----
" "$(xpath 'string(//testsuite/system-out)' "$scratch/retries.xml")"
expect "JUnit file, retries: one failure with every try" "1 1" \
  "$(xpath 'concat(count(//testcase[@name="golden_session_resume_empty"]/failure), " ", count(//testcase[@name="golden_session_resume_empty"]/failure[contains(., "---- try 3 of 3 ----")]))' "$scratch/retries.xml")"
JUX_TEST_JUNIT_FORM=surefire retried "$scratch/surefire.xml"
validate "JUnit file, retries, Surefire's form" "$scratch/surefire.xml" junit-10.xsd
expect "JUnit file, retries, Surefire's form: a flakyFailure, a failure and two rerunFailures" "1 1 2" \
  "$(xpath 'concat(count(//flakyFailure[@message]), " ", count(//failure[@message]), " ", count(//rerunFailure[@message]))' "$scratch/surefire.xml")"

shard_files=()
for shard in 0 1 2; do
  TEST_TOTAL_SHARDS=3 TEST_SHARD_INDEX=$shard junit_file "$scratch/shard$shard.xml" "$build/golden_jux.exe"
  validate "JUnit file, shard $shard" "$scratch/shard$shard.xml" "${all_schemas[@]}"
  # Positions shard, shard + 3, ... of the tests in name order.
  in_shard=$(( (${#names[@]} - shard + 2) / 3 ))
  expect "JUnit file, shard $shard: named and numbered" "golden_jux (shard $((shard + 1)) of 3) $shard $in_shard" \
    "$(xpath 'concat(//testsuite/@name, " ", //testsuite/@id, " ", count(//testcase))' "$scratch/shard$shard.xml")"
  shard_files+=("$scratch/shard$shard.xml")
done
if command -v jrm >/dev/null; then
  jrm "$scratch/merged.xml" "${shard_files[@]}" >/dev/null
  validate "JUnit files of three shards merged by jrm" "$scratch/merged.xml" junit-10.xsd junit-4.xsd
  expect "merged JUnit files: three suites, a testcase for each test, each test once" "3 ${#names[@]} ${#names[@]}" \
    "$(xpath 'count(//testsuite)' "$scratch/merged.xml") $(xpath 'count(//testcase)' "$scratch/merged.xml") $(grep -o '<testcase [^>]* name="[^"]*"' "$scratch/merged.xml" | sort -u | wc -l)"
else
  echo "skip merging the JUnit files of three shards: no jrm (npm's junit-report-merger): bash scripts/install-deps.sh test installs it"
fi
expect "no sandbox home left after the JUnit files" "" "$(left_behind)"

# Scenario files: the shipped example (with its home tree) passes and is
# blessed as on Linux; native paths with backslashes match the
# placeholders, what follows them read slashed; a bad file names its place
# with backslashes.
reset_fixture
golden="$fixture/tests/golden/jux"
cp -R "$src/examples/scenarios/." "$golden/"
out=$(suite "$build/golden_jux_fixture.exe" --test-threads 1 --exact golden_listener_lifecycle); status=$?
expect "scenario file: the shipped example passes" "0" "$status"
rm -rf "$golden/listener_lifecycle.home" "$golden/listener_lifecycle.list.stdout"
JUX_BLESS=1 suite "$build/golden_jux_fixture.exe" --exact golden_listener_lifecycle >/dev/null
expect "scenario file: bless writes what Linux wrote" "" \
  "$(diff -r "$src/examples/scenarios" "$golden" | grep -v '^Only in ')"
printf '[[run]]\nargs = ["env", "HOME", "KVO_HOME", "JUX"]\ncompare = ["stdout"]\n[[run]]\nargs = ["cwd"]\ncompare = ["stdout"]\n' \
  > "$golden/paths.toml"
printf 'HOME=[HOME]\nKVO_HOME=[HOME]/.kvo\nJUX=[TOOL]\n' > "$golden/paths.1.stdout"
printf '[HOME]\n' > "$golden/paths.2.stdout"
out=$(JUX_BINARY=$(windows_path "$build/platform/test/children/report.exe") \
  suite "$build/golden_jux_fixture.exe" --exact golden_paths); status=$?
expect "scenario file: backslashed paths match the placeholders" "0" "$status"
[[ $status == 0 ]] || printf '%s\n' "$out" | head -30
printf '[[run]]\nargs = "x"\n' > "$golden/bad.toml"
out=$(suite "$build/golden_jux_fixture.exe" --exact golden_bad | scrub)
expect_match "scenario file: a bad file's place" \
  "panicked at tests\\\\golden\\\\jux\\\\bad\\.toml:2:8:
tests\\\\golden\\\\jux\\\\bad\\.toml:2:8: 'args' must be a list of strings" "$out"
expect "no sandbox home left after the scenario files" "" "$(left_behind)"

# 15. The HTML report: a failing run writes its page to a Windows path, names
# it after the summary, and shows the failure with the golden's exit code
# and the actual one; html5lib parses it strictly where it is installed.
reset_fixture
printf '7\n' > "$fixture/tests/golden/jux/setup.exitcode"
page="$scratch/report.html"
site=$(call_site tests/golden_jux.cpp 'check_exit_code(out)' golden_setup)
out=$(JUX_HTML_REPORT=$(windows_path "$page") suite "$build/golden_jux_fixture.exe" --test-threads 1 \
      --exact golden_setup golden_stop_all); status=$?
expect "HTML report: a failing run exits 101" "101" "$status"
expect_match "HTML report: named after the summary" "$((${#names[@]} - 2)) filtered out; finished in [0-9.]+s
HTML report: Z:\\\\.*\\\\report\.html\$" "$(printf '%s\n' "$out" | tr -d '\r' | sed '/^$/d')"
html=$(cat "$page" 2>/dev/null)
expect_match "HTML report: an HTML5 document" '^<!DOCTYPE html>' "$html"
expect_match "HTML report: the failed test's row and section" '<tr class="failed" id="test-1"><td><a href="#failure-1">golden_setup</a></td><td class="outcome">failed</td>' "$html"
expect_match "HTML report: the passed test's row" '<tr class="passed" id="test-2"><td>golden_stop_all</td><td class="outcome">passed</td>' "$html"
expect_match "HTML report: the abort report, with the source's backslashes" "panicked at tests\\\\golden_jux\\.cpp:$site:" "$html"
expect_match "HTML report: both exit codes" '<tr><th>golden</th><td>7</td></tr>
<tr><th>actual</th><td class="ins">0</td></tr>' "$html"
expect_match "HTML report: the tool, in Windows form" '<dt>tool</dt><dd><code>Z:\\[^<]*\\target\\debug\\jux\.exe</code></dd>' "$html"
if python=$(for p in python3 /usr/bin/python3; do "$p" -c 'import html5lib' 2>/dev/null && { command -v "$p"; break; }; done); [[ -n $python ]]; then
  expect "HTML report: html5lib parses it strictly" "" "$("$python" "$src/e2e/html_outline.py" check "$page")"
else
  echo "skip HTML report: strict parse: no python3 with html5lib (Debian's python3-html5lib)"
fi
expect "no sandbox home left after the HTML report" "" "$(left_behind)"

# 15. A tool that leaves a process behind holding a file open in its home:
# that process is ended before the home is removed, so that the home goes.
fixture_tools() { pgrep -f 'fixture_root.target.debug.jux\.exe' | wc -l; }
reset_fixture
cp "$build/platform/test/children/linger.exe" "$fixture/target/debug/jux.exe"
out=$(suite "$build/golden_jux_fixture.exe" --test-threads 1 --exact golden_list_empty golden_stop_all); status=$?
expect "lingering tool: its tests fail, nothing else" "101" "$status"
expect "lingering tool: no process left" "0" "$(fixture_tools)"
expect "lingering tool: no sandbox home left" "" "$(left_behind)"

# 16. A tool that leaves a read-only file in its home: it goes with the home.
reset_fixture
cp "$build/platform/test/children/read_only_home.exe" "$fixture/target/debug/jux.exe"
out=$(suite "$build/golden_jux_fixture.exe" --test-threads 1 --exact golden_list_empty golden_stop_all); status=$?
expect "read-only file in a home: its tests fail, nothing else" "101" "$status"
expect "read-only file in a home: no sandbox home left" "" "$(left_behind)"

# 17. The run killed outright (Wine's process of golden_jux.exe, SIGKILL)
# while tools hang: the job objects, made kill-on-close, end the tools with
# the run; the homes stay, and the next run of the suite removes them.
reset_fixture
cp "$build/platform/test/children/hang.exe" "$fixture/target/debug/jux.exe"
set -m
(exec "$run" "$build/golden_jux_fixture.exe" \
  --test-threads 2 --exact golden_stop_all golden_list_empty >"$scratch/out" 2>"$scratch/err") &
run_pid=$!
set +m
for _ in $(seq 300); do (($(fixture_tools) >= 2)) && break; sleep 0.1; done
expect "two tools hang before the kill" "2" "$(fixture_tools)"
expect "two homes before the kill" "2" "$(left_behind | wc -l)"
kill -KILL "$run_pid"
wait "$run_pid"
for _ in $(seq 50); do (($(fixture_tools) == 0)) && break; sleep 0.1; done
expect "killed run: no tool left" "0" "$(fixture_tools)"
out=$(suite "$build/golden_jux_fixture.exe" --exact no_such_test); status=$?
expect "the next run passes" "0" "$status"
expect "the next run removed the killed run's homes" "" "$(left_behind)"

if ((failures)); then echo "$failures failed"; exit 1; fi
echo "all passed"
