#pragma once
// The settings of the golden workflow beyond blessing and diffs: where a
// failed comparison leaves its actual value, whether unused golden files
// are judged, and interactive review. Read once before the first test.

#include <filesystem>
#include <optional>

#include "runner/core/run_failure.hpp"

namespace golden {

enum class UnusedGoldens { Off, Warn, Fail };

struct WorkflowSettings {
  std::optional<std::filesystem::path> actual_dir;  // JUX_ACTUAL_DIR
  UnusedGoldens unused = UnusedGoldens::Off;        // JUX_UNUSED_GOLDENS
  bool review = false;                              // JUX_REVIEW
};

// All off until read_workflow_settings has run.
const WorkflowSettings& workflow_settings();
// Reads them from the environment; a bad value stops the run, and so does
// review with bless, which would write every file before it could be asked.
runner::RunStatus read_workflow_settings();

}  // namespace golden
