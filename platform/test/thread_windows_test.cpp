#include "platform/thread/thread.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/thread/thread_identity.hpp"
#include "platform/windows_api.hpp"

namespace {

// A worker bears its name and reserves the stack it asked for (2 MiB by
// default), rounded up by the system.
TEST(StartThread, NamedWithTheRequestedStack) {
  std::string name;
  std::uint64_t id = 0;
  ULONG_PTR low = 0, high = 0;
  auto thread = platform::start_thread("golden_setup", [&] {
    name = platform::current_thread_name();
    id = platform::current_thread_id();
    ::GetCurrentThreadStackLimits(&low, &high);
  });
  ASSERT_TRUE(thread.ok()) << thread.error().debug();
  EXPECT_FALSE(thread.value().join());
  EXPECT_EQ(name, "golden_setup");
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, platform::current_thread_id());
  EXPECT_GE(high - low, platform::default_stack_size());
  EXPECT_EQ(platform::current_thread_name(), "main");
}

TEST(StartThread, AnExceptionOfTheThreadIsReportedByJoin) {
  auto thread = platform::start_thread("thrower", [] { throw 1; });
  ASSERT_TRUE(thread.ok());
  EXPECT_TRUE(thread.value().join());
}

}  // namespace
