// The help text, whole, as a user sees it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/harness.hpp"

namespace {

// After the program name; "<SP>" marks a space that ends a line.
constexpr const char* kAfterName = R"( [OPTIONS] [FILTERS...]

Options:
        --include-ignored<SP>
                        Run ignored and not ignored tests
        --ignored       Run only ignored tests
        --force-run-in-process<SP>
                        Run tests in this process even in builds that abort
                        instead of unwinding on failure
        --exclude-should-panic<SP>
                        Leave out tests that are expected to fail
        --test          Run tests and not benchmarks
        --bench         Run benchmarks instead of tests
        --list          List all tests and benchmarks
        --fail-fast     Don't start new tests after the first failure
    -h, --help          Display this message
        --logfile PATH  Write logs to the specified file (deprecated)
        --no-capture    don't capture stdout/stderr of each task, allow
                        printing directly
        --test-threads n_threads
                        Number of threads used for running tests in parallel
        --skip FILTER   Skip tests whose names contain FILTER (this flag can
                        be used multiple times)
    -q, --quiet         Display one character per test instead of one line.
                        Alias to --format=terse
        --exact         Exactly match filters rather than by substring
        --color auto|always|never
                        Configure coloring of output:
                        auto = colorize if stdout is a tty and tests are run
                        on serially (default);
                        always = always colorize output;
                        never = never colorize output;
        --format pretty|terse|json|junit
                        Configure formatting of output:
                        pretty = Print verbose output;
                        terse = Display one character per test;
                        json = Output a json document;
                        junit = Output a JUnit document
        --show-output   Show captured stdout of successful tests
    -Z unstable-options Enable options kept for builds with unstable features:
                        unstable-options = Allow use of experimental features
        --report-time   Show execution time of each test.
                        Threshold values for colorized output can be
                        configured via
                        `JUX_TEST_TIME_UNIT`, `JUX_TEST_TIME_INTEGRATION` and
                        `JUX_TEST_TIME_DOCTEST` environment variables.
                        Expected format of environment variable is
                        `VARIABLE=WARN_TIME,CRITICAL_TIME`.
                        Durations must be specified in milliseconds, e.g.
                        `500,2000` means that the warn time
                        is 0.5 seconds, and the critical time is 2 seconds.
                        Not available for --format=terse
        --ensure-time   Treat excess of the test execution time limit as
                        error.
                        Threshold values for this option can be configured via
                        `JUX_TEST_TIME_UNIT`, `JUX_TEST_TIME_INTEGRATION` and
                        `JUX_TEST_TIME_DOCTEST` environment variables.
                        Expected format of environment variable is
                        `VARIABLE=WARN_TIME,CRITICAL_TIME`.
                        `CRITICAL_TIME` here means the limit that should not
                        be exceeded by test.
        --shuffle       Run tests in random order
        --shuffle-seed SEED
                        Run tests in random order; seed the random number
                        generator with SEED


The FILTER string is tested against the name of all tests, and only those
tests whose names contain the filter are run. Multiple filter strings may
be passed, which will run all tests matching any of the filters.

By default, all tests are run in parallel. This can be altered with the
--test-threads flag when running tests (set it to 1).

By default, the tests are run in alphabetical order. Use --shuffle to run
the tests in random order. Pass the generated "shuffle seed" to
--shuffle-seed to run the tests in the same order again. Note that
--shuffle and --shuffle-seed do not affect whether the tests are run in
parallel.

All tests have their standard output and standard error captured by default.
--no-capture or JUX_TEST_NOCAPTURE (any value but "0") turns this off.
Logging is not captured by default.

Test Attributes:

    test - A function that takes no arguments, registered in the test
        table. The runner calls it as one test.
    benchmark - A function that takes one argument, the benchmark driver.
        Without --bench it runs once, as a test.
    expected_failure - The test passes only if its body fails. An expected
        text may be given; the failure message must then contain it.
    ignore - The test is skipped in normal runs. --ignored runs only such
        tests, --include-ignored runs them along with the others.
)";

// The program name goes between "Usage: " and kAfterName, whose first character is the space
// before "[OPTIONS]". For "./golden_jux" the first line becomes "Usage: ./golden_jux [OPTIONS]
// [FILTERS...]".
std::string expected_help(const std::string& program) {
  std::string text = "Usage: " + program + kAfterName;
  // Each four-character mark shrinks to one space, and the search goes on from that same position.
  // The space put in cannot form a new mark, so the loop ends after the last one. "--ignored<SP>"
  // at the end of a line thus becomes "--ignored" and one space, which would be easy to lose if it
  // stood bare in the literal.
  for (auto at = text.find("<SP>"); at != std::string::npos; at = text.find("<SP>", at)) text.replace(at, 4, " ");
  return text;
}

// The comparison is exact, so a change to an option's wording, its column or a line break in the
// program's help needs the same change in kAfterName. The empty standard error shows that nothing
// is printed beside the help.
TEST(Help, WholeTextOnStandardOutputWithStatus0) {
  const auto r = e2e::run({.program = e2e::golden_jux(), .args = {"--help"}});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // run passes spec.program unchanged as the first argument, so the usage line is expected to hold
  // the full path here.
  EXPECT_EQ(r.out, expected_help(e2e::golden_jux()));
}

// The program name is the first argument as the process received it.
TEST(Help, NamesTheProgramAsStarted) {
  // golden_jux() ends in "suite_root/golden_jux", so this is the suite_root folder of the build.
  const auto dir = std::filesystem::path(e2e::golden_jux()).parent_path();
  // The child changes to `dir` before execve, so the relative path is looked up there and not in
  // the folder of the test process. "-h" also checks that the short option gives the same text as
  // "--help".
  const auto r = e2e::run({.program = "./golden_jux", .args = {"-h"}, .cwd = dir});
  EXPECT_EQ(r.status, 0);
  // Neither the full path nor the bare file name would match: the "./" has to be kept.
  EXPECT_EQ(r.out, expected_help("./golden_jux"));
}

// run closes the reading end before it forks, so a write to standard output fails on the first
// try, however the two processes are scheduled. The child also starts with the default SIGPIPE
// action, which would kill it on that write unless the program changes it.
TEST(Help, ClosedStandardOutputEndsWithStatus101) {
  const auto r = e2e::run({.program = e2e::golden_jux(), .args = {"--help"}, .close_stdout = true});
  // Death by SIGPIPE would give -1 here, so 101 shows that the program saw the failed write and
  // ended by itself.
  EXPECT_EQ(r.status, 101);
  // Looked for as a part of standard error, so other text may stand around it. Error 32 is EPIPE
  // on Linux, and "Broken pipe" is its system text.
  EXPECT_NE(r.err.find("failed to write the help text: Broken pipe (os error 32)"), std::string::npos) << r.err;
}

}  // namespace
