#pragma once
// Every setting that golden_jux reads, as a run of it declares them: the
// runner's, then the golden library's and the jux suite's tool variable.

#include <vector>

#include "runner/core/env_setting.hpp"

namespace test_support {

const std::vector<runner::SettingInfo>& golden_jux_settings();

}  // namespace test_support
