#include "runner/report/encode/seconds_text.hpp"

#include <charconv>
#include <cstdint>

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

std::string seconds_text_fixed(std::chrono::nanoseconds duration, int decimals) {
  std::uint64_t unit = 1'000'000'000;
  for (int i = 0; i < decimals; ++i) unit /= 10;
  const std::uint64_t ns = duration.count() < 0 ? 0 : static_cast<std::uint64_t>(duration.count());
  const std::uint64_t scaled = (ns + unit / 2) / unit;  // to the nearest
  std::uint64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  std::string fraction = std::to_string(scaled % scale);
  fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
  return std::to_string(scaled / scale) + (decimals > 0 ? "." + fraction : "");
}

}  // namespace runner
