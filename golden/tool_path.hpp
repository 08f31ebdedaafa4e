#pragma once
// Which tool a run of a suite starts.

#include <filesystem>

#include "golden/suite_description.hpp"

namespace golden {

// The value of the suite's tool variable when it is set and valid UTF-8 (an
// empty value included), else the suite's default tool.
std::filesystem::path tool_path(const SuiteDescription& suite);

}  // namespace golden
