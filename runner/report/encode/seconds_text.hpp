#pragma once
// Durations as the reports write them.

#include <chrono>
#include <string>

namespace runner {

// Seconds in the shortest decimal form that reads back as the same double,
// never in exponent form and without a trailing ".0": "0", "1.5", "0.000123".
std::string seconds_text(std::chrono::nanoseconds duration);

// Seconds to the given number of decimals, rounded to the nearest: "0.512",
// as the human-readable report and the log file write them.
std::string seconds_text_fixed(std::chrono::nanoseconds duration, int decimals);

}  // namespace runner
