#include "platform/process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>


namespace {

using platform::Command;
using platform::run_captured;

std::string child(const std::string& name) { return std::string(JUX_CHILD_DIR) + "/" + name; }

platform::CapturedRun run_ok(const Command& command) {
  auto run = run_captured(command);
  if (!run) ADD_FAILURE() << run.error().debug();
  return run ? std::move(run).value() : platform::CapturedRun{};
}

TEST(RunCaptured, ExitCodes) {
  for (int code : {0, 3, 101, 255}) {
    auto run = run_ok({.program = child("exit_code"), .args = {std::to_string(code)}});
    EXPECT_EQ(run.status.code, code);
    EXPECT_EQ(run.stdout_bytes.view(), "");
    EXPECT_EQ(run.stderr_bytes.view(), "");
  }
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

TEST(RunCaptured, StandardInputIsAtEndOfFile) {
  auto run = run_ok({.program = child("echo_stdin")});
  EXPECT_EQ(run.status.code, 0);
  EXPECT_EQ(run.stdout_bytes.view(), "");
}

TEST(RunCaptured, ArgumentsReachTheProgramUnchanged) {
  auto run = run_ok({.program = child("report"), .args = {"args", "two words", "'q'", "$HOME", "", "a;b"}});
  EXPECT_EQ(run.stdout_bytes.view(), "arg:two words\narg:'q'\narg:$HOME\narg:\narg:a;b\n");
}

TEST(RunCaptured, OverridesApplyInOrderOverTheInheritedEnvironment) {
  ::setenv("JUX_PROCESS_TEST_KEPT", "kept", 1);
  ::setenv("JUX_PROCESS_TEST_REPLACED", "old", 1);
  auto run = run_ok({.program = child("report"),
                     .args = {"env", "JUX_PROCESS_TEST_KEPT", "JUX_PROCESS_TEST_REPLACED", "TWICE"},
                     .env = {{"JUX_PROCESS_TEST_REPLACED", "new"}, {"TWICE", "first"}, {"TWICE", "second"}}});
  ::unsetenv("JUX_PROCESS_TEST_KEPT");
  ::unsetenv("JUX_PROCESS_TEST_REPLACED");
  EXPECT_EQ(run.stdout_bytes.view(), "JUX_PROCESS_TEST_KEPT=kept\nJUX_PROCESS_TEST_REPLACED=new\nTWICE=second\n");
}

// Both pipes are drained at once, so a child that fills both never blocks.
TEST(RunCaptured, DrainsBothStreamsOfAFloodingChild) {
  constexpr std::size_t kOut = 48u << 20, kErr = 40u << 20;
  auto run = run_ok({.program = child("flood"), .args = {std::to_string(kOut), std::to_string(kErr)}});
  EXPECT_EQ(run.status.code, 0);
  ASSERT_EQ(run.stdout_bytes.size(), kOut);
  ASSERT_EQ(run.stderr_bytes.size(), kErr);
  for (std::size_t i : {std::size_t{0}, std::size_t{65519}, std::size_t{65520}, kErr - 1}) {
    EXPECT_EQ(run.stdout_bytes[i], 'a' + i % 26) << i;
    EXPECT_EQ(run.stderr_bytes[i], 'a' + i % 26) << i;
  }
}

TEST(RunCaptured, MissingProgramIsAnOsError) {
  for (const char* program : {"/nonexistent/jux", ""}) {
    auto run = run_captured({.program = program});
    ASSERT_FALSE(run.ok()) << program;
    EXPECT_EQ(run.error().os_code(), ENOENT);
    EXPECT_EQ(run.error().kind(), platform::IoErrorKind::NotFound);
  }
}

TEST(RunCaptured, SearchesThePath) {
  const char* old = std::getenv("PATH");
  std::string saved = old ? old : "";
  ::setenv("PATH", (std::string("/nonexistent::") + JUX_CHILD_DIR).c_str(), 1);
  auto found = run_captured({.program = "exit_code", .search_path = true, .args = {"7"}});
  ::setenv("PATH", "/nonexistent", 1);
  auto missing = run_captured({.program = "exit_code", .search_path = true, .args = {"7"}});
  ::setenv("PATH", saved.c_str(), 1);

  ASSERT_TRUE(found.ok()) << found.error().debug();
  EXPECT_EQ(found.value().status.code, 7);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().debug(), R"(Error { kind: NotFound, message: "program not found" })");
}


}  // namespace
