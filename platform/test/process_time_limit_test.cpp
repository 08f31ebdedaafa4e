#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/process/detail/run_limit.hpp"
#include "platform/process/process.hpp"
#include "platform/test/os_facts.hpp"
#include "test_support/process_watch.hpp"
#include "test_support/scratch_dir.hpp"

namespace {

using platform::Command;

std::string child(std::string_view name) {
  return std::string(JUX_CHILD_DIR).append(os_facts::kChildSeparator).append(name).append(os_facts::kChildSuffix);
}

// A tool that waits, one whose child holds the pipes after it exited, and
// (where a program can refuse its end) one that refuses it all end at the
// limit, with nothing of them left.
TEST(RunCaptured, TimeLimitEndsTheWholeProcessTree) {
  for (std::string_view mode : os_facts::kHangModes) {
    SCOPED_TRACE(mode);
    const test_support::ScratchDir dir("hang_pids_");
    auto run = platform::run_captured({.program = child("hang"),
                                       .args = {std::string(mode), (dir / "pids").string()},
                                       .timeout = std::chrono::milliseconds(300)});
    ASSERT_FALSE(run);
    EXPECT_EQ(run.error().kind(), platform::IoErrorKind::TimedOut);
    EXPECT_EQ(run.error().debug(), R"(Custom { kind: TimedOut, error: "the program did not finish within 0.3s" })");
    std::vector<std::int64_t> pids = test_support::noted_pids(dir / "pids");
    ASSERT_EQ(pids.size(), 1u);
    EXPECT_EQ(test_support::survivors(pids), std::vector<std::int64_t>{});
  }
}

// A run that ends in time is the same run as without a limit.
TEST(RunCaptured, GenerousTimeLimitChangesNothing) {
  auto limited = platform::run_captured(
      {.program = child("exit_code"), .args = {"3"}, .timeout = std::chrono::seconds(60)});
  ASSERT_TRUE(limited) << limited.error().debug();
  EXPECT_EQ(limited.value().status.code, 3);
  auto flood = platform::run_captured(
      {.program = child("flood"), .args = {"100000", "50000"}, .timeout = std::chrono::seconds(60)});
  auto plain = platform::run_captured({.program = child("flood"), .args = {"100000", "50000"}});
  ASSERT_TRUE(flood && plain);
  EXPECT_EQ(flood.value().stdout_bytes, plain.value().stdout_bytes);
  EXPECT_EQ(flood.value().stderr_bytes, plain.value().stderr_bytes);
}

TEST(LimitText, ShortestSeconds) {
  using namespace std::chrono;
  EXPECT_EQ(platform::limit_text(seconds(30)), "30s");
  EXPECT_EQ(platform::limit_text(milliseconds(2500)), "2.5s");
  EXPECT_EQ(platform::limit_text(nanoseconds(1)), "0.000000001s");
}

}  // namespace
