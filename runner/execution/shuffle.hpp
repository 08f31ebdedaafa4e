#pragma once
// The seeded order of a run: the same seed and the same tests always give
// the same order.

#include <cstdint>
#include <deque>

#include "runner/execution/selected_test.hpp"

namespace runner {

// Shuffles in place; every test keeps its index.
void shuffle_tests(std::deque<SelectedTest>& tests, std::uint64_t seed);

}  // namespace runner
