#pragma once
// Which thread writes the crash report: the first one to fault. The others
// must not write over it, and a fault within the report must not loop.

#include <cstdint>

namespace platform {

enum class ReportTurn {
  Report,     // the first fault: this thread reports
  Again,      // this thread faulted while reporting
  NotFirst,   // another thread reports, and then ends the process
};

// Claims the report for the thread `self` (a nonzero id of the system's).
// Async-signal-safe: one lock-free atomic.
ReportTurn claim_crash_report(std::uint64_t self) noexcept;

}  // namespace platform
