// Selection and listing through the built suites: what --list writes for
// each kind of filter, its log file and its I/O errors, and the order of a
// seeded run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "e2e/harness.hpp"
#include "test_support/scratch_dir.hpp"

namespace {

using Args = std::vector<std::string>;

// Fields that are not named keep their defaults, so standard output is captured and stays open.
// Tests that need it closed call e2e::run themselves.
e2e::ProcessResult jux(Args args, e2e::EnvChanges env = {}) {
  return e2e::run({.program = e2e::golden_jux(), .args = std::move(args), .env = std::move(env)});
}

// The terse listing, which -q and --format terse both produce: bare entries in the order given.
// The cases for the default format use listing_of instead.
std::string lines(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += n + ": test\n";
  return out;
}

// What each selection lists: the suite's tests that the filters (a part of
// the name, or the whole name with --exact) and skips select, in name order.
TEST(Listing, SelectionsAsListed) {
  // One command line with its environment changes and the exact standard output expected. Status 0
  // and an empty error output are required of every case, including those that select nothing.
  struct Case {
    Args args;
    e2e::EnvChanges env;
    std::string out;
  };
  using e2e::golden_tests_selected, e2e::listing_of;
  const std::vector<std::string>& all = e2e::golden_tests();
  const e2e::EnvChanges unstable = {{"JUX_TEST_UNSTABLE", ""}};
  // Several filters select a name that matches any one of them, and a skip then removes names from
  // that selection. Matching is case-sensitive, so GOLDEN finds nothing. Without --exact,
  // golden_deliver also selects longer names containing it; with --exact it selects just the one
  // test.
  const Case cases[] = {
      {{"--list"}, {}, listing_of(all)},
      {{"--list", "--include-ignored"}, {}, listing_of(all)},
      {{"--list", "--ignored"}, {}, listing_of({})},
      {{"--list", "-q"}, {}, lines(all)},
      {{"--list", "--format", "terse"}, {}, lines(all)},
      {{"--list", "-Z", "unstable-options", "--format", "junit"}, unstable, listing_of(all)},
      {{"--list", "--exact", "golden_setup"}, {}, listing_of({"golden_setup"})},
      {{"--list", "golden_s"}, {}, listing_of(golden_tests_selected({"golden_s"}))},
      {{"--list", "golden_deliver"}, {}, listing_of(golden_tests_selected({"golden_deliver"}))},
      {{"--list", "--exact", "golden_deliver"}, {}, listing_of({"golden_deliver"})},
      // Name order, not the order of the filters.
      {{"--list", "setup", "list"}, {}, listing_of(golden_tests_selected({"setup", "list"}))},
      {{"--list", "--skip", "deliver"}, {}, listing_of(golden_tests_selected({}, {"deliver"}))},
      {{"--list", "deliver", "--skip", "no_target"}, {}, listing_of(golden_tests_selected({"deliver"}, {"no_target"}))},
      {{"--list", "--skip", "stop", "--skip", "deliver", "-q"}, {},
       lines(golden_tests_selected({}, {"stop", "deliver"}))},
      {{"--list", "GOLDEN"}, {}, listing_of({})},
      {{"--list", ""}, {}, listing_of(all)},
      {{"--list", "--exact", ""}, {}, listing_of({})},
      {{"--list", "--skip="}, {}, listing_of({})},
      // A seed never reorders a listing.
      {{"--list", "-Zunstable-options", "--shuffle-seed", "42"}, unstable, listing_of(all)},
      {{"--list", "-Zunstable-options"}, {{"JUX_TEST_UNSTABLE", ""}, {"JUX_TEST_SHUFFLE", "1"}}, listing_of(all)},
  };
  for (const auto& c : cases) {
    const auto r = jux(c.args, c.env);
    // Printed with each failure, because the loop would otherwise not tell which command line went
    // wrong.
    const std::string what = ::testing::PrintToString(c.args);
    EXPECT_EQ(r.status, 0) << what << r.err;
    EXPECT_EQ(r.out, c.out) << what;
    EXPECT_EQ(r.err, "") << what;
  }
}

TEST(Listing, FilteredOutCountsOfRuns) {
  // Runs that select nothing show the count without starting the tool.
  for (const Args& args : {Args{"GOLDEN"}, Args{"--ignored"}, Args{"--exact", ""}}) {
    const auto r = jux(args);
    EXPECT_EQ(r.status, 0) << ::testing::PrintToString(args);
    // The filtered count is the size of the whole suite, as nothing was selected. --ignored gives
    // the same count because the suite has no ignored tests. Scrubbing replaces the elapsed time
    // with #.
    EXPECT_EQ(e2e::scrub(r.out),
              "\nrunning 0 tests\n\ntest result: ok. 0 passed; 0 failed; 0 ignored; 0 measured; " +
                  std::to_string(e2e::golden_tests().size()) + " filtered out; finished in #s\n\n")
        << ::testing::PrintToString(args);
  }
}

class ListingLog : public ::testing::Test {
 protected:
  // Has to be declared before dir_, whose initializer reads it; members are initialized in
  // declaration order.
  const test_support::ScratchDir scratch_{"jux_listing_"};
  const std::filesystem::path dir_ = scratch_.path();
};

TEST_F(ListingLog, OneLinePerListedTest) {
  const auto log = dir_ / "list.log";
  // The old lines make sure an existing log is replaced: appending to it would leave them in front
  // of the expected text.
  e2e::write_file(log, "stale\nstale\nstale\nstale\nstale\nstale\nstale\nstale\nstale\nstale\nstale\n");
  const auto r = jux({"--list", "--logfile", log.string()});
  EXPECT_EQ(r.status, 0);
  // The warning goes to standard output without a line feed, so the first listed entry continues
  // on the same line.
  EXPECT_EQ(r.out, "warning: `--logfile` is deprecated" + e2e::listing_of(e2e::golden_tests()));
  std::string expected;
  // The log puts "test" before the name, while the listing on standard output puts it after.
  for (const auto& n : e2e::golden_tests()) expected += "test " + n + "\n";
  EXPECT_EQ(e2e::read_file(log), expected);
}

TEST_F(ListingLog, UncreatableLogFileIsAnIoError) {
  // The parent folder is never created, so opening the log fails with code 2.
  const auto r = jux({"--list", "--logfile", (dir_ / "missing" / "list.log").string()});
  EXPECT_EQ(r.status, 101);
  // The warning is already out when the log fails to open, but no entry is: the log is opened
  // before the listing is written.
  EXPECT_EQ(r.out, "warning: `--logfile` is deprecated");
  EXPECT_EQ(r.err,
            "error: io error when listing tests: Os { code: 2, kind: NotFound, message: \"No such file or "
            "directory\" }\n");
}

TEST(Listing, ClosedStandardOutputIsAnIoError) {
  // Code 32 is a broken pipe, so the run writes to a pipe that nobody reads any more, not to a
  // closed descriptor. Status 101 and the message also show that the run handles the failed write
  // itself and isn't ended by SIGPIPE.
  const auto r = e2e::run({.program = e2e::golden_jux(), .args = {"--list"},
                             .close_stdout = true});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.err, "error: io error when listing tests: Os { code: 32, kind: BrokenPipe, message: \"Broken pipe\" }\n");
}

// Picks the names out of a console report in the order they appear. Only "ok" lines match, so a
// failed or ignored test would be missing from the result.
std::vector<std::string> order_of(const std::string& report) {
  std::vector<std::string> order;
  static const std::regex line(R"(test (\S+) \.\.\. ok)");
  for (std::sregex_iterator it(report.begin(), report.end(), line), end; it != end; ++it) order.push_back((*it)[1]);
  return order;
}

// The order of "test ... ok" lines of a serial synthetic run.
std::vector<std::string> run_order(const Args& extra, e2e::EnvChanges env) {
  // With a single thread the result lines come out in the order the tests were run.
  Args args = {"--test-threads", "1"};
  args.insert(args.end(), extra.begin(), extra.end());
  // Set last, so it overrides any value from the caller. It gives six passing tests, t00000_pass
  // to t00005_pass.
  env["SYNTH_TESTS"] = "6";
  const auto r = e2e::run({.program = e2e::synthetic_suite(), .args = args, .env = std::move(env)});
  // A failed expectation doesn't stop the helper, so the caller still compares whatever order was
  // found.
  EXPECT_EQ(r.status, 0) << r.err;
  return order_of(r.out);
}

// Expected orders computed independently in Python from the same byte
// strings, with CPython 3.11's bytes hash (SipHash-1-3, zero key under
// PYTHONHASHSEED=0).
TEST(ShuffledRun, OrderFollowsTheSeedAndTheSelection) {
  using Names = std::vector<std::string>;
  const e2e::EnvChanges unstable = {{"JUX_TEST_UNSTABLE", ""}};
  // Shared by three ways of giving seed 7: the option, the option together with --shuffle, and the
  // environment setting. Dropping t00002 from this list would leave 3, 4, 5, 1, 0, but the run
  // that skips that test expects 4, 3, 5, 0, 1: the order is worked out anew for each selection.
  const Names seven = {"t00002_pass", "t00003_pass", "t00004_pass", "t00005_pass", "t00001_pass", "t00000_pass"};
  EXPECT_EQ(run_order({"-Zunstable-options", "--shuffle-seed", "7"}, unstable), seven);
  EXPECT_EQ(run_order({"-Zunstable-options", "--shuffle-seed", "7", "--shuffle"}, unstable), seven);
  EXPECT_EQ(run_order({"-Zunstable-options"}, {{"JUX_TEST_UNSTABLE", ""}, {"JUX_TEST_SHUFFLE_SEED", "7"}}), seven);
  EXPECT_EQ(run_order({"-Zunstable-options", "--shuffle-seed", "123456789"}, unstable),
            (Names{"t00003_pass", "t00001_pass", "t00000_pass", "t00002_pass", "t00004_pass", "t00005_pass"}));
  // One name fewer changes the name hash, so the same seed gives another order.
  EXPECT_EQ(run_order({"-Zunstable-options", "--shuffle-seed", "7", "--skip", "t00002"}, unstable),
            (Names{"t00004_pass", "t00003_pass", "t00005_pass", "t00000_pass", "t00001_pass"}));
}

// The seed is chosen by the run, so no fixed order can be expected. The test reads the seed from
// the report's first line and checks that passing it back gives the same order.
TEST(ShuffledRun, UnseededShuffleShowsASeedThatRepeatsTheOrder) {
  Args args = {"--test-threads", "1", "-Zunstable-options", "--shuffle"};
  const auto r = e2e::run({.program = e2e::synthetic_suite(), .args = args,
                             .env = {{"JUX_TEST_UNSTABLE", ""}, {"SYNTH_TESTS", "6"}}});
  ASSERT_EQ(r.status, 0) << r.err;
  std::smatch m;
  // The match refers to the characters of r.out, which therefore has to outlive it; the seed is
  // copied out into a string of its own.
  ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"(running 6 tests \(shuffle seed: ([0-9]+)\))"))) << r.out;
  const std::string seed = m[1];
  // Without this check, two reports in which no line was recognized would count as equal orders.
  EXPECT_EQ(order_of(r.out).size(), 6u);
  EXPECT_EQ(run_order({"-Zunstable-options", "--shuffle-seed", seed}, {{"JUX_TEST_UNSTABLE", ""}}), order_of(r.out));
  // The shuffle setting turns shuffling on as well; the seed setting fixes it.
  EXPECT_EQ(run_order({"-Zunstable-options"}, {{"JUX_TEST_UNSTABLE", ""}, {"JUX_TEST_SHUFFLE", ""},
                                               {"JUX_TEST_SHUFFLE_SEED", seed}}),
            order_of(r.out));
}

// The counterpart of jux for the synthetic suite. Here the environment is required, since it
// decides which tests the suite contains.
e2e::ProcessResult synthetic(Args args, e2e::EnvChanges env) {
  return e2e::run({.program = e2e::synthetic_suite(), .args = std::move(args), .env = std::move(env)});
}

TEST(Listing, JsonDiscoveryCountsEntriesStillIgnoredAfterSelection) {
  const e2e::EnvChanges env = {{"JUX_TEST_UNSTABLE", ""}, {"SYNTH_PLAN", "pass,ignore,xfail"}};
  // Builds one expected discovery line. The suite gives each test a line equal to its place in the
  // plan, counted from 1, and an end column one past the name's length: t00000_pass has 11
  // characters, so its end column is 12.
  auto discovered = [](const std::string& name, bool ignore, int line) {
    return "{ \"type\": \"test\", \"event\": \"discovered\", \"name\": \"" + name +
           "\", \"ignore\": " + (ignore ? "true" : "false") +
           ", \"ignore_message\": \"\", \"source_path\": \"runner/synthetic/synthetic_suite.cpp\", \"start_line\": " +
           std::to_string(line) + ", \"start_col\": 1, \"end_line\": " + std::to_string(line) +
           ", \"end_col\": " + std::to_string(name.size() + 1) + " }\n";
  };
  const std::string start = "{ \"type\": \"suite\", \"event\": \"discovery\" }\n";
  auto r = synthetic({"-Zunstable-options", "--list", "--format", "json"}, env);
  EXPECT_EQ(r.status, 0) << r.err;
  // The ignored entry is part of both the tests count and the total, so 3 tests include the 1
  // ignored.
  EXPECT_EQ(r.out, start + discovered("t00000_pass", false, 1) + discovered("t00001_ignore", true, 2) +
                       discovered("t00002_xfail", false, 3) +
                       "{ \"type\": \"suite\", \"event\": \"completed\", \"tests\": 3, \"benchmarks\": 0, "
                       "\"total\": 3, \"ignored\": 1 }\n");

  // --include-ignored clears the ignore flag, so t00001_ignore is reported as false and the
  // ignored count drops to 0. --exclude-should-panic removes t00002_xfail from the entries and
  // from the totals, leaving 2.
  r = synthetic({"-Zunstable-options", "--list", "--format=json", "--include-ignored", "--exclude-should-panic"}, env);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, start + discovered("t00000_pass", false, 1) + discovered("t00001_ignore", false, 2) +
                       "{ \"type\": \"suite\", \"event\": \"completed\", \"tests\": 2, \"benchmarks\": 0, "
                       "\"total\": 2, \"ignored\": 0 }\n");
}

TEST(ShuffledRun, ShuffleSettingCountsOnlyWithUnstableOptions) {
  // Accepts any seed, because these runs choose their own. A run that isn't shuffled has no seed
  // in its first line and doesn't match.
  const std::regex seeded(R"(running 6 tests \(shuffle seed: [0-9]+\)\n)");
  struct Case {
    Args args;
    e2e::EnvChanges env;
    bool shuffled;
  };
  // The value 0 leaves shuffling off even with unstable options enabled. Without them the setting
  // is ignored, not rejected, so that run still ends with status 0.
  const Case cases[] = {
      {{"-Zunstable-options"}, {{"JUX_TEST_UNSTABLE", ""}, {"JUX_TEST_SHUFFLE", ""}}, true},
      {{"-Zunstable-options"}, {{"JUX_TEST_UNSTABLE", ""}, {"JUX_TEST_SHUFFLE", "0"}}, false},
      {{}, {{"JUX_TEST_SHUFFLE", "1"}}, false},
  };
  // Taken by value because the table is const and the loop adds the test count to each
  // environment.
  for (auto c : cases) {
    c.env["SYNTH_TESTS"] = "6";
    const auto r = synthetic(c.args, c.env);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::regex_search(r.out, seeded), c.shuffled) << r.out;
  }
}

}  // namespace
