#include "platform/thread.hpp"

#include <utility>

// Ownership of a thread: what joining and detaching do is the OS's part.
namespace platform {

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
