#pragma once
// Which tests take part in a run, and in which order.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "base/result.hpp"
#include "runner/core/options.hpp"
#include "runner/core/runner_stop.hpp"
#include "runner/core/test_entry.hpp"
#include "runner/execution/selected_test.hpp"

namespace runner {

struct PreparedRun {
  std::deque<SelectedTest> tests;  // run order (shuffled when a seed is in effect)
  std::size_t filtered_out = 0;
  std::optional<std::uint64_t> shuffle_seed;
};

// The selected entries in table order; with a shard, only its share.
std::vector<TestEntry> select_tests(const RunOptions& options, std::span<const TestEntry> table);

// Selects, counts, numbers and orders a run. Benchmarks are never measured:
// with --bench a selected benchmark is counted but not run. Stops the runner
// when shuffling without a seed and the clock reads before 1970.
base::Result<PreparedRun, RunnerStop> prepare_run(const RunOptions& options, std::span<const TestEntry> table);

}  // namespace runner
