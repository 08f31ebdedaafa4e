#pragma once
// Whether the run's report is coloured.

#include "runner/core/options.hpp"

namespace runner {
// Always and Never as given; Auto only with capture on and a terminal on
// standard output.
bool color_in_effect(const RunOptions& options);
}  // namespace runner
