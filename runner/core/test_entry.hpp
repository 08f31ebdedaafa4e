#pragma once
// One registered test, as a test table holds it.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace runner {

enum class TestKind { Unit, Integration, Doc, Unknown };

struct ExpectedFailure {
  enum class Mode { None, Any, WithText };
  Mode mode = Mode::None;
  std::string_view text;  // with WithText: what the failure message must contain
};

// Returns nothing on success, or a failure text. Bodies that use the failure
// helpers always return nothing and fail by throwing TestFailure.
using TestBody = std::function<std::optional<std::string>()>;

struct TestEntry {
  std::string_view name;
  bool ignore = false;
  std::optional<std::string_view> ignore_message;
  std::string_view source_path;
  std::size_t start_line = 0;
  std::size_t start_col = 0;
  std::size_t end_line = 0;
  std::size_t end_col = 0;
  ExpectedFailure expected_failure;
  bool compile_fail = false;
  bool no_run = false;
  TestKind kind = TestKind::Integration;
  bool benchmark = false;  // listed as "benchmark"; run once when benchmarks are off
  TestBody body;
};

}  // namespace runner
