// The suite spread over machines by the test-sharding protocol: which tests
// each shard takes, listed and run, with filters, skips, --ignored and a
// shuffle; the status file; and the settings that stop the runner.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/harness.hpp"
#include "test_support/scratch_dir.hpp"

namespace {
namespace fs = std::filesystem;
using Args = std::vector<std::string>;
using Names = std::vector<std::string>;

// golden_jux with none of the settings but those given (the hermetic
// environment has none).
e2e::ProcessResult jux(Args args, e2e::EnvChanges env = {}) {
  return e2e::run({.program = e2e::golden_jux(), .args = std::move(args), .env = std::move(env)});
}

e2e::EnvChanges shard(std::size_t index, std::size_t total) {
  return {{"TEST_SHARD_INDEX", std::to_string(index)}, {"TEST_TOTAL_SHARDS", std::to_string(total)}};
}

// The names of a terse listing, one a line.
Names listed(const e2e::ProcessResult& r) {
  Names names;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) names.push_back(line.substr(0, line.rfind(": test")));
  return names;
}

// The names that a pretty run reported, in report order.
Names ran(const std::string& out) {
  static const std::regex result(R"(^test (\S+) \.\.\. )");
  Names names;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, result)) names.push_back(m[1]);
  }
  return names;
}

// For every selection and every K from 1 to 5, shard i lists the selected
// tests at positions i, i + K, i + 2K, ... in name order: together the
// shards list each selected test exactly once.
TEST(Shards, EverySelectedTestFallsInExactlyOneShard) {
  const Args selections[] = {{}, {"golden_s"}, {"--skip", "deliver"}, {"golden_deliver", "--skip", "no_target"},
                             {"--ignored"}, {"--include-ignored", "stop", "list"}};
  for (const Args& selection : selections) {
    Args args = {"--list", "-q"};
    args.insert(args.end(), selection.begin(), selection.end());
    const auto whole = jux(args);
    ASSERT_EQ(whole.status, 0) << whole.err;
    const Names all = listed(whole);
    for (std::size_t total = 1; total <= 5; ++total) {
      for (std::size_t index = 0; index < total; ++index) {
        const auto part = jux(args, shard(index, total));
        ASSERT_EQ(part.status, 0) << part.err;
        Names expected;
        for (std::size_t p = index; p < all.size(); p += total) expected.push_back(all[p]);
        EXPECT_EQ(listed(part), expected) << testing::PrintToString(selection) << " shard " << index << "/" << total;
      }
    }
  }
}

// The whole listing of a shard: its tests and their count.
TEST(Shards, ListingCountsTheShardsTests) {
  const auto r = jux({"--list"}, shard(2, 4));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, e2e::listing_of(e2e::shard_of(e2e::golden_tests(), 2, 4)));
  EXPECT_EQ(r.err, "");
}

// The same on a table of the test's own: shard 2 of 4 of nine tests.
TEST(Shards, ShardOfAKnownTable) {
  e2e::EnvChanges env = shard(2, 4);
  env.emplace("SYNTH_TESTS", "9");
  const auto r = e2e::run({.program = e2e::synthetic_suite(), .args = {"--list"}, .env = env});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "t00002_pass: test\nt00006_pass: test\n\n2 tests, 0 benchmarks\n");
}

// Three machines run every test once; every running line and summary counts
// its own shard, the rest of the suite as filtered out.
TEST(Shards, RunsTakeTheShardsTestsOnly) {
  const std::size_t all = e2e::golden_tests().size();
  Names everything;
  for (std::size_t index = 0; index < 3; ++index) {
    const std::size_t in_shard = e2e::shard_of(e2e::golden_tests(), index, 3).size();
    const auto r = jux({"--test-threads", "2"}, shard(index, 3));
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(r.out.starts_with("\nrunning " + std::to_string(in_shard) + " tests\n")) << r.out;
    EXPECT_NE(e2e::scrub(r.out).find("\ntest result: ok. " + std::to_string(in_shard) +
                                       " passed; 0 failed; 0 ignored; 0 measured; " + std::to_string(all - in_shard) +
                                       " filtered out; finished in #s\n\n"),
              std::string::npos)
        << r.out;
    const Names names = ran(r.out);
    everything.insert(everything.end(), names.begin(), names.end());
  }
  std::sort(everything.begin(), everything.end());
  EXPECT_EQ(everything, e2e::golden_tests());

  // With a filter: shard 1 of 2 of the "golden_s" tests, in name order.
  const Names expected = e2e::shard_of(e2e::golden_tests_selected({"golden_s"}), 1, 2);
  const auto r = jux({"--test-threads", "1", "golden_s"}, shard(1, 2));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ran(r.out), expected);
  EXPECT_NE(r.out.find(". " + std::to_string(expected.size()) + " passed; 0 failed; 0 ignored; 0 measured; " +
                       std::to_string(all - expected.size()) + " filtered out;"),
            std::string::npos)
      << r.out;
}

// A shuffle orders the shard's own tests: the same order as an unsharded run
// of exactly those tests with the same seed.
TEST(Shards, ShuffleOrdersTheShardsTests) {
  const Args seeded = {"-Z", "unstable-options", "--shuffle-seed", "7", "--test-threads", "1"};
  e2e::EnvChanges env = shard(0, 2);
  env.emplace("JUX_TEST_UNSTABLE", "");
  const auto sharded = jux(seeded, env);
  ASSERT_EQ(sharded.status, 0) << sharded.err;
  Names names = ran(sharded.out);
  const Names in_shard = e2e::shard_of(e2e::golden_tests(), 0, 2);
  ASSERT_EQ(names.size(), in_shard.size()) << sharded.out;

  Args exact = seeded;
  exact.push_back("--exact");
  Names sorted = names;
  std::sort(sorted.begin(), sorted.end());
  exact.insert(exact.end(), sorted.begin(), sorted.end());
  const auto alone = jux(exact, {{"JUX_TEST_UNSTABLE", ""}});
  ASSERT_EQ(alone.status, 0) << alone.err;
  EXPECT_EQ(names, ran(alone.out));
  EXPECT_EQ(sorted, in_shard);
}

class ShardStatusFile : public testing::Test {
 protected:
  const test_support::ScratchDir scratch_{"jux_shard_status_"};
  const fs::path dir_ = scratch_.path();
};

// Touched whenever the setting names it, for a listing or a run, sharded or
// not; an existing file keeps its bytes.
TEST_F(ShardStatusFile, IsTouched) {
  const fs::path file = dir_ / "status";
  e2e::EnvChanges env = shard(1, 2);
  env.emplace("TEST_SHARD_STATUS_FILE", file.string());
  auto r = jux({"--list"}, env);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::file_size(file), 0u);

  fs::remove(file);
  r = jux({"--exact", "golden_setup"}, {{"TEST_SHARD_STATUS_FILE", file.string()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(file));

  e2e::write_file(file, "kept");
  r = jux({"--list", "-q", "--exact", "golden_setup"}, {{"TEST_SHARD_STATUS_FILE", file.string()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(e2e::read_file(file), "kept");
}

TEST_F(ShardStatusFile, ThatCannotBeMadeStopsBeforeAnyOutput) {
  const fs::path file = dir_ / "missing" / "status";
  for (const Args& args : {Args{"--list"}, Args{"golden_setup"}}) {
    const auto r = jux(args, {{"TEST_SHARD_STATUS_FILE", file.string()}});
    EXPECT_EQ(r.status, 101);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "error: io error when creating the shard status file (TEST_SHARD_STATUS_FILE): Os { code: 2, kind: "
              "NotFound, message: \"No such file or directory\" }\n");
  }
}

// Each bad pair stops a listing and a run alike, before any output.
TEST(Shards, BadSettingsStopTheRunner) {
  struct Case {
    std::optional<std::string> total;
    std::optional<std::string> index;
    std::string message;
  };
  const std::string below3 = "TEST_SHARD_INDEX should be a number below TEST_TOTAL_SHARDS (3), but is ";
  const Case cases[] = {
      {"0", "0", "TEST_TOTAL_SHARDS should be a positive integer, but is `0`"},
      {"two", "0", "TEST_TOTAL_SHARDS should be a positive integer, but is `two`"},
      {"", "0", "TEST_TOTAL_SHARDS should be a positive integer, but is ``"},
      {"-3", "0", "TEST_TOTAL_SHARDS should be a positive integer, but is `-3`"},
      {"3", "3", below3 + "`3`"},
      {"3", "-1", below3 + "`-1`"},
      {"3", "", below3 + "``"},
      {"3", "1 ", below3 + "`1 `"},
      {"3", std::nullopt, below3 + "not set"},
      {std::nullopt, "0", "TEST_TOTAL_SHARDS should be set along with TEST_SHARD_INDEX, but is not set"},
  };
  for (const auto& c : cases) {
    for (const Args& args : {Args{"--list"}, Args{"golden_setup"}}) {
      const auto r = jux(args, {{"TEST_TOTAL_SHARDS", c.total}, {"TEST_SHARD_INDEX", c.index}});
      EXPECT_EQ(r.status, 101) << c.message;
      EXPECT_EQ(r.out, "") << c.message;
      EXPECT_NE(r.err.find(c.message + "\n"), std::string::npos) << r.err;
    }
  }
  // Numbers as the other settings read them: a leading "+" is allowed.
  const auto r = jux({"--list", "-q"}, {{"TEST_TOTAL_SHARDS", "+3"}, {"TEST_SHARD_INDEX", "+2"}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(listed(r), e2e::shard_of(e2e::golden_tests(), 2, 3));
}

}  // namespace
