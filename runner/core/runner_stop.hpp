#pragma once
// Why the runner stops before or during a run (a bad setting, a thread the
// system refused, ...). Made where the fault is found and handed up as a
// result; only runner_entry reports it and ends the process.

#include <string>
#include <utility>

#include "runner/core/test_failure.hpp"

namespace runner {

struct RunnerStop {
  explicit RunnerStop(std::string text, SourceLocation at = SourceLocation::current())
      : message(std::move(text)), where(at) {}

  std::string message;
  SourceLocation where;  // named in the report, like a failed check's
};

}  // namespace runner
