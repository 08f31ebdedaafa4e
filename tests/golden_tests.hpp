#pragma once
// The suite's test table: the nine scenarios of tests/golden_jux.cpp, in
// name order, each a test of the runner.

#include <vector>

#include "golden/golden_workflow.hpp"
#include "runner/core/test_entry.hpp"

namespace jux {

// Their bodies run on `workflow`'s run, which must outlive them.
std::vector<runner::TestEntry> golden_tests(golden::Workflow& workflow);

}  // namespace jux
