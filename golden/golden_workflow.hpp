#pragma once
// The golden workflow's steps in a console run: its settings and folders
// before the first test, its lines after the summary.

#include "runner/core/run_hooks.hpp"

namespace golden {
runner::RunHooks golden_workflow_hooks();
}  // namespace golden
