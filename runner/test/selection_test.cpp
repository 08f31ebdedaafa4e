/*
 * Checks how runner::select_tests picks entries from a table by filter, skip, ignored mode and
 * expected failure, and how runner::prepare_run turns that selection into numbered, optionally
 * shuffled tests with a count of what was left out. Small helpers build a table from plain names
 * and reduce results back to names, so expectations are ordered lists. The two functions are also
 * held against each other: the index of a prepared test is its place in the selection, before
 * shuffling and before benchmarks are taken out.
 */
#include "runner/execution/selection.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/scenario_names.hpp"

namespace {

using runner::IgnoredMode;
using runner::RunOptions;
using runner::TestEntry;
using Names = std::vector<std::string>;

const Names& kNine = test_support::kScenarioNames;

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

// A template because the container type of a prepared run is not named here; its elements only
// need an entry with a name.
template <class Container>
Names run_names(const Container& tests) {
  Names out;
  for (const auto& t : tests) out.emplace_back(t.entry.name);
  return out;
}

// One row of options with the names that must remain, listed in table order because the comparison
// is by position.
struct FilterCase {
  Names filters;
  Names skips;
  bool exact;
  Names expected;
};

TEST(Selection, FiltersAndSkipsOverTheGoldenNames) {
  const auto table = table_of(kNine);
  // A name is kept when at least one filter matches, and skips then remove from what is left:
  // "deliver" matches two names, and the skip "no_target" leaves only golden_deliver. Without
  // exact a match is a case-sensitive substring, so "GOLDEN" finds nothing; with exact the whole
  // name must be equal.
  const FilterCase cases[] = {
      {{}, {}, false, kNine},
      {{"golden_s"}, {}, false,
       {"golden_session_resume_empty", "golden_setup", "golden_stop_all", "golden_stop_nonexistent"}},
      {{"golden_deliver"}, {}, false, {"golden_deliver", "golden_deliver_no_target"}},
      {{"golden_deliver"}, {}, true, {"golden_deliver"}},
      // Table order, not filter order.
      {{"setup", "list"}, {}, false, {"golden_list_empty", "golden_setup"}},
      {{}, {"deliver"}, false,
       {"golden_cleanup_session_empty", "golden_list_empty", "golden_session_resume_empty", "golden_setup",
        "golden_stop_all", "golden_stop_nonexistent", "golden_unknown_cmd"}},
      {{"deliver"}, {"no_target"}, false, {"golden_deliver"}},
      {{"GOLDEN"}, {}, false, {}},
      {{""}, {}, false, kNine},
      {{""}, {}, true, {}},
      {{}, {""}, false, {}},
      // Exact applies to skips as well.
      {{}, {"deliver"}, true, kNine},
      {{}, {"golden_deliver"}, true,
       {"golden_cleanup_session_empty", "golden_deliver_no_target", "golden_list_empty",
        "golden_session_resume_empty", "golden_setup", "golden_stop_all", "golden_stop_nonexistent",
        "golden_unknown_cmd"}},
  };
  for (const auto& c : cases) {
    // Fresh options for each row keep one row's filters from leaking into the next.
    RunOptions options;
    options.filters = c.filters;
    options.skip_filters = c.skips;
    options.exact = c.exact;
    EXPECT_EQ(names_of(runner::select_tests(options, table)), c.expected)
        << "filters " << ::testing::PrintToString(c.filters) << " skips " << ::testing::PrintToString(c.skips)
        << " exact " << c.exact;
    const auto run = runner::prepare_run(options, table).value();
    // Names dropped by filters and by skips count alike: skipping "deliver" keeps 7 of 9, so
    // filtered_out is 2.
    EXPECT_EQ(run.filtered_out, kNine.size() - c.expected.size());
  }
}

// A table with every mark that selection looks at.
std::vector<TestEntry> marked_table() {
  // Each entry but the last carries a single mark, so a name missing from a result shows which
  // rule dropped it.
  return {
      TestEntry{.name = "a_ignored", .ignore = true},
      TestEntry{.name = "b_bench", .benchmark = true},
      TestEntry{.name = "c_should_fail", .expected_failure = {runner::ExpectedFailure::Mode::Any, {}}},
      TestEntry{.name = "d_plain"},
  };
}

TEST(Selection, IgnoredModesWorkOnCopies) {
  const auto table = marked_table();
  struct Case {
    IgnoredMode mode;
    Names expected;
    // The ignore mark expected on the first selected entry, which is a_ignored in all three modes.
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
    // Include and Only clear the mark on the selected copy so that the test will run, while Normal
    // keeps it. front() needs a non-empty selection, so a new case must select something.
    EXPECT_EQ(selected.front().ignore, c.first_ignored);
  }
  EXPECT_TRUE(table.front().ignore) << "the table itself is never changed";

  RunOptions none_ignored;
  none_ignored.ignored_mode = IgnoredMode::Only;
  // None of the nine entries is marked ignored, so Only selects nothing and all nine count as
  // filtered out.
  const auto run = runner::prepare_run(none_ignored, table_of(kNine)).value();
  EXPECT_TRUE(run.tests.empty());
  EXPECT_EQ(run.filtered_out, 9u);
}

TEST(Selection, ExcludesExpectedFailuresOnlyWhenAsked) {
  RunOptions options;
  options.exclude_expected_failures = true;
  EXPECT_EQ(names_of(runner::select_tests(options, marked_table())), (Names{"a_ignored", "b_bench", "d_plain"}));
}

TEST(PrepareRun, NumbersTheSelectionAndConvertsBenchmarksWithoutBench) {
  const auto table = marked_table();
  RunOptions options;
  // The two filters pick the second and fourth of four entries, which leaves filtered_out at 2 in
  // both halves of this test.
  options.filters = {"bench", "plain"};
  auto run = runner::prepare_run(options, table).value();
  // A fatal check, because the lines below index two elements.
  ASSERT_EQ(run_names(run.tests), (Names{"b_bench", "d_plain"}));
  EXPECT_EQ(run.tests[0].index, 0u);
  EXPECT_EQ(run.tests[1].index, 1u);
  EXPECT_FALSE(run.tests[0].entry.benchmark) << "without --bench a benchmark runs as a test";
  EXPECT_EQ(run.filtered_out, 2u);
  EXPECT_FALSE(run.shuffle_seed);

  // Only this option changes; the filters stay, so the selection is the same as above.
  options.benchmarks_enabled = true;
  run = runner::prepare_run(options, table).value();
  EXPECT_EQ(run_names(run.tests), Names{"d_plain"}) << "with --bench a benchmark is selected but not run";
  // d_plain is now the only test but keeps index 1, because numbering happens before the benchmark
  // is removed. The removed benchmark is not counted in filtered_out either.
  EXPECT_EQ(run.tests[0].index, 1u);
  EXPECT_EQ(run.filtered_out, 2u);
}

// Expected orders computed independently in Python: SipHash-1-3 with a zero
// key is CPython 3.11's bytes hash under PYTHONHASHSEED=0, applied to the
// same byte strings.
TEST(PrepareRun, ShuffleMatchesIndependentlyComputedOrders) {
  const auto table = table_of(kNine);
  struct Case {
    // Seeds use the full unsigned 64-bit range; the last full-table case is its largest value.
    std::uint64_t seed;
    Names filters;
    Names expected;
  };
  const Case cases[] = {
      {0, {}, {"golden_deliver", "golden_deliver_no_target", "golden_list_empty", "golden_setup",
               "golden_unknown_cmd", "golden_stop_nonexistent", "golden_session_resume_empty", "golden_stop_all",
               "golden_cleanup_session_empty"}},
      {1, {}, {"golden_setup", "golden_session_resume_empty", "golden_stop_all", "golden_list_empty",
               "golden_deliver", "golden_cleanup_session_empty", "golden_unknown_cmd", "golden_stop_nonexistent",
               "golden_deliver_no_target"}},
      {42, {}, {"golden_deliver", "golden_setup", "golden_deliver_no_target", "golden_unknown_cmd",
                "golden_session_resume_empty", "golden_stop_all", "golden_cleanup_session_empty",
                "golden_stop_nonexistent", "golden_list_empty"}},
      {18446744073709551615u, {}, {"golden_setup", "golden_stop_nonexistent", "golden_cleanup_session_empty",
                                   "golden_list_empty", "golden_unknown_cmd", "golden_stop_all", "golden_deliver",
                                   "golden_deliver_no_target", "golden_session_resume_empty"}},
      // Another selection, the same seed: the name hash covers every name.
      {42, {"golden_s"}, {"golden_setup", "golden_stop_all", "golden_stop_nonexistent",
                          "golden_session_resume_empty"}},
  };
  for (const auto& c : cases) {
    RunOptions options;
    // A seed is enough to shuffle; options.shuffle stays unset here.
    options.shuffle_seed = c.seed;
    options.filters = c.filters;
    const auto run = runner::prepare_run(options, table).value();
    EXPECT_EQ(run.shuffle_seed, c.seed);
    EXPECT_EQ(run_names(run.tests), c.expected) << "seed " << c.seed;
    // Every test keeps the index of its place in the selection.
    const auto selected = runner::select_tests(options, table);
    // With seed 42 and the filter "golden_s", golden_setup runs first but keeps index 1, since
    // golden_session_resume_empty precedes it in the selection.
    for (const auto& t : run.tests) EXPECT_EQ(selected[t.index].name, t.entry.name);
  }
}

TEST(PrepareRun, ShuffleWithoutSeedTakesOneFromTheClockAndRepeatsWithIt) {
  const auto table = table_of(kNine);
  RunOptions options;
  options.shuffle = true;
  const auto run = runner::prepare_run(options, table).value();
  ASSERT_TRUE(run.shuffle_seed);
  // An optional holding 0 would pass the assertion above, so zero is ruled out separately.
  EXPECT_NE(*run.shuffle_seed, 0u);

  // Feeding the reported seed back must give the same order, which is what lets a shuffled run be
  // repeated.
  RunOptions again;
  again.shuffle_seed = run.shuffle_seed;
  EXPECT_EQ(run_names(runner::prepare_run(again, table).value().tests), run_names(run.tests));
}

TEST(PrepareRun, EmptySelectionShufflesToNothing) {
  RunOptions options;
  // With a seed set, the shuffle has to cope with zero tests.
  options.shuffle_seed = 7;
  options.filters = {"nothing matches"};
  const auto run = runner::prepare_run(options, table_of(kNine)).value();
  EXPECT_TRUE(run.tests.empty());
  EXPECT_EQ(run.filtered_out, 9u);
}

}  // namespace
