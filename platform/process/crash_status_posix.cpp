/*
 * Turns the signal that ended a process into words; a status with an exit code yields nothing.
 */
#include "platform/process/crash_status.hpp"

#include <string.h>

namespace platform {

std::optional<std::string> crash_description(const ExitStatus& status) {
  if (status.code) return std::nullopt;
  // Null for a signal without an abbreviation, such as real-time 40, which then reads "signal 40".
  const char* name = ::sigabbrev_np(status.signal);
  std::string text = "signal ";
  if (name) text.append("SIG").append(name).append(" (");
  text += std::to_string(status.signal);
  if (name) text += ')';
  return text;
}

}  // namespace platform
