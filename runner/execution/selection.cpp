/*
 * Picks the tests of a run from the table and puts them in order. Both public functions walk the
 * table once through the same steps: the filters decide first, the shard then takes its share of
 * what they kept, and the entry is copied with its ignore flag adjusted. prepare_run also numbers
 * the tests, sets benchmarks apart and shuffles last.
 */
#include "runner/execution/selection.hpp"

#include <algorithm>
#include <chrono>
#include <string_view>

#include "runner/execution/shuffle.hpp"

namespace runner {
namespace {

bool matches(std::string_view name, std::string_view filter, bool exact) {
  return exact ? name == filter : name.find(filter) != std::string_view::npos;
}

bool any_matches(std::string_view name, const std::vector<std::string>& filters, bool exact) {
  return std::any_of(filters.begin(), filters.end(), [&](const std::string& f) { return matches(name, f, exact); });
}

bool keep(const RunOptions& options, const TestEntry& entry) {
  // An empty filter list keeps every name, otherwise one match is enough. A skip filter wins over
  // a matching filter, since each check below can only reject.
  if (!options.filters.empty() && !any_matches(entry.name, options.filters, options.exact)) return false;
  if (!options.skip_filters.empty() && any_matches(entry.name, options.skip_filters, options.exact)) return false;
  if (options.exclude_expected_failures && entry.expected_failure.mode != ExpectedFailure::Mode::None) return false;
  // Reads the table's own flag; selected_copy clears it only afterwards, and only in the copy.
  if (options.ignored_mode == IgnoredMode::Only && !entry.ignore) return false;
  return true;
}

// Nanoseconds since 1970 as the seed of an unseeded shuffle.
base::Result<std::uint64_t, RunnerStop> clock_seed() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  if (since_epoch.count() < 0) return RunnerStop("Failed to get system time: the clock reads before 1970-01-01");
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count());
}

// The copy's flag, never the table's.
TestEntry selected_copy(const RunOptions& options, const TestEntry& entry) {
  TestEntry copy = entry;
  // An entry still flagged as ignored would be queued as Ignored by start_test instead of being
  // run.
  if (options.ignored_mode != IgnoredMode::Normal) copy.ignore = false;
  return copy;
}

// Whether the entry at this position of the selection (name order, the
// table's) belongs to the run's shard.
bool in_shard(const RunOptions& options, std::size_t position) {
  // With a total of 3 and an index of 1, positions 1, 4 and 7 are taken.
  return !options.shard || position % options.shard->total == options.shard->index;
}

}  // namespace

std::vector<TestEntry> select_tests(const RunOptions& options, std::span<const TestEntry> table) {
  std::vector<TestEntry> selected;
  std::size_t position = 0;
  for (const auto& entry : table) {
    if (!keep(options, entry)) continue;
    // The position moves on for entries of other shards too, so that shards of the same selection
    // neither overlap nor leave gaps.
    if (in_shard(options, position++)) selected.push_back(selected_copy(options, entry));
  }
  return selected;
}

// Straight from the table into the run's lists: one copy of each entry.
base::Result<PreparedRun, RunnerStop> prepare_run(const RunOptions& options, std::span<const TestEntry> table) {
  PreparedRun run;
  std::size_t selected = 0;
  std::size_t position = 0;
  for (const auto& entry : table) {
    if (!keep(options, entry)) continue;
    if (!in_shard(options, position++)) continue;
    // The number is given before benchmarks are dropped, so a dropped one leaves a gap: with a
    // benchmark second of three, the indexes 0 and 2 remain.
    SelectedTest test{selected++, selected_copy(options, entry)};
    if (test.entry.benchmark && options.benchmarks_enabled) continue;
    test.entry.benchmark = false;  // without --bench a benchmark runs once, as a test
    run.tests.push_back(std::move(test));
  }
  // Entries of other shards count as filtered out, dropped benchmarks do not: 10 entries, 6 kept
  // and 3 of them in this shard give 7.
  run.filtered_out = table.size() - selected;
  // A given seed shuffles even when options.shuffle is off, and the clock is then not read.
  if (options.shuffle_seed) {
    run.shuffle_seed = options.shuffle_seed;
  } else if (options.shuffle) {
    auto seed = clock_seed();
    if (!seed) return seed.error();
    run.shuffle_seed = seed.value();
  }
  if (run.shuffle_seed) shuffle_tests(run.tests, *run.shuffle_seed);
  return run;
}

}  // namespace runner
