#include "platform/thread/cpu_count.hpp"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

namespace {

// The count follows the affinity mask of the calling thread, not the
// machine's processor count.
TEST(CpuCount, FollowsTheAffinityMask) {
  std::size_t counted = 0;
  std::size_t pinned = 0;
  std::thread probe([&] {
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    counted = static_cast<std::size_t>(CPU_COUNT(&all));
    int first = 0;
    while (!CPU_ISSET(first, &all)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    pinned = platform::available_cpu_count().value_or(0);
  });
  probe.join();
  EXPECT_EQ(platform::available_cpu_count(), counted);
  EXPECT_EQ(pinned, 1u);
}

}  // namespace
