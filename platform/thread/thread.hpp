#pragma once
// Named threads with a chosen stack size.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/errors/io_error.hpp"

namespace platform {

// The stack size of new threads: 2 MiB unless set otherwise. Set it before
// the first thread that should have it starts.
std::size_t default_stack_size();
void set_default_stack_size(std::size_t bytes);

// A started thread. Destroying a handle that was neither joined nor detached
// detaches it.
class Thread {
 public:
  Thread() = default;
  Thread(Thread&& other) noexcept;
  Thread& operator=(Thread&& other) noexcept;
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  ~Thread();

  bool joinable() const { return state_ != nullptr; }
  // Waits for the thread; true when it ended by an exception of its own.
  bool join();
  // Lets the thread run on unwatched; it ends at the latest with the process.
  void detach();

  struct State;

 private:
  explicit Thread(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
  friend Result<Thread> start_thread(std::string name, std::function<void()> fn, std::size_t stack_size);
};

// Starts `fn` on a new thread that bears `name`, with a stack of
// `stack_size` bytes raised to the system's minimum and rounded up to whole
// pages. The system refusing more
// threads for now is an error of kind WouldBlock.
Result<Thread> start_thread(std::string name, std::function<void()> fn,
                            std::size_t stack_size = default_stack_size());

}  // namespace platform
