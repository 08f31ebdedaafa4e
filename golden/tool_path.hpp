#pragma once
// Which tool a run of a suite starts: the suite's default, or the one its
// tool variable names.

#include <filesystem>
#include <optional>

#include "golden/suite_description.hpp"
#include "runner/core/env_setting.hpp"
#include "runner/core/env_snapshot.hpp"

namespace golden {

// The suite's tool variable as a setting of its own; its views are of
// `suite`, which must outlive it.
runner::EnvSetting<std::optional<std::filesystem::path>> tool_setting(const SuiteDescription& suite);

// The tool variable's value when it is set and valid UTF-8 (an empty value
// included), else the suite's default tool.
std::filesystem::path tool_path(const SuiteDescription& suite, const runner::EnvSnapshot& env);

}  // namespace golden
