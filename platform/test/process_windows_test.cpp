/*
 * Runs child programs on Windows and checks what comes back: signed exit codes, both output
 * streams, arguments, environment overrides and errors. The paths and codes are Windows' own,
 * spelled out in the tests. Where a test sets variables, it does so in its own process, since the
 * child starts from that environment.
 */
#include "platform/process.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/env.hpp"
#include "platform/setenv.hpp"
#include "platform/windows_api.hpp"

namespace {

using platform::Command;
using platform::run_captured;

std::string child(const std::string& name) { return std::string(JUX_CHILD_DIR) + "\\" + name + ".exe"; }

// GoogleTest's ASSERT macros need a function returning void, so a failed start is recorded with
// ADD_FAILURE and an empty run is returned.
platform::CapturedRun run_ok(const Command& command) {
  auto run = run_captured(command);
  if (!run) ADD_FAILURE() << run.error().debug();
  return run ? std::move(run).value() : platform::CapturedRun{};
}

// The exit code is the signed reading of the unsigned 32-bit code.
TEST(RunCaptured, ExitCodes) {
  // Codes from 2^31 up turn negative: 3221225786 - 4294967296 is -1073741510, and 4294967295
  // becomes -1.
  const std::pair<const char*, std::int32_t> cases[] = {
      {"0", 0}, {"3", 3}, {"101", 101}, {"3221225786", -1073741510}, {"4294967295", -1}};
  for (const auto& [given, code] : cases) {
    auto run = run_ok({.program = child("exit_code"), .args = {given}});
    EXPECT_EQ(run.status.code, code) << given;
    EXPECT_EQ(run.stdout_bytes.view(), "");
  }
}

TEST(RunCaptured, StandardInputIsAtEndOfFile) {
  // Status 0 with no output shows that the child met the end of its input and received nothing
  // from the test runner.
  auto run = run_ok({.program = child("echo_stdin")});
  EXPECT_EQ(run.status.code, 0);
  EXPECT_EQ(run.stdout_bytes.view(), "");
}

// Every argument survives the command line and the C runtime's splitting.
TEST(RunCaptured, ArgumentsReachTheProgramUnchanged) {
  // Windows passes one command line, not a list, so quoting has to be undone exactly by the
  // child's runtime. Backslashes are special there just before a quote: "a\"b" needs them escaped,
  // while "\\server\share" must stay as it is.
  const std::vector<std::string> args = {"two words", "tab\there", "", "\"", "a\"b", "a\\\"b", "end\\", "end\\\\",
                                         "sp ace\\", "\\\\server\\share", "'q'", "$HOME", "a;b", "%PATH%", "x"};
  // "args" selects what the report program prints; the arguments under test follow it.
  std::vector<std::string> all{"args"};
  all.insert(all.end(), args.begin(), args.end());
  auto run = run_ok({.program = child("report"), .args = all});
  std::string expected;
  for (const auto& a : args) expected += "arg:" + a + "\n";
  EXPECT_EQ(run.stdout_bytes.view(), expected);
}

// Windows names are the same whatever their case: an override replaces the
// inherited variable of any case.
TEST(RunCaptured, OverridesApplyInOrderOverTheInheritedEnvironment) {
  ::setenv("JUX_PROCESS_TEST_KEPT", "kept", 1);
  ::setenv("JUX_PROCESS_TEST_REPLACED", "old", 1);
  // The override is written in lower case while the child is asked for the upper-case name, so
  // "new" in the output proves that the two met as one variable. For TWICE the last entry counts.
  auto run = run_ok({.program = child("report"),
                     .args = {"env", "JUX_PROCESS_TEST_KEPT", "JUX_PROCESS_TEST_REPLACED", "TWICE"},
                     .env = {{"jux_process_test_replaced", "new"}, {"TWICE", "first"}, {"TWICE", "second"}}});
  ::unsetenv("JUX_PROCESS_TEST_KEPT");
  ::unsetenv("JUX_PROCESS_TEST_REPLACED");
  EXPECT_EQ(run.stdout_bytes.view(), "JUX_PROCESS_TEST_KEPT=kept\nJUX_PROCESS_TEST_REPLACED=new\nTWICE=second\n");
}

TEST(RunCaptured, DrainsBothStreamsOfAFloodingChild) {
  // Neither stream fits a pipe's buffer. Reading one to its end before the other could leave the
  // child blocked on the second and the parent on the first.
  constexpr std::size_t kOut = 12u << 20, kErr = 10u << 20;
  auto run = run_ok({.program = child("flood"), .args = {std::to_string(kOut), std::to_string(kErr)}});
  EXPECT_EQ(run.status.code, 0);
  ASSERT_EQ(run.stdout_bytes.size(), kOut);
  ASSERT_EQ(run.stderr_bytes.size(), kErr);
  // Samples the start, both sides of a point where the alphabet wraps (65520 is a multiple of 26),
  // and the last byte of the shorter stream, an index valid in both.
  for (std::size_t i : {std::size_t{0}, std::size_t{65519}, std::size_t{65520}, kErr - 1}) {
    EXPECT_EQ(run.stdout_bytes[i], 'a' + i % 26) << i;
    EXPECT_EQ(run.stderr_bytes[i], 'a' + i % 26) << i;
  }
}

TEST(RunCaptured, MissingProgramIsAnOsError) {
  // A missing file and a missing folder keep their separate system codes, 2 and 3, though both map
  // to NotFound.
  const std::pair<std::string, std::int32_t> cases[] = {
      {std::string(JUX_CHILD_DIR) + "\\no_such.exe", ERROR_FILE_NOT_FOUND},
      {std::string(JUX_CHILD_DIR) + "\\no_such_dir\\jux.exe", ERROR_PATH_NOT_FOUND}};
  for (const auto& [program, code] : cases) {
    auto run = run_captured({.program = program});
    ASSERT_FALSE(run.ok()) << program;
    EXPECT_EQ(run.error().os_code(), code) << program;
    EXPECT_EQ(run.error().kind(), platform::IoErrorKind::NotFound);
  }
}

TEST(RunCaptured, SearchesThePathAddingExe) {
  // The saved value goes back before any assertion can end the test early.
  const std::string saved = platform::env_var("PATH").value_or("");
  ::setenv("PATH", (std::string("Z:\\nonexistent;;") + JUX_CHILD_DIR).c_str(), 1);
  // The name has no extension, yet the file is exit_code.exe. The search must also get past a
  // folder that does not exist and the empty entry between the two semicolons.
  auto found = run_captured({.program = "exit_code", .search_path = true, .args = {"7"}});
  ::setenv("PATH", "Z:\\nonexistent", 1);
  auto missing = run_captured({.program = "exit_code", .search_path = true, .args = {"7"}});
  ::setenv("PATH", saved.c_str(), 1);

  ASSERT_TRUE(found.ok()) << found.error().debug();
  EXPECT_EQ(found.value().status.code, 7);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().debug(), R"(Error { kind: NotFound, message: "program not found" })");
}

TEST(RunWithInput, FeedsTheInputAndReturnsTheStatus) {
  // A nonzero exit code is a result and not an error: the call succeeds and carries the 5.
  auto status = platform::run_with_input({.program = child("exit_code"), .args = {"5"}}, "ignored\n");
  ASSERT_TRUE(status.ok()) << status.error().debug();
  EXPECT_EQ(status.value().code, 5);
}

}  // namespace
