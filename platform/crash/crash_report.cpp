#include "platform/crash/crash_report.hpp"

namespace platform {

// A sanitizer keeps its own handlers for fatal signals.
bool crash_report_available() noexcept {
#if defined(JUX_SANITIZED)
  return false;
#else
  return true;
#endif
}

}  // namespace platform
