#include "platform/thread/thread.hpp"

#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

#include "platform/thread/detail/thread_stacks_posix.hpp"
#include "platform/thread/detail/thread_start.hpp"

namespace platform {

struct Thread::State : ThreadStart {
  pthread_t handle{};
  // The thread's own reference, taken over by the thread as it starts.
  std::shared_ptr<State> self;
  ThreadStack stack;
  // Set by join: only then is it sure that the thread has left its stack.
  // A detached thread's stack stays mapped until the process ends.
  bool joined = false;

  ~State() {
    if (joined) give_back_thread_stack(stack);
  }
};

namespace {
// At least the system's minimum, in whole pages (some systems refuse any
// other size). A size too large to round stays as it is and fails later.
std::size_t usable_stack_size(std::size_t requested) {
  const auto min_size = static_cast<std::size_t>(PTHREAD_STACK_MIN);
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  std::size_t size = std::max(requested, min_size);
  if (size % page != 0 && size <= SIZE_MAX - page) size += page - size % page;
  return size;
}

void* thread_main(void* arg) {
  // The thread keeps its own reference, so a detached thread outlives its handle.
  std::shared_ptr<Thread::State> state = std::move(static_cast<Thread::State*>(arg)->self);
  run_thread(*state);
  // `fn` and the stack go with the last reference, usually the joiner's: a
  // thread that allocated nothing then frees nothing either, and never sets
  // up the allocator's per-thread cache.
  return nullptr;
}
}  // namespace

bool Thread::join() {
  if (!state_) return false;
  ::pthread_join(state_->handle, nullptr);
  state_->joined = true;
  bool failed = state_->failed;
  state_.reset();
  return failed;
}

void Thread::detach() {
  if (!state_) return;
  ::pthread_detach(state_->handle);
  state_.reset();
}

Result<Thread> start_thread(std::string name, std::function<void()> fn, std::size_t stack_size) {
  auto state = std::make_shared<Thread::State>();
  state->name = std::move(name);
  state->fn = std::move(fn);

  // No memory for the stack is the system refusing a thread for now, as the
  // C library reports it.
  const std::size_t size = usable_stack_size(stack_size);
  if (size > SIZE_MAX / 2) return IoError::os(EAGAIN);
  state->stack = take_thread_stack(size);
  if (state->stack.map == nullptr) return IoError::os(EAGAIN);

  pthread_attr_t attr;
  ::pthread_attr_init(&attr);
  int rc = ::pthread_attr_setstack(&attr, state->stack.low(), state->stack.size());
  if (rc == 0) {
    state->self = state;
    rc = ::pthread_create(&state->handle, &attr, thread_main, state.get());
    if (rc != 0) state->self.reset();
  }
  ::pthread_attr_destroy(&attr);
  if (rc != 0) {
    give_back_thread_stack(std::exchange(state->stack, {}));
    return IoError::os(rc);
  }
  return Thread(std::move(state));
}

}  // namespace platform
