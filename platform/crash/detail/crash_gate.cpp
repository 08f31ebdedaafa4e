#include "platform/crash/detail/crash_gate.hpp"

#include <atomic>

namespace platform {
namespace {
// The id of the thread writing the report, 0 before any fault.
std::atomic<std::uint64_t> g_reporter{0};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
}  // namespace

ReportTurn claim_crash_report(std::uint64_t self) noexcept {
  std::uint64_t first = 0;
  if (g_reporter.compare_exchange_strong(first, self)) return ReportTurn::Report;
  return first == self ? ReportTurn::Again : ReportTurn::NotFirst;
}

}  // namespace platform
