/*
 * Waits for the processes one after another through their handles, against one shared deadline,
 * and keeps those whose wait times out.
 */
#include "platform/windows_api.hpp"
#include "platform/handle.hpp"
#include "test_support/process_watch.hpp"

namespace test_support {
using std::chrono::milliseconds;
using std::chrono::steady_clock;

std::vector<std::int64_t> survivors(const std::vector<std::int64_t>& pids, milliseconds grace) {
  const auto deadline = steady_clock::now() + grace;
  std::vector<std::int64_t> left;
  for (std::int64_t pid : pids) {
    // A process that cannot be opened any more has ended.
    platform::Handle process(::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid)));
    if (!process.valid()) continue;
    // With 2000 ms of grace and 1500 spent on the first process, the second gets 500; past the
    // deadline, 0 only checks its state.
    const auto wait = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    if (::WaitForSingleObject(process.get(), wait > 0 ? static_cast<DWORD>(wait) : 0) == WAIT_TIMEOUT) {
      left.push_back(pid);
    }
  }
  return left;
}

}  // namespace test_support
