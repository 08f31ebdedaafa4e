#include "platform/process/crash_status.hpp"

#include <cstdint>
#include <cstdio>

namespace platform {

// A system status of the error severity (0xC0000000 to 0xCFFFFFFF) is what
// a process that Windows ended for an exception exits with. Codes a program
// chooses itself, such as -1 (0xFFFFFFFF), carry the customer bit and are
// exits.
std::optional<std::string> crash_description(const ExitStatus& status) {
  if (!status.code) return "an end without an exit code";
  const auto code = static_cast<std::uint32_t>(*status.code);
  if ((code & 0xF0000000u) != 0xC0000000u) return std::nullopt;
  char text[32];
  std::snprintf(text, sizeof text, "exception 0x%08x", static_cast<unsigned>(code));
  return std::string(text);
}

}  // namespace platform
