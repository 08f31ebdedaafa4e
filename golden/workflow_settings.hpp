#pragma once
// The golden workflow's settings: blessing, diffs, the time limit of tool
// runs, where failed comparisons leave their actual values, whether unused
// golden files are judged, and interactive review. Read once when a run
// starts, before any test body; a bad value stops the run.

#include <chrono>
#include <filesystem>
#include <optional>

#include "base/result.hpp"
#include "runner/core/run_failure.hpp"

namespace golden {

inline constexpr const char* kBless = "JUX_BLESS";
inline constexpr const char* kDiff = "JUX_DIFF";
inline constexpr const char* kToolTimeout = "JUX_TOOL_TIMEOUT";
inline constexpr const char* kActualDir = "JUX_ACTUAL_DIR";
inline constexpr const char* kUnusedGoldens = "JUX_UNUSED_GOLDENS";
inline constexpr const char* kReview = "JUX_REVIEW";

enum class UnusedGoldens { Off, Warn, Fail };

struct WorkflowSettings {
  bool bless = false;  // write failed golden comparisons' actual values
  bool diff = false;   // add a line diff to a failed output comparison
  std::optional<std::chrono::nanoseconds> tool_timeout;  // none: no limit
  std::optional<std::filesystem::path> actual_dir;
  UnusedGoldens unused = UnusedGoldens::Off;
  bool review = false;
};

// Reads them from the environment; a bad value stops the run, and so does
// review with bless, which would write every file before it could be asked.
base::Result<WorkflowSettings, runner::RunFailure> read_workflow_settings();

}  // namespace golden
