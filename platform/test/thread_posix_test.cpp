/*
 * Starts threads with awkward stack sizes and asks the pthread library, from inside each thread,
 * what size it really got.
 */
#include "platform/thread/thread.hpp"

#include <pthread.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>

namespace {

std::size_t stack_of_new_thread(std::size_t requested) {
  std::size_t size = 0;
  auto thread = platform::start_thread("sized", [&size] {
    pthread_attr_t attr;
    // On failure the size stays 0, which the caller's minimum check then reports.
    if (::pthread_getattr_np(::pthread_self(), &attr) != 0) return;
    ::pthread_attr_getstacksize(&attr, &size);
    ::pthread_attr_destroy(&attr);
  }, requested);
  // The thread writes to the local `size` by reference, so it must be joined before the function
  // returns.
  if (!thread) ADD_FAILURE() << thread.error().debug();
  else thread.value().join();
  return size;
}

// Sizes below the system's minimum, or between pages, still start a thread:
// raised to the minimum and rounded up to whole pages.
TEST(StartThread, StackSizeRaisedToTheMinimumInWholePages) {
#ifdef JUX_SANITIZED
  GTEST_SKIP() << "a sanitizer's run time needs more stack than the system's minimum";
#endif
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const auto min_size = static_cast<std::size_t>(PTHREAD_STACK_MIN);
  // With 4096-byte pages the last request is 96 pages and 5 bytes, 393221 in all, so 97 pages are
  // the least that passes.
  for (std::size_t requested : {std::size_t{0}, std::size_t{1}, min_size - 1, min_size + 1, 3 * page * 32 + 5}) {
    std::size_t size = stack_of_new_thread(requested);
    EXPECT_GE(size, std::max(requested, min_size)) << requested;
    EXPECT_EQ(size % page, 0u) << requested;
  }
}

}  // namespace
