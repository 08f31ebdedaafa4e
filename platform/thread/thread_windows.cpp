#include "platform/thread/thread.hpp"

#include <process.h>

#include "platform/thread/detail/thread_start.hpp"
#include "platform/handle.hpp"
#include "platform/windows_api.hpp"

namespace platform {

struct Thread::State : ThreadStart {
  Handle handle;
  // The thread's own reference, taken over by the thread as it starts.
  std::shared_ptr<State> self;
};

namespace {
// _beginthreadex rather than CreateThread: the C runtime's per-thread state
// is set up and torn down with the thread.
unsigned __stdcall thread_main(void* arg) {
  // The thread keeps its own reference, so a detached thread outlives its handle.
  std::shared_ptr<Thread::State> state = std::move(static_cast<Thread::State*>(arg)->self);
  run_thread(*state);
  // `fn` goes with the last reference, usually the joiner's.
  return 0;
}
}  // namespace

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
  state->self = state;
  // The size is the stack's reservation; the system rounds it up to its
  // allocation granularity.
  const auto size = static_cast<unsigned>(stack_size > 0xFFFFFFFFu ? 0xFFFFFFFFu : stack_size);
  const std::uintptr_t handle =
      ::_beginthreadex(nullptr, size, thread_main, state.get(), STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (handle == 0) {
    const DWORD error = ::GetLastError();
    state->self.reset();
    return IoError::os(static_cast<std::int32_t>(error));
  }
  state->handle = Handle(reinterpret_cast<HANDLE>(handle));
  return Thread(std::move(state));
}

}  // namespace platform
