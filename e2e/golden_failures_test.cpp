// The golden suite's failure reports, whole, as a user sees them.
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>

#include "e2e/golden_fixture.hpp"

namespace golden_e2e {
namespace {

// Relative to the source folder. call_site() reads that file while the test runs, so the expected
// line and column numbers follow edits to the suite's source.
const std::string kSuite = "tests/golden_jux.cpp";

// The absolute path, since the failure messages print the path in full.
std::string golden_path(const std::string& name) {
  return (e2e::fixture_root() / "tests/golden/jux" / name).string();
}

class GoldenFailures : public GoldenSuite {
 protected:
  // One test alone, selected exactly, on one thread.
  e2e::ProcessResult only(const std::string& test, e2e::EnvChanges env = {}) {
    // A TMPDIR put into `env` here wins over the test's own folder, because run_suite() adds its
    // value with emplace, which keeps an entry that is already there.
    return suite({"--test-threads", "1", "--exact", test}, std::move(env));
  }
  // Compares the whole of standard output, not a part, so an extra or missing line fails the test
  // too. Sandbox names are masked after the general scrub because some messages quote a path with
  // a random name in it. The expected report counts one selected test and carries the hint, as the
  // first report of a run does.
  void expect_failure(const e2e::ProcessResult& r, const Failure& failure) {
    EXPECT_EQ(r.status, 101);
    EXPECT_EQ(scrub_sandbox_names(e2e::scrub(r.out)), failed_run({failure}));
    EXPECT_EQ(r.err, "");
  }
};

// Two failures in one run: only the first report carries the hint line.
TEST_F(GoldenFailures, ExitCodeMismatchesWithTheHintOnlyOnce) {
  // Both files parse despite the white space around the number: "7\n" gives 7 and " -3 " gives -3.
  // The tool itself exits with 0, which is the left value in both messages.
  golden("setup.exitcode", "7\n");
  golden("stop_all.exitcode", " -3 ");
  auto r = suite({"--test-threads", "1", "--exact", "golden_setup", "golden_stop_all"});
  EXPECT_EQ(r.status, 101);
  // The scenario name passed to call_site() picks the right line, because the text
  // check_exit_code(out) stands in more than one scenario and a plain search would stop at the
  // first.
  EXPECT_EQ(e2e::scrub(r.out),
            failed_run({{"golden_setup", call_site(kSuite, "check_exit_code(out)", "golden_setup"),
                         "assertion `left == right` failed: exit code mismatch for setup\n  left: 0\n right: 7"},
                        {"golden_stop_all",
                         call_site(kSuite, "check_exit_code(out)", "golden_stop_all"),
                         "assertion `left == right` failed: exit code mismatch for stop_all\n  left: 0\n right: -3"}}));
}

TEST_F(GoldenFailures, StandardOutputMismatchShowsBothByteSequences) {
  // The left list is the tool's output "listeners: 0\n" as 13 byte values, the right one the three
  // bytes of this golden: 97, 98 and 10.
  golden("list_empty.stdout", "ab\n");
  expect_failure(only("golden_list_empty"),
                 {"golden_list_empty", call_site(kSuite, "check_stdout(out"),
                  "assertion `left == right` failed\n"
                  "  left: [108, 105, 115, 116, 101, 110, 101, 114, 115, 58, 32, 48, 10]\n"
                  " right: [97, 98, 10]"});
}

// The whole standard error goes into the message: over 512 bytes, with
// invalid UTF-8 shown as U+FFFD, "Usage:" present but not the command.
TEST_F(GoldenFailures, MissingMarkerShowsTheWholeStandardError) {
  // The format %0600d pads a single 0 to 600 digits. The doubled backslashes leave \377\376 for
  // the shell's printf, which writes the bytes 0xFF and 0xFE; neither can occur in UTF-8, so each
  // becomes its own U+FFFD (EF BF BD). With the 12 bytes of " Usage: jux\n" the tool writes 614
  // bytes.
  std::string tool = other_tool("printf '%0600d' 0 >&2\nprintf '\\377\\376 Usage: jux\\n' >&2\nexit 2\n");
  expect_failure(only("golden_unknown_cmd", {{"JUX_BINARY", tool}}),
                 {"golden_unknown_cmd", call_site(kSuite, R"(fail_test("unknown_cmd stderr should mention)"),
                  "unknown_cmd stderr should mention 'foobar', got: " + std::string(600, '0') +
                      "\xEF\xBF\xBD\xEF\xBF\xBD Usage: jux\n"});
}

TEST_F(GoldenFailures, MarkerWithoutTheReadyFile) {
  // The script prints the marker and ends with echo's status 0 but creates no file, so the check
  // that fails is the one for the ready file.
  std::string tool = other_tool("echo READY:testid >&2\n");
  expect_failure(only("golden_setup", {{"JUX_BINARY", tool}}),
                 {"golden_setup", call_site(kSuite, "check_true(home.path()"),
                  R"(assertion failed: home.path().join(".kvo/juxery/testid/ready").exists())"});
}

// The output file is read only after the exit code matched.
TEST_F(GoldenFailures, MissingGoldenFiles) {
  // The exit-code golden is still in place and matches, so the test gets as far as reading the
  // output golden.
  remove_golden("list_empty.stdout");
  expect_failure(only("golden_list_empty"),
                 {"golden_list_empty", call_site(kSuite, "fail_test(golden::read_failure_text(path, bytes"),
                  "Failed to read " + golden_path("list_empty.stdout") + ": No such file or directory (os error 2)"});
  // Now both goldens are missing, and the report names only the exit-code file. That shows the
  // order of the two reads.
  remove_golden("list_empty.exitcode");
  expect_failure(only("golden_list_empty"),
                 {"golden_list_empty", call_site(kSuite, "fail_test(golden::read_failure_text(path, content"),
                  "Failed to read " + golden_path("list_empty.exitcode") + ": No such file or directory (os error 2)"});
}

TEST_F(GoldenFailures, ExitCodeFileThatIsNotUtf8) {
  // The byte 0xFF is never valid in UTF-8, so the failure comes from reading the file; the 0
  // before it never reaches the number parser.
  golden("setup.exitcode", "0\xff\n");
  expect_failure(only("golden_setup"),
                 {"golden_setup", call_site(kSuite, "fail_test(golden::read_failure_text(path, content"),
                  "Failed to read " + golden_path("setup.exitcode") + ": stream did not contain valid UTF-8"});
}

TEST_F(GoldenFailures, ExitCodeFilesThatDoNotParse) {
  struct Case {
    std::string content;
    std::string kind;
  };
  for (const Case& c : {Case{"", "Empty"}, Case{" \t\r\n\u00a0\u3000", "Empty"}, Case{"0 0", "InvalidDigit"},
                        Case{"0x1", "InvalidDigit"}, Case{"-", "InvalidDigit"}, Case{"\ufeff0", "InvalidDigit"},
                        Case{"2147483648", "PosOverflow"}, Case{"-2147483649\n", "NegOverflow"}}) {
    SCOPED_TRACE(c.content);
    golden("setup.exitcode", c.content);
    expect_failure(only("golden_setup"),
                   {"golden_setup", call_site(kSuite, "require_ok(golden::parse_exit_code"),
                    "success value taken from a failed result: ParseIntError { kind: " + c.kind + " }"});
  }
}

// White space of every kind around the number, a sign, leading zeros.
TEST_F(GoldenFailures, ExitCodeFilesThatParse) {
  // Every one of these means 0, the code the tool exits with. U+2003 and U+0085 are white space
  // outside ASCII, and "+0" and "-0" show that either sign is accepted.
  for (const char* content : {"0", "0\n", "0\r\n", "  0  ", "\u2003+0\u0085", "00", "-0"}) {
    SCOPED_TRACE(content);
    golden("setup.exitcode", content);
    auto r = only("golden_setup");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(e2e::scrub(r.out), passed_run({"golden_setup"}));
  }
}

TEST_F(GoldenFailures, ToolThatDoesNotExist) {
  // Nothing creates this path, so starting the tool fails with error 2. That is a different
  // failure from a tool that starts and exits with a code of its own.
  expect_failure(only("golden_list_empty", {{"JUX_BINARY", (tmp() / "no/such/jux").string()}}),
                 {"golden_list_empty", call_site(kSuite, R"(require_ok(run_tool(home, {"list"}))"),
                  R"(failed to run jux.sh list: Os { code: 2, kind: NotFound, message: "No such file or directory" })"});
}

TEST_F(GoldenFailures, BashMissingFromTheSearchPath) {
  // The search path is one folder that the test never creates, so the lookup finds no program. The
  // message therefore has no system error code, unlike the one for a missing tool.
  expect_failure(only("golden_deliver_no_target", {{"PATH", (tmp() / "empty").string()}}),
                 {"golden_deliver_no_target",
                  call_site(kSuite, R"(require_ok(platform::run_captured(deliver), "deliver_no_target)"),
                  R"(deliver_no_target failed: Error { kind: NotFound, message: "program not found" })"});
}

// The sandbox builder's first step, in a temporary folder that is missing or
// is a file.
TEST_F(GoldenFailures, TemporaryFolderThatCannotBeMade) {
  struct Case {
    std::string tmpdir;
    std::string os_error;
  };
  // A path that leads through a regular file gives error 20, where a missing folder gives error 2.
  e2e::write_file(tmp() / "plain", "");
  for (const Case& c : {Case{(tmp() / "missing").string(), "code: 2, kind: NotFound, message: \"No such file or directory\""},
                        Case{(tmp() / "plain").string(), "code: 20, kind: NotADirectory, message: \"Not a directory\""}}) {
    SCOPED_TRACE(c.tmpdir);
    // Skips the 6 characters of "kind: ". For the second case this leaves "NotADirectory, message:
    // ...", and the cut at the first comma below gives "NotADirectory". The name is needed twice,
    // in the outer error and in the inner one.
    const std::string kind = c.os_error.substr(c.os_error.find("kind: ") + 6);
    expect_failure(only("golden_stop_all", {{"TMPDIR", c.tmpdir}}),
                   {"golden_stop_all", call_site(kSuite, "require_ok(platform::make_temp_dir())"),
                    "success value taken from a failed result: Custom { kind: " + kind.substr(0, kind.find(',')) +
                        ", error: PathError { path: \"" + c.tmpdir + "/.tmp######\", err: Os { " + c.os_error +
                        " } } }"});
  }
}

TEST_F(GoldenFailures, ToolKilledBySignalHasExitCodeMinusOne) {
  // The shell kills itself with a signal it cannot catch, so it leaves no exit code and the suite
  // compares -1 instead.
  std::string tool = other_tool("kill -9 $$\n");
  expect_failure(only("golden_session_resume_empty", {{"JUX_BINARY", tool}}),
                 {"golden_session_resume_empty",
                  call_site(kSuite, "check_exit_code(out)", "golden_session_resume_empty"),
                  "assertion `left == right` failed: exit code mismatch for session_resume_empty\n"
                  "  left: -1\n right: 0"});
}

// A golden that is not a regular file fails its test at once, unread: a
// FIFO would wait for a writer for ever, a link to /dev/zero never end.
TEST_F(GoldenFailures, GoldenThatIsNotARegularFile) {
  // The golden must go first: mkfifo fails when the name already exists, and so does
  // create_symlink below.
  remove_golden("list_empty.stdout");
  ASSERT_EQ(::mkfifo(golden_path("list_empty.stdout").c_str(), 0644), 0);
  expect_failure(only("golden_list_empty"),
                 {"golden_list_empty", call_site(kSuite, "fail_test(golden::read_failure_text(path, bytes"),
                  "Failed to read " + golden_path("list_empty.stdout") + ": it is not a regular file"});
  remove_golden("setup.exitcode");
  std::filesystem::create_symlink("/dev/zero", golden_path("setup.exitcode"));
  expect_failure(only("golden_setup"),
                 {"golden_setup", call_site(kSuite, "fail_test(golden::read_failure_text(path, content"),
                  "Failed to read " + golden_path("setup.exitcode") + ": it is not a regular file"});
}

// A golden larger than any output that could match it is never read whole:
// under an address-space limit far below their size, 8 GiB sparse goldens
// fail their tests at once, each saying how large it is; the actual outputs
// are kept for CI all the same, and bless replaces them.
TEST_F(GoldenFailures, GoldenLargerThanAnyMatchIsNotReadWhole) {
  if (e2e::kSanitized) GTEST_SKIP() << "a sanitizer's shadow memory does not fit an address-space limit";
  if (!std::filesystem::exists("/usr/bin/prlimit")) GTEST_SKIP() << "no /usr/bin/prlimit";
  // Read before the files grow. The sizes and contents saved here are what the messages, the kept
  // outputs and the blessed files are compared with later.
  const std::string exitcode = e2e::read_file(golden_path("setup.exitcode"));
  const std::string stdout_bytes = e2e::read_file(golden_path("list_empty.stdout"));
  for (const char* name : {"list_empty.stdout", "setup.exitcode"}) {
    // Growing a file this way adds a hole that reads as zeros and takes up hardly any disk space.
    // The shift is done in std::uintmax_t because 8 << 30 = 8589934592 does not fit a 32-bit int.
    std::filesystem::resize_file(golden_path(name), std::uintmax_t{8} << 30);
  }
  // Ends a run that hangs, so that the 10-second check below gets to report it.
  hang_guard = std::chrono::seconds(60);
  auto limited = [&](e2e::EnvChanges env) {
    const auto start = std::chrono::steady_clock::now();
    // prlimit is the program here and the suite is its first plain argument. The limit of
    // 1073741824 bytes is 1 GiB, an eighth of one golden, so an attempt to load or map a whole
    // golden would fail.
    auto r = run_suite("/usr/bin/prlimit",
                       {"--as=1073741824", e2e::golden_jux_fixture(), "--test-threads", "1", "--exact",
                        "golden_list_empty", "golden_setup"},
                       std::move(env));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    return r;
  };
  const auto r = limited({});
  EXPECT_EQ(r.status, 101);
  // Kept in a variable because the second run must print the same report before its closing notes.
  // The output golden is measured against the size of the actual output, the exit-code golden
  // against a fixed 4096 bytes.
  const std::string failures = failed_run(
      {{"golden_list_empty", call_site(kSuite, "fail_test(golden::read_failure_text(path, bytes"),
        "Failed to read " + golden_path("list_empty.stdout") +
            ": it holds 8589934592 bytes, too many to match " + std::to_string(stdout_bytes.size()) +
            " bytes of output"},
       {"golden_setup", call_site(kSuite, "fail_test(golden::read_failure_text(path, content"),
        "Failed to read " + golden_path("setup.exitcode") +
            ": it holds 8589934592 bytes, more than the 4096 an exit-code file may hold"}});
  EXPECT_EQ(e2e::scrub(r.out), failures);
  EXPECT_EQ(r.err, "");

  const std::string kept = (tmp() / "actual").string();
  // Without a terminal the review writes nothing, so both goldens are still 8 GiB when the bless
  // run below starts.
  const auto noted = limited({{"JUX_ACTUAL_DIR", kept}, {"JUX_REVIEW", "1"}});
  EXPECT_EQ(noted.status, 101);
  EXPECT_EQ(e2e::scrub(noted.out),
            failures + "review: standard input is not a terminal; 2 differing golden files not reviewed, nothing "
                       "written\n\nwrote 2 actual outputs to " + kept + "\n\n");
  EXPECT_EQ(e2e::read_file(kept + "/list_empty.stdout"), stdout_bytes);
  // The kept exit code is written as a golden would be, the number and a newline.
  EXPECT_EQ(e2e::read_file(kept + "/setup.exitcode"), "0\n");

  // Here the mismatch is no failure: the tests pass with status 0, and the two files get their
  // original bytes back.
  const auto blessed = limited({{"JUX_BLESS", "1"}});
  EXPECT_EQ(blessed.status, 0);
  EXPECT_EQ(e2e::scrub(blessed.out), passed_run({"golden_list_empty", "golden_setup"}) + "blessed 2 golden files: " +
                                          golden_path("list_empty.stdout") + ", " + golden_path("setup.exitcode") +
                                          "\n\n");
  EXPECT_EQ(e2e::read_file(golden_path("list_empty.stdout")), stdout_bytes);
  EXPECT_EQ(e2e::read_file(golden_path("setup.exitcode")), exitcode);
}

// A tool that crashes is never blessed: its test fails, the golden stays.
TEST_F(GoldenFailures, BlessRefusesACrash) {
  std::string tool = other_tool("kill -SEGV $$\n");
  expect_failure(only("golden_stop_all", {{"JUX_BINARY", tool}, {"JUX_BLESS", "1"}}),
                 {"golden_stop_all", call_site(kSuite, "fail_test(settled.error().message)"),
                  "Failed to bless " + golden_path("stop_all.exitcode") +
                      ": the tool ended by signal SIGSEGV (11), and a crash is never blessed; nothing was written"});
  // SetUp resets the fixture tree, so an untouched golden must still equal the one in the source
  // tree.
  EXPECT_EQ(e2e::read_file(golden_path("stop_all.exitcode")), e2e::read_file(e2e::source_dir() / "tests/golden/jux/stop_all.exitcode"));
  golden("stop_all.exitcode", "-1\n");  // a crash written down by hand compares as it is
  // The crash gives -1 and the golden now says -1, so there is nothing to bless and the test
  // passes even with JUX_BLESS set.
  auto r = only("golden_stop_all", {{"JUX_BINARY", tool}, {"JUX_BLESS", "1"}});
  EXPECT_EQ(r.status, 0) << r.out;
}

}  // namespace
}  // namespace golden_e2e
