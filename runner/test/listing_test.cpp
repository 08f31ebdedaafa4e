/*
 * Runs write_listing over a small fixed table and compares the whole text that reached a fake
 * terminal. Where the text alone matters, a shared helper demands success first; flush counts and
 * failures are tested by calling write_listing directly. The log file cases add a scratch
 * directory and read the file back as raw bytes, because the log uses a line form of its own, kind
 * before name.
 */
#include "runner/report/listing.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/test/os_facts.hpp"
#include "test_support/fake_terminal.hpp"
#include "test_support/scratch_dir.hpp"

namespace {

using runner::ReportFormat;
using runner::RunOptions;
using runner::TestEntry;

// Holds a plain test, a benchmark and an ignored test. The ignored one still prints as "test", so
// the full table counts as 2 tests and 1 benchmark.
const std::vector<TestEntry> kTable = {
    TestEntry{.name = "alpha"},
    TestEntry{.name = "beta_bench", .benchmark = true},
    TestEntry{.name = "gamma", .ignore = true},
};

std::string listing(const RunOptions& options, const std::vector<TestEntry>& table = kTable) {
  test_support::FakeTerminal out;
  auto status = runner::write_listing(options, table, out);
  EXPECT_TRUE(status.ok()) << status.error().debug();
  EXPECT_FALSE(out.coloured);
  return out.flushed;
}

TEST(Listing, PlainAndTerseForms) {
  RunOptions options;
  EXPECT_EQ(listing(options), "alpha: test\nbeta_bench: benchmark\ngamma: test\n\n2 tests, 1 benchmark\n");
  options.format = ReportFormat::Junit;
  EXPECT_EQ(listing(options), "alpha: test\nbeta_bench: benchmark\ngamma: test\n\n2 tests, 1 benchmark\n");
  options.format = ReportFormat::Terse;
  EXPECT_EQ(listing(options), "alpha: test\nbeta_bench: benchmark\ngamma: test\n");

  options.format = ReportFormat::Pretty;
  options.filters = {"alpha"};
  EXPECT_EQ(listing(options), "alpha: test\n\n1 test, 0 benchmarks\n");
  options.filters = {"nothing"};
  // With nothing selected, the blank line before the count goes away too.
  EXPECT_EQ(listing(options), "0 tests, 0 benchmarks\n");
  options.format = ReportFormat::Terse;
  EXPECT_EQ(listing(options), "");
}

TEST(Listing, FollowsSelectionButNeverShuffles) {
  RunOptions options;
  options.ignored_mode = runner::IgnoredMode::Only;
  EXPECT_EQ(listing(options), "gamma: test\n\n1 test, 0 benchmarks\n");
  options.ignored_mode = runner::IgnoredMode::Normal;
  options.shuffle_seed = 1;
  options.shuffle = true;
  options.benchmarks_enabled = true;
  EXPECT_EQ(listing(options), "alpha: test\nbeta_bench: benchmark\ngamma: test\n\n2 tests, 1 benchmark\n");
}

TEST(Listing, FlushesEveryLine) {
  test_support::FakeTerminal out;
  ASSERT_TRUE(runner::write_listing(RunOptions{}, kTable, out).ok());
  // A lower bound: the three entry lines need three flushes, and the count at the end may add
  // more.
  EXPECT_GE(out.flushes, 3);
}

class ListingLog : public ::testing::Test {
 protected:
  static std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  test_support::ScratchDir dir_{"listing_log_"};
};

TEST_F(ListingLog, HoldsKindAndNamePerEntryAndReplacesOldContent) {
  const auto path = dir_.path() / "log.txt";
  { std::ofstream(path) << "old content that must go\n"; }
  RunOptions options;
  options.log_file = path;
  options.format = ReportFormat::Terse;
  EXPECT_EQ(listing(options), "alpha: test\nbeta_bench: benchmark\ngamma: test\n");
  EXPECT_EQ(read(path), "test alpha\nbenchmark beta_bench\ntest gamma\n");

  // A second run on the same path shows that the log is replaced, not appended to: the three lines
  // of the first run must be gone.
  options.filters = {"nothing"};
  listing(options);
  EXPECT_EQ(read(path), "");
}

TEST_F(ListingLog, UncreatableFileIsAnIoErrorBeforeAnyLine) {
  RunOptions options;
  options.log_file = dir_.path() / "missing" / "log.txt";
  test_support::FakeTerminal out;
  auto status = runner::write_listing(options, kTable, out);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().kind(), platform::IoErrorKind::NotFound);
  EXPECT_EQ(out.flushed, "");

  // The parent folder exists this time, so the failure comes from opening a directory as a file.
  // The expected kind is taken from os_facts instead of being fixed here.
  options.log_file = dir_.path();  // a directory
  status = runner::write_listing(options, kTable, out);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().kind(), os_facts::kFileOverFolderKind);
}

}  // namespace
