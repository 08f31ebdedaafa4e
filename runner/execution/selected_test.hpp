#pragma once
// One test of a run's selection.

#include <cstddef>

#include "runner/core/test_entry.hpp"

namespace runner {

// A copy of a table entry (its ignore flag may be cleared by selection) and
// its position in the selection.
struct SelectedTest {
  std::size_t index = 0;
  TestEntry entry;
};

}  // namespace runner
