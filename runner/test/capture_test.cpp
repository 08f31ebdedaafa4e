/*
 * Checks that output to the standard streams lands in the buffer set for the writing thread, and
 * that a thread started through spawn_thread takes over its starter's buffer only while the hook
 * is on. The capture tests install the stream capture, set a target, write, clear the target and
 * then read the buffer. The last test covers the platform's own threads: their name, and what join
 * reports when a body throws.
 */
#include "runner/failure/capture.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <thread>

#include "platform/thread/thread.hpp"
#include "platform/thread/thread_identity.hpp"

namespace runner {
namespace {

TEST(Capture, StreamsGoToTheThreadsOwnBuffer) {
  install_stream_capture();
  install_stream_capture();  // once only; a second call changes nothing
  auto first = std::make_shared<CaptureBuffer>();
  auto second = std::make_shared<CaptureBuffer>();
  auto write_all = [](CaptureTarget target, char mark) {
    set_capture_target(target);
    // Each round writes one mark through each of the three streams, so 200 rounds give the 600
    // marks expected per buffer.
    for (int i = 0; i < 200; ++i) {
      std::cout << mark;
      std::cerr << mark << std::flush;
      std::clog.put(mark);
    }
    set_capture_target(nullptr);
  };
  std::thread a(write_all, first, 'a');
  std::thread b(write_all, second, 'b');
  a.join();
  b.join();
  EXPECT_EQ(first->contents(), std::string(600, 'a'));
  EXPECT_EQ(second->contents(), std::string(600, 'b'));
}

TEST(Capture, SpawnedThreadsInheritOnlyWhileTheHookIsOn) {
  install_stream_capture();
  auto buffer = std::make_shared<CaptureBuffer>();
  set_capture_target(buffer);
  set_spawn_hook(true);
  spawn_thread([] { std::cout << "inherited"; }).join();
  set_spawn_hook(false);
  // The starter's target is still set here, so the null shows that the hook decides, not the
  // target.
  spawn_thread([] { EXPECT_EQ(capture_target(), nullptr); }).join();
  set_capture_target(nullptr);
  EXPECT_EQ(buffer->contents(), "inherited");
}

TEST(PlatformThread, NamedAndReportsItsOwnFailure) {
  std::string seen;
  auto named = platform::start_thread("parse_nested", [&] { seen = platform::current_thread_name(); });
  ASSERT_TRUE(named);
  EXPECT_FALSE(named.value().join());
  EXPECT_EQ(seen, "parse_nested");

  auto throwing = platform::start_thread("t", [] { throw 1; });
  ASSERT_TRUE(throwing);
  EXPECT_TRUE(throwing.value().join());
  EXPECT_EQ(platform::default_stack_size(), 2u * 1024 * 1024);
}

}  // namespace
}  // namespace runner
