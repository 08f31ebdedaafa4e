#include "platform/process/detail/process_groups.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

#include "platform/process/process.hpp"
#include "test_support/scratch_dir.hpp"

namespace {

using platform::ProcessGroup;

// A program that cannot end by itself soon: a shell waiting for a background
// pipeline that holds the output pipes open. Only signalling its whole group
// lets the run return.
TEST(ProcessGroups, SignalEndsARunInFlightWithAllItStarted) {
  const test_support::ScratchDir dir("jux_groups_");
  std::string fifo = (dir / "started").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  auto run = std::async(std::launch::async, [&] {
    return platform::run_captured({.program = "bash",
                                   .search_path = true,
                                   .args = {"-c", "sleep 60 | cat & echo > \"$0\"; wait", fifo}});
  });
  // Opening the reading end waits until the shell has opened the writing one.
  int started = ::open(fifo.c_str(), O_RDONLY);
  ASSERT_GE(started, 0);
  char byte;
  EXPECT_EQ(::read(started, &byte, 1), 1);
  ::close(started);

  // The group is tracked once the spawn has returned, which may come a moment
  // after the shell's first write.
  bool ended = false;
  for (int attempt = 0; attempt < 20 && !ended; ++attempt) {
    platform::signal_process_groups(SIGKILL);
    ended = run.wait_for(std::chrono::milliseconds(500)) == std::future_status::ready;
  }
  ASSERT_TRUE(ended);
  auto result = run.get();
  ASSERT_TRUE(result.ok()) << result.error().debug();
  EXPECT_EQ(result.value().status.code, std::nullopt);
  EXPECT_EQ(result.value().status.signal, SIGKILL);
}

// Ids above any process id: signalling them could reach nothing, but the test
// never signals while they are in the table anyway.
TEST(ProcessGroups, AFullTableRefusesUntilASlotIsFree) {
  constexpr ProcessGroup kFirst = ProcessGroup{1} << 40;
  std::size_t tracked = 0;
  while (tracked < platform::kMaxProcessGroups && platform::track_process_group(kFirst + tracked)) ++tracked;
  EXPECT_EQ(tracked, platform::kMaxProcessGroups);
  EXPECT_FALSE(platform::track_process_group(kFirst + tracked));
  platform::untrack_process_group(kFirst + 7);
  platform::untrack_process_group(kFirst + tracked + 1);  // not tracked: nothing happens
  EXPECT_TRUE(platform::track_process_group(kFirst + tracked));
  EXPECT_FALSE(platform::track_process_group(kFirst + tracked + 1));
  for (std::size_t i = 0; i <= tracked; ++i) platform::untrack_process_group(kFirst + i);
  EXPECT_TRUE(platform::track_process_group(kFirst));
  platform::untrack_process_group(kFirst);
}

}  // namespace
