/*
 * Compares the library's processor count with the process's affinity mask, first as found and then
 * narrowed to one processor.
 */
#include "platform/thread/cpu_count.hpp"

#include <gtest/gtest.h>

#include <bit>

#include "platform/windows_api.hpp"

namespace {

// The count follows the process's affinity mask, not the machine's
// processor count.
TEST(CpuCount, FollowsTheAffinityMask) {
  DWORD_PTR process_mask = 0, system_mask = 0;
  ASSERT_TRUE(::GetProcessAffinityMask(::GetCurrentProcess(), &process_mask, &system_mask));
  EXPECT_EQ(platform::available_cpu_count(), static_cast<std::size_t>(std::popcount(process_mask)));
  // Keeps just the lowest set bit: for a mask of 0b1100 the negation ends in 0100, and the AND
  // leaves 0b0100.
  const DWORD_PTR lowest = process_mask & (~process_mask + 1);
  if (::SetProcessAffinityMask(::GetCurrentProcess(), lowest)) {
    EXPECT_EQ(platform::available_cpu_count(), 1u);
    ::SetProcessAffinityMask(::GetCurrentProcess(), process_mask);
  }
}

}  // namespace
