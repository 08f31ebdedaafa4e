#pragma once
// JUX_ACTUAL_DIR: every failed golden comparison leaves its actual value in
// that folder under the golden file's own name, byte for byte as a blessing
// would write it, so that copying the folder over the golden folder blesses
// exactly what the run saw.

#include <filesystem>
#include <string>
#include <string_view>

#include "golden/golden_run.hpp"
#include "golden/workflow_settings.hpp"
#include "runner/core/run_failure.hpp"

namespace golden {

// Before the first test: makes the folder when it is missing and proves that
// a file can be written there; nothing to do without the setting.
runner::RunStatus prepare_actual_dir(const WorkflowSettings& settings);

// Writes `bytes` as the actual value of the golden file at `golden_path`;
// a write that fails is named in the calling test's output. Any thread.
void keep_actual(GoldenRun& run, const std::filesystem::path& golden_path, std::string_view bytes);

// "wrote 2 actual outputs to <dir>\n\n"; nothing without the setting.
std::string actual_dir_line(const GoldenRun& run);

}  // namespace golden
