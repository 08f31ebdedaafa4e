#pragma once
// The golden suite's own settings: blessing, readable differences and the
// time limit of tool runs. Read once when a run starts, before any test body.

#include <chrono>
#include <optional>

namespace runner {

struct GoldenSettings {
  bool bless = false;  // write failed golden comparisons' actual values
  bool diff = false;   // add a line diff to a failed output comparison
  std::optional<std::chrono::nanoseconds> tool_timeout;  // none: no limit
};

// What the test bodies of this run go by: all off until the run sets them.
const GoldenSettings& golden_settings();
void set_golden_settings(const GoldenSettings& settings);

}  // namespace runner
