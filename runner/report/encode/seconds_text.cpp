#include "runner/report/encode/seconds_text.hpp"

#include <charconv>

namespace runner {

std::string seconds_text(std::chrono::nanoseconds duration) {
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(duration);
  const auto nanos = (duration - whole).count();
  // Whole seconds plus the nanoseconds over 10^9, as the reports define it.
  const double seconds = static_cast<double>(whole.count()) + static_cast<double>(nanos) / 1e9;
  // Fixed form without a precision is the shortest round trip, and never
  // has an exponent; a double below 2^63 ns needs far fewer than 32 chars.
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

}  // namespace runner
