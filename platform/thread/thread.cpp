#include "platform/thread/thread.hpp"

#include <atomic>
#include <utility>

namespace platform {
namespace {
std::atomic<std::size_t> g_stack_size{2 * 1024 * 1024};
}  // namespace

std::size_t default_stack_size() { return g_stack_size.load(std::memory_order_relaxed); }

void set_default_stack_size(std::size_t bytes) { g_stack_size.store(bytes, std::memory_order_relaxed); }

// Ownership of a thread: what joining and detaching do is the OS's part.
Thread::Thread(Thread&& other) noexcept : state_(std::move(other.state_)) {}

Thread& Thread::operator=(Thread&& other) noexcept {
  if (this != &other) {
    detach();
    state_ = std::move(other.state_);
  }
  return *this;
}

Thread::~Thread() { detach(); }

}  // namespace platform
