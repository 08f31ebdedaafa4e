#include "platform/process/detail/process_gate.hpp"

namespace platform {
namespace {
// Made before main and never destroyed: held until _Exit, and there when
// memory has run out and the end of a run closes it.
std::shared_mutex& g_gate = *new std::shared_mutex;
std::shared_mutex& gate() { return g_gate; }
}  // namespace

std::shared_lock<std::shared_mutex> hold_process_start() { return std::shared_lock(gate()); }

void close_process_start() { gate().lock(); }

}  // namespace platform
