#pragma once
// How a captured run's time limit is named when it passes.

#include <chrono>
#include <string>

#include "platform/errors/io_error.hpp"

namespace platform {

// "2.5s", "30s", "0.001s": the limit as the timed-out error names it.
std::string limit_text(std::chrono::nanoseconds limit);

// The TimedOut error of a run ended at its limit.
IoError timed_out_error(std::chrono::nanoseconds limit);

}  // namespace platform
