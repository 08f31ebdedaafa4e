#include "platform/process/detail/process_gate.hpp"

namespace platform {
namespace {
std::shared_mutex& gate() {
  static auto* mutex = new std::shared_mutex;  // never destroyed: held until _Exit
  return *mutex;
}
}  // namespace

std::shared_lock<std::shared_mutex> hold_process_start() { return std::shared_lock(gate()); }

void close_process_start() { gate().lock(); }

}  // namespace platform
