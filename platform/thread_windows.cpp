#include "platform/thread.hpp"

#include <process.h>

#include "platform/thread_identity.hpp"
#include "platform/windows_api.hpp"

namespace platform {

struct Thread::State {
  Handle handle;
  std::string name;
  std::function<void()> fn;
  bool failed = false;  // written by the thread, read after join
};

namespace {
// _beginthreadex rather than CreateThread: the C runtime's per-thread state
// is set up and torn down with the thread.
unsigned __stdcall thread_main(void* arg) {
  // The thread keeps its own reference, so a detached thread outlives its handle.
  auto* owned = static_cast<std::shared_ptr<Thread::State>*>(arg);
  std::shared_ptr<Thread::State> state = std::move(*owned);
  delete owned;
  set_current_thread_name(state->name);
  try {
    state->fn();
  } catch (...) {
    state->failed = true;
  }
  state->fn = nullptr;
  return 0;
}
}  // namespace

Thread::Thread(Thread&& other) noexcept : state_(std::move(other.state_)) {}

Thread& Thread::operator=(Thread&& other) noexcept {
  if (this != &other) {
    detach();
    state_ = std::move(other.state_);
  }
  return *this;
}

Thread::~Thread() { detach(); }

bool Thread::join() {
  if (!state_) return false;
  ::WaitForSingleObject(state_->handle.get(), INFINITE);
  bool failed = state_->failed;
  state_.reset();
  return failed;
}

void Thread::detach() { state_.reset(); }

Result<Thread> start_thread(std::string name, std::function<void()> fn, std::size_t stack_size) {
  auto state = std::make_shared<Thread::State>();
  state->name = std::move(name);
  state->fn = std::move(fn);
  auto* arg = new std::shared_ptr<Thread::State>(state);
  // The size is the stack's reservation; the system rounds it up to its
  // allocation granularity.
  const auto size = static_cast<unsigned>(stack_size > 0xFFFFFFFFu ? 0xFFFFFFFFu : stack_size);
  const std::uintptr_t handle =
      ::_beginthreadex(nullptr, size, thread_main, arg, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (handle == 0) {
    const DWORD error = ::GetLastError();
    delete arg;
    return IoError::os(static_cast<std::int32_t>(error));
  }
  state->handle = Handle(reinterpret_cast<HANDLE>(handle));
  return Thread(std::move(state));
}

}  // namespace platform
