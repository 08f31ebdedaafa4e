/*
 * Polls the process handle with a zero timeout: a running process is not signalled, so the wait
 * times out.
 */
#include "platform/test/process_alive.hpp"

#include "platform/windows_api.hpp"

namespace process_alive {
bool alive(std::int64_t pid) {
  platform::Handle process(::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid)));
  return process.valid() && ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}
}  // namespace process_alive
