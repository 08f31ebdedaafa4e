#pragma once
// Which tests take part in a run, and in which order.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "runner/core/options.hpp"
#include "runner/core/test_entry.hpp"

namespace runner {

// A copy of a table entry (its ignore flag may be cleared by selection) and
// its position in the selection.
struct SelectedTest {
  std::size_t index = 0;
  TestEntry entry;
};

struct PreparedRun {
  std::deque<SelectedTest> tests;  // run order (shuffled when a seed is in effect)
  std::vector<SelectedTest> benchmarks;
  std::size_t filtered_out = 0;
  std::optional<std::uint64_t> shuffle_seed;
};

// The selected entries in table order; with a shard, only its share.
std::vector<TestEntry> select_tests(const RunOptions& options, std::span<const TestEntry> table);

// Selects, counts, numbers and orders a run. Stops the runner when shuffling
// without a seed and the clock reads before 1970.
PreparedRun prepare_run(const RunOptions& options, std::span<const TestEntry> table);

}  // namespace runner
