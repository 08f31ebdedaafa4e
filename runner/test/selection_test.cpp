/*
 * Checks the two steps from a suite's table to the tests of a run. `select_tests` applies name
 * filters, skips, the ignored mode and the exclusion of expected failures, and returns entries in
 * table order; `prepare_run` starts from the same selection, settles what happens to benchmarks,
 * numbers the tests and shuffles them if asked. The helpers reduce both results to lists of names,
 * so that content and order are compared at once. Two figures tie the steps together:
 * `filtered_out` counts what the selection left out, and a test's `index` is its place in the
 * selection, not in the run.
 */
#include "runner/execution/selection.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using runner::IgnoredMode;
using runner::RunOptions;
using runner::TestEntry;
using Names = std::vector<std::string>;

// The table these tests select from, in name order as a suite's table is:
// names that are prefixes and substrings of others.
const Names kTable = {"cache_clear", "cache_fill",   "cache_fill_twice", "net_connect",
                      "net_retry",   "parse_empty",  "parse_nested",     "parse_number"};

// Sets the name and leaves every mark at its default, so that only names can decide what is
// selected from such a table.
std::vector<TestEntry> table_of(const Names& names) {
  std::vector<TestEntry> table;
  for (const auto& n : names) table.push_back(TestEntry{.name = n});
  return table;
}

Names names_of(const std::vector<TestEntry>& entries) {
  Names out;
  for (const auto& e : entries) out.emplace_back(e.name);
  return out;
}

// Keeps the container's order, which the shuffle tests rely on: sorting here would hide a wrong
// order.
template <class Container>
Names run_names(const Container& tests) {
  Names out;
  for (const auto& t : tests) out.emplace_back(t.entry.name);
  return out;
}

struct FilterCase {
  Names filters;
  Names skips;
  bool exact;
  Names expected;
};

// An entry stays when some filter matches, or none is given, and no skip matches. A match is a
// substring, or the whole name with `exact`, and case counts. For example, filter `fill` finds
// `cache_fill` and `cache_fill_twice`, and skip `twice` then drops the second; with `exact`, skip
// `fill` equals no name and the table stays whole.
TEST(Selection, FiltersAndSkipsOverNames) {
  const auto table = table_of(kTable);
  const FilterCase cases[] = {
      {{}, {}, false, kTable},
      {{"parse_"}, {}, false, {"parse_empty", "parse_nested", "parse_number"}},
      {{"cache_fill"}, {}, false, {"cache_fill", "cache_fill_twice"}},
      {{"cache_fill"}, {}, true, {"cache_fill"}},
      // Table order, not filter order.
      {{"retry", "clear"}, {}, false, {"cache_clear", "net_retry"}},
      {{}, {"fill"}, false, {"cache_clear", "net_connect", "net_retry", "parse_empty", "parse_nested", "parse_number"}},
      {{"fill"}, {"twice"}, false, {"cache_fill"}},
      {{"CACHE"}, {}, false, {}},
      {{""}, {}, false, kTable},
      {{""}, {}, true, {}},
      {{}, {""}, false, {}},
      // Exact applies to skips as well.
      {{}, {"fill"}, true, kTable},
      {{}, {"cache_fill"}, true,
       {"cache_clear", "cache_fill_twice", "net_connect", "net_retry", "parse_empty", "parse_nested", "parse_number"}},
  };
  for (const auto& c : cases) {
    RunOptions options;
    options.filters = c.filters;
    options.skip_filters = c.skips;
    options.exact = c.exact;
    EXPECT_EQ(names_of(runner::select_tests(options, table)), c.expected)
        << "filters " << ::testing::PrintToString(c.filters) << " skips " << ::testing::PrintToString(c.skips)
        << " exact " << c.exact;
    const auto run = runner::prepare_run(options, table).value();
    // For the filter `parse_` three of the eight names stay, so five are counted as filtered out.
    EXPECT_EQ(run.filtered_out, kTable.size() - c.expected.size());
  }
}

// A table with every mark that selection looks at.
std::vector<TestEntry> marked_table() {
  // One mark to an entry, so a wrong result points to a single rule. The designated initializers
  // must follow the order in which `TestEntry` declares its fields.
  return {
      TestEntry{.name = "a_ignored", .ignore = true},
      TestEntry{.name = "b_bench", .benchmark = true},
      TestEntry{.name = "c_should_fail", .expected_failure = {runner::ExpectedFailure::Mode::Any, {}}},
      TestEntry{.name = "d_plain"},
  };
}

// Normal keeps an ignored entry with its mark, Include keeps it and clears the mark, and Only
// keeps nothing but marked entries and clears theirs too. A cleared mark is what lets the entry
// run.
TEST(Selection, IgnoredModesWorkOnCopies) {
  const auto table = marked_table();
  struct Case {
    IgnoredMode mode;
    Names expected;
    bool first_ignored;
  };
  const Case cases[] = {
      {IgnoredMode::Normal, {"a_ignored", "b_bench", "c_should_fail", "d_plain"}, true},
      {IgnoredMode::Include, {"a_ignored", "b_bench", "c_should_fail", "d_plain"}, false},
      {IgnoredMode::Only, {"a_ignored"}, false},
  };
  for (const auto& c : cases) {
    RunOptions options;
    options.ignored_mode = c.mode;
    const auto selected = runner::select_tests(options, table);
    EXPECT_EQ(names_of(selected), c.expected);
    // `a_ignored` comes first in the table and is expected in all three modes, so `front()` is the
    // marked entry each time.
    EXPECT_EQ(selected.front().ignore, c.first_ignored);
  }
  EXPECT_TRUE(table.front().ignore) << "the table itself is never changed";

  // When no entry carries the mark, Only gives an empty run that still has a value, not an error,
  // and the whole table counts as filtered out.
  RunOptions none_ignored;
  none_ignored.ignored_mode = IgnoredMode::Only;
  const auto run = runner::prepare_run(none_ignored, table_of(kTable)).value();
  EXPECT_TRUE(run.tests.empty());
  EXPECT_EQ(run.filtered_out, kTable.size());
}

TEST(Selection, ExcludesExpectedFailuresOnlyWhenAsked) {
  RunOptions options;
  options.exclude_expected_failures = true;
  EXPECT_EQ(names_of(runner::select_tests(options, marked_table())), (Names{"a_ignored", "b_bench", "d_plain"}));
}

TEST(PrepareRun, NumbersTheSelectionAndConvertsBenchmarksWithoutBench) {
  const auto table = marked_table();
  RunOptions options;
  // These match `b_bench` and `d_plain`, two of the four entries, which leaves a `filtered_out` of
  // 2.
  options.filters = {"bench", "plain"};
  auto run = runner::prepare_run(options, table).value();
  ASSERT_EQ(run_names(run.tests), (Names{"b_bench", "d_plain"}));
  EXPECT_EQ(run.tests[0].index, 0u);
  EXPECT_EQ(run.tests[1].index, 1u);
  EXPECT_FALSE(run.tests[0].entry.benchmark) << "without --bench a benchmark runs as a test";
  EXPECT_EQ(run.filtered_out, 2u);
  EXPECT_FALSE(run.shuffle_seed);

  // The selection is the same as before, so `filtered_out` stays 2 although one test fewer runs.
  // `b_bench` still takes index 0 in the selection, which is why `d_plain` keeps index 1 while
  // being first in `run.tests`.
  options.benchmarks_enabled = true;
  run = runner::prepare_run(options, table).value();
  EXPECT_EQ(run_names(run.tests), Names{"d_plain"}) << "with --bench a benchmark is selected but not run";
  EXPECT_EQ(run.tests[0].index, 1u);
  EXPECT_EQ(run.filtered_out, 2u);
}

// Expected orders computed independently in Python: SipHash-1-3 with a zero
// key is CPython 3.11's bytes hash under PYTHONHASHSEED=0, applied to the
// same byte strings.
TEST(PrepareRun, ShuffleMatchesIndependentlyComputedOrders) {
  const auto table = table_of(kTable);
  struct Case {
    std::uint64_t seed;
    Names filters;
    Names expected;
  };
  // The orders belong to exactly these names, so a change to `kTable` means computing them anew.
  // The last row is not the earlier order for seed 42 with the other names removed: there
  // `cache_clear` comes before the two fills, here it comes last.
  const Case cases[] = {
      {0, {}, {"net_connect", "parse_nested", "cache_fill", "cache_fill_twice", "net_retry", "cache_clear",
               "parse_empty", "parse_number"}},
      {1, {}, {"parse_empty", "parse_number", "cache_clear", "net_retry", "parse_nested", "cache_fill",
               "net_connect", "cache_fill_twice"}},
      {42, {}, {"parse_empty", "net_retry", "cache_clear", "parse_nested", "net_connect", "cache_fill_twice",
                "cache_fill", "parse_number"}},
      {18446744073709551615u, {}, {"net_connect", "parse_nested", "cache_fill", "cache_clear", "parse_empty",
                                   "net_retry", "cache_fill_twice", "parse_number"}},
      // Another selection, the same seed: the name hash covers every name.
      {42, {"cache"}, {"cache_fill_twice", "cache_fill", "cache_clear"}},
  };
  for (const auto& c : cases) {
    RunOptions options;
    // A seed is enough to shuffle; `shuffle` itself stays off.
    options.shuffle_seed = c.seed;
    options.filters = c.filters;
    const auto run = runner::prepare_run(options, table).value();
    EXPECT_EQ(run.shuffle_seed, c.seed);
    EXPECT_EQ(run_names(run.tests), c.expected) << "seed " << c.seed;
    // Every test keeps the index of its place in the selection.
    const auto selected = runner::select_tests(options, table);
    // With seed 0, `net_connect` runs first but is fourth in the table, so its index must be 3.
    for (const auto& t : run.tests) EXPECT_EQ(selected[t.index].name, t.entry.name);
  }
}

TEST(PrepareRun, ShuffleWithoutSeedTakesOneFromTheClockAndRepeatsWithIt) {
  const auto table = table_of(kTable);
  RunOptions options;
  options.shuffle = true;
  const auto run = runner::prepare_run(options, table).value();
  ASSERT_TRUE(run.shuffle_seed);
  EXPECT_NE(*run.shuffle_seed, 0u);

  // Only the seed is carried over, not `shuffle`. The seed reported by a run must therefore be all
  // that is needed to get its order again.
  RunOptions again;
  again.shuffle_seed = run.shuffle_seed;
  EXPECT_EQ(run_names(runner::prepare_run(again, table).value().tests), run_names(run.tests));
}

// The shuffle must cope with having nothing to reorder: the result still holds a value, with no
// tests and all eight names counted as filtered out.
TEST(PrepareRun, EmptySelectionShufflesToNothing) {
  RunOptions options;
  options.shuffle_seed = 7;
  options.filters = {"nothing matches"};
  const auto run = runner::prepare_run(options, table_of(kTable)).value();
  EXPECT_TRUE(run.tests.empty());
  EXPECT_EQ(run.filtered_out, kTable.size());
}

}  // namespace
