#pragma once
// The class name and test name under which a JUnit document shows a test.

#include <string_view>

#include "runner/core/test_entry.hpp"

namespace runner {

struct CaseNames {
  std::string_view class_name;
  std::string_view test_name;
};

// By the entry's kind: integration tests are class "integration"; a unit
// test's class is its module path ("a::b" of "a::b::t"; "main" at the top
// level); a documentation test "class - test" is split at " - ".
CaseNames case_names(std::string_view name, TestKind kind);

}  // namespace runner
