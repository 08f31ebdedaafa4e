/*
 * Holds the process-wide default stack size, 2 MiB until set; relaxed order suffices for one
 * independent number.
 */
#include <atomic>

#include "platform/thread.hpp"

namespace platform {
namespace {
std::atomic<std::size_t> g_stack_size{2 * 1024 * 1024};
}  // namespace

std::size_t default_stack_size() { return g_stack_size.load(std::memory_order_relaxed); }

void set_default_stack_size(std::size_t bytes) { g_stack_size.store(bytes, std::memory_order_relaxed); }

}  // namespace platform
