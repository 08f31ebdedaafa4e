#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/process.hpp"
#include "platform/run_limit.hpp"
#include "platform/test/os_facts.hpp"
#include "platform/test/process_alive.hpp"

namespace {

using platform::Command;

std::string child(std::string_view name) {
  return std::string(JUX_CHILD_DIR).append(os_facts::kChildSeparator).append(name).append(os_facts::kChildSuffix);
}

// A killed process may still be on its way out when the run returns (its
// pipes close before it has ended): a short while to get there.
bool stays_alive(std::int64_t pid) {
  for (int i = 0; i < 100 && process_alive::alive(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return process_alive::alive(pid);
}

std::vector<std::int64_t> pids_in(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::int64_t> pids;
  for (std::int64_t pid; in >> pid;) pids.push_back(pid);
  return pids;
}

// A tool that waits, one whose child holds the pipes after it exited, and
// (where a program can refuse its end) one that refuses it all end at the
// limit, with nothing of them left.
TEST(RunCaptured, TimeLimitEndsTheWholeProcessTree) {
  for (std::string_view mode : os_facts::kHangModes) {
    SCOPED_TRACE(mode);
    std::string pid_file = testing::TempDir() + "hang_pids_" + std::string(mode);
    std::remove(pid_file.c_str());
    auto run = platform::run_captured({.program = child("hang"),
                                       .args = {std::string(mode), pid_file},
                                       .timeout = std::chrono::milliseconds(300)});
    ASSERT_FALSE(run);
    EXPECT_EQ(run.error().kind(), platform::IoErrorKind::TimedOut);
    EXPECT_EQ(run.error().debug(), R"(Custom { kind: TimedOut, error: "the program did not finish within 0.3s" })");
    std::vector<std::int64_t> pids = pids_in(pid_file);
    ASSERT_EQ(pids.size(), 1u);
    EXPECT_FALSE(stays_alive(pids[0]));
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
