#pragma once
// Durations as the machine-readable reports write them.

#include <chrono>
#include <string>

namespace runner {

// Seconds in the shortest decimal form that reads back as the same double,
// never in exponent form and without a trailing ".0": "0", "1.5", "0.000123".
std::string seconds_text(std::chrono::nanoseconds duration);

}  // namespace runner
