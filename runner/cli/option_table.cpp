/*
 * Keeps the option definitions in one compile-time array, written through three helpers that fix
 * whether an option takes a value and may be repeated. Definitions are found by position: the
 * enumerators of Opt must follow the array's order, and split_args returns its values in that
 * order too. The parser gets the whole array and the help text all but the last entry, so the
 * deprecated spelling has to stay at the end. Both spans point to static storage and stay valid
 * for the whole run.
 */
#include "runner/cli/option_table.hpp"

#include <array>

namespace runner {
namespace {

using Arg = OptionDef::Arg;
using Occurs = OptionDef::Occurs;

// Takes no value, so "--list=x" is refused by split_args, and so is a second "--list". The empty
// hint is never printed, since option_block adds hints only for Arg::Required.
constexpr OptionDef flag(std::string_view short_name, std::string_view long_name, std::string_view description) {
  return {short_name, long_name, "", Arg::None, Occurs::Once, description};
}
// The value may be attached, as in "--color=never", or be the next element. Either name may be
// empty, but not both: with an empty long name, as for Z, main_name() gives the short one.
constexpr OptionDef single(std::string_view short_name, std::string_view long_name, std::string_view hint,
                           std::string_view description) {
  return {short_name, long_name, hint, Arg::Required, Occurs::Once, description};
}
// Occurs::Many exempts the option from the repeat check, so SplitArgs::of() can hold several
// values: "--skip a --skip b" gives "a" and "b" in that order.
constexpr OptionDef repeatable(std::string_view long_name, std::string_view hint, std::string_view description) {
  return {"", long_name, hint, Arg::Required, Occurs::Many, description};
}

// In help order; the order also decides which repeated option is named first.
constexpr auto kTable = std::to_array<OptionDef>({
    flag("", "include-ignored", "Run ignored and not ignored tests"),
    flag("", "ignored", "Run only ignored tests"),
    flag("", "force-run-in-process",
         "Run tests in this process even in builds that abort instead of unwinding on failure"),
    flag("", "exclude-should-panic", "Leave out tests that are expected to fail"),
    flag("", "test", "Run tests and not benchmarks"),
    flag("", "bench", "Run benchmarks instead of tests"),
    flag("", "list", "List all tests and benchmarks"),
    flag("", "fail-fast", "Don't start new tests after the first failure"),
    flag("h", "help", "Display this message"),
    single("", "logfile", "PATH", "Write logs to the specified file (deprecated)"),
    flag("", "no-capture", "don't capture stdout/stderr of each task, allow printing directly"),
    single("", "test-threads", "n_threads", "Number of threads used for running tests in parallel"),
    repeatable("skip", "FILTER", "Skip tests whose names contain FILTER (this flag can be used multiple times)"),
    flag("q", "quiet", "Display one character per test instead of one line. Alias to --format=terse"),
    flag("", "exact", "Exactly match filters rather than by substring"),
    single("", "color", "auto|always|never",
           "Configure coloring of output:\n"
           "    auto   = colorize if stdout is a tty and tests are run on serially (default);\n"
           "    always = always colorize output;\n"
           "    never  = never colorize output;\n"),
    single("", "format", "pretty|terse|json|junit",
           "Configure formatting of output:\n"
           "    pretty = Print verbose output;\n"
           "    terse  = Display one character per test;\n"
           "    json   = Output a json document;\n"
           "    junit  = Output a JUnit document\n"),
    flag("", "show-output", "Show captured stdout of successful tests"),
    single("Z", "", "unstable-options",
           "Enable options kept for builds with unstable features:\n"
           "    unstable-options = Allow use of experimental features\n"),
    flag("", "report-time",
         "Show execution time of each test.\n"
         "\n"
         "Threshold values for colorized output can be configured via\n"
         "`JUX_TEST_TIME_UNIT`, `JUX_TEST_TIME_INTEGRATION` and\n"
         "`JUX_TEST_TIME_DOCTEST` environment variables.\n"
         "\n"
         "Expected format of environment variable is `VARIABLE=WARN_TIME,CRITICAL_TIME`.\n"
         "Durations must be specified in milliseconds, e.g. `500,2000` means that the warn time\n"
         "is 0.5 seconds, and the critical time is 2 seconds.\n"
         "\n"
         "Not available for --format=terse\n"),
    flag("", "ensure-time",
         "Treat excess of the test execution time limit as error.\n"
         "\n"
         "Threshold values for this option can be configured via\n"
         "`JUX_TEST_TIME_UNIT`, `JUX_TEST_TIME_INTEGRATION` and\n"
         "`JUX_TEST_TIME_DOCTEST` environment variables.\n"
         "\n"
         "Expected format of environment variable is `VARIABLE=WARN_TIME,CRITICAL_TIME`.\n"
         "\n"
         "`CRITICAL_TIME` here means the limit that should not be exceeded by test.\n"),
    flag("", "shuffle", "Run tests in random order"),
    single("", "shuffle-seed", "SEED", "Run tests in random order; seed the random number generator with SEED"),
    flag("", "nocapture", "Deprecated, use `--no-capture`"),
});

// The last enumerator is 23, so the array must have 24 entries. This catches an entry added on one
// side only, but not two entries in swapped order, which would silently attach values to the wrong
// option.
static_assert(kTable.size() == static_cast<std::size_t>(Opt::NoCaptureDeprecated) + 1);

}  // namespace

std::span<const OptionDef> parse_table() { return kTable; }
// Drops just the last entry, so 23 of the 24 are shown; positions still match Opt for those that
// remain.
std::span<const OptionDef> help_table() { return std::span(kTable).first(kTable.size() - 1); }

}  // namespace runner
