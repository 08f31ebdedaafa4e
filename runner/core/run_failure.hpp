#pragma once
// What ends a run early: a write error of the reports, or a stop of the
// runner.

#include <variant>

#include "base/result.hpp"
#include "platform/errors/io_error.hpp"
#include "runner/core/runner_stop.hpp"

namespace runner {
using RunFailure = std::variant<platform::IoError, RunnerStop>;
// Success, or what ended the run.
using RunStatus = base::Result<void, RunFailure>;
}  // namespace runner
