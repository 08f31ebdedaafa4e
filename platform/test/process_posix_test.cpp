#include "platform/process/process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/temp_dir.hpp"
#include "platform/process/started_programs.hpp"

namespace {

using platform::Command;
using platform::run_captured;

std::string child(const std::string& name) { return std::string(JUX_CHILD_DIR) + "/" + name; }

platform::CapturedRun run_ok(const Command& command) {
  auto run = run_captured(command);
  if (!run) ADD_FAILURE() << run.error().debug();
  return run ? std::move(run).value() : platform::CapturedRun{};
}

// Whatever the suite ignores or blocks, the child starts with the defaults.
TEST(RunCaptured, ChildStartsWithDefaultSignalsAndAnEmptyMask) {
  struct sigaction ignore {}, old_term {}, old_usr1 {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGTERM, &ignore, &old_term);
  sigaction(SIGUSR1, &ignore, &old_usr1);
  sigset_t block, old_mask;
  sigemptyset(&block);
  sigaddset(&block, SIGUSR2);
  pthread_sigmask(SIG_BLOCK, &block, &old_mask);

  auto killed = run_ok({.program = child("kill_self"), .args = {std::to_string(SIGTERM)}});
  auto signals = run_ok({.program = child("report"), .args = {"signals"}});

  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  sigaction(SIGTERM, &old_term, nullptr);
  sigaction(SIGUSR1, &old_usr1, nullptr);

  EXPECT_EQ(killed.status.code, std::nullopt);
  EXPECT_EQ(killed.status.signal, SIGTERM);
  EXPECT_EQ(signals.status.code, 0);
  EXPECT_EQ(signals.stdout_bytes.view(), "");
}

// Only 0, 1 and 2 reach the child, also descriptors the suite opened without
// close-on-exec.
TEST(RunCaptured, ChildGetsOnlyTheThreeStandardDescriptors) {
  int stray = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(stray, 0);
  auto run = run_ok({.program = child("report"), .args = {"fds"}});
  ::close(stray);
  EXPECT_EQ(run.stdout_bytes.view(), "0\n1\n2\n");
}

// The child leads a group of its own, and what it starts stays in it: here
// a shell, a pipeline member and a plain command all report the shell's pid.
TEST(RunCaptured, ChildLeadsItsOwnProcessGroup) {
  auto run = run_ok({.program = "bash",
                     .search_path = true,
                     .args = {"-c", "\"$0\" group | cat; \"$0\" group; echo $$", child("report")}});
  ASSERT_EQ(run.status.code, 0);
  std::string out(run.stdout_bytes.view());
  std::string shell = out.substr(out.rfind('\n', out.size() - 2) + 1);
  EXPECT_EQ(out, shell + shell + shell);
  EXPECT_NE(shell, std::to_string(::getpgrp()) + "\n");
}

// A program fed its input leads a group of its own too, so that the group
// can be ended with everything in it.
TEST(RunWithInput, ChildLeadsItsOwnProcessGroup) {
  auto status = platform::run_with_input(
      {.program = "bash", .search_path = true, .args = {"-c", "[ \"$(\"$0\" group)\" = $$ ]", child("report")}}, "");
  ASSERT_TRUE(status.ok()) << status.error().debug();
  EXPECT_EQ(status.value().code, 0);
}

TEST(RunCaptured, EmptyProgramIsNotFound) {
  auto run = run_captured({.program = ""});
  ASSERT_FALSE(run.ok());
  EXPECT_EQ(run.error().os_code(), ENOENT);
  EXPECT_EQ(run.error().kind(), platform::IoErrorKind::NotFound);
}

}  // namespace

namespace {

bool alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const std::size_t paren = line.rfind(')');
  return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] != 'Z';
}

// What a run leaves running (here in a session of its own, holding none of
// the run's pipes) lives on after the run, kept by the run's reaper, and is
// ended before the folder the run worked in is removed.
TEST(RunCaptured, WhatARunLeavesEndsBeforeItsWorkspaceGoes) {
  auto made = platform::make_temp_dir();
  ASSERT_TRUE(made.ok()) << made.error().debug();
  std::optional<platform::TempDir> home(std::move(made).value());
  auto run = run_ok({.program = "bash",
                     .search_path = true,
                     .args = {"-c", "setsid sleep 1000 </dev/null >/dev/null 2>&1 & echo $!"},
                     .workspace = &*home});
  const pid_t left = static_cast<pid_t>(std::stol(std::string(run.stdout_bytes.view())));
  EXPECT_TRUE(alive(left));
  // Its parent is the reaper, a child of this process.
  std::ifstream stat("/proc/" + std::to_string(left) + "/stat");
  std::string line;
  std::getline(stat, line);
  long parent = 0;
  std::sscanf(line.c_str() + line.rfind(')') + 4, "%ld", &parent);
  std::ifstream parent_stat("/proc/" + std::to_string(parent) + "/stat");
  std::getline(parent_stat, line);
  long grandparent = 0;
  std::sscanf(line.c_str() + line.rfind(')') + 4, "%ld", &grandparent);
  EXPECT_EQ(grandparent, ::getpid());
  home.reset();
  EXPECT_FALSE(alive(left));
}

long parent_of(long pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  long parent = 0;
  const std::size_t paren = line.rfind(')');
  if (paren != std::string::npos) std::sscanf(line.c_str() + paren + 4, "%ld", &parent);
  return parent;
}

// In a process of its own, which starts with one thread, as a run does:
// tool runs get their reapers from the factory; one whose run left nothing
// is used again; what a run leaves still ends before its workspace goes;
// and once the factory is let go of, tools still start. 0 when all held.
int factory_reapers_hold() {
  platform::prepare_program_starts();
  const Command ppid{.program = "bash", .search_path = true, .args = {"-c", "echo $PPID"}};
  std::vector<long> reapers;
  for (int i = 0; i < 20; ++i) {
    auto run = run_captured(ppid);
    if (!run || run.value().status.code != 0) return 1;
    reapers.push_back(std::stol(std::string(run.value().stdout_bytes.view())));
  }
  // The reaper's parent is the factory, whose parent is this process.
  if (parent_of(parent_of(reapers.front())) != ::getpid()) return 2;
  // Two reapers at first and then one more at most, for runs one at a time.
  std::sort(reapers.begin(), reapers.end());
  if (std::unique(reapers.begin(), reapers.end()) - reapers.begin() > 3) return 3;

  auto made = platform::make_temp_dir();
  if (!made.ok()) return 4;
  std::optional<platform::TempDir> home(std::move(made).value());
  auto run = run_captured({.program = "bash",
                           .search_path = true,
                           .args = {"-c", "setsid sleep 1000 </dev/null >/dev/null 2>&1 & echo $!"},
                           .workspace = &*home});
  if (!run) return 5;
  const pid_t left = static_cast<pid_t>(std::stol(std::string(run.value().stdout_bytes.view())));
  if (!alive(left)) return 6;
  home.reset();
  if (alive(left)) return 7;

  platform::finish_program_starts();
  auto after = run_captured(ppid);
  if (!after || std::stol(std::string(after.value().stdout_bytes.view())) == 0) return 8;
  return 0;
}

TEST(RunCaptured, ReapersFromTheFactoryHold) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(factory_reapers_hold()), testing::ExitedWithCode(0), "");
}

}  // namespace
