/*
 * Writes a nanosecond limit as decimal seconds and builds the timed-out error around that text.
 */
#include "platform/process/detail/run_limit.hpp"

namespace platform {

std::string limit_text(std::chrono::nanoseconds limit) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit);
  std::string text = std::to_string(seconds.count());
  auto nanos = (limit - seconds).count();
  if (nanos != 0) {
    std::string fraction = std::to_string(nanos);
    // Restores the leading zeros to_string drops: 1 ms gives 1000000, padded to 001000000, then
    // trimmed to 001 for "0.001s".
    fraction.insert(0, 9 - fraction.size(), '0');
    fraction.erase(fraction.find_last_not_of('0') + 1);
    text += "." + fraction;
  }
  return text + "s";
}

IoError timed_out_error(std::chrono::nanoseconds limit) {
  return IoError::wrapped_text(IoErrorKind::TimedOut, "the program did not finish within " + limit_text(limit));
}

}  // namespace platform
