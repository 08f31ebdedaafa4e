#include "platform/process/process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/temp_dir.hpp"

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

}  // namespace
