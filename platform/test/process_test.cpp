/*
 * Runs small child programs through run_captured and run_with_input and compares status, output
 * and errors with what was asked for. The same tests serve each platform; paths, codes and
 * separators that differ come from os_facts. Tests that need a successful start go mostly through
 * run_ok, while those that look at the error itself call run_captured directly. Tests that change
 * the environment do so around the run and undo it before judging the result.
 */
#include "platform/process/process.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/test/os_facts.hpp"
#include "platform/this_process/env.hpp"
#include "test_support/setenv.hpp"

namespace {

using platform::Command;
using platform::run_captured;

std::string child(std::string_view name) {
  return std::string(JUX_CHILD_DIR).append(os_facts::kChildSeparator).append(name).append(os_facts::kChildSuffix);
}

// ASSERT macros need a void function, so a failed start is recorded with ADD_FAILURE and an empty
// result lets the caller carry on.
platform::CapturedRun run_ok(const Command& command) {
  auto run = run_captured(command);
  if (!run) ADD_FAILURE() << run.error().debug();
  return run ? std::move(run).value() : platform::CapturedRun{};
}

TEST(RunCaptured, ExitCodes) {
  // On Windows "3221225786" reads back as 3221225786 - 4294967296 = -1073741510.
  for (const auto& [given, code] : os_facts::kExitCodes) {
    auto run = run_ok({.program = child("exit_code"), .args = {given}});
    EXPECT_EQ(run.status.code, code) << given;
    EXPECT_EQ(run.stdout_bytes.view(), "");
    EXPECT_EQ(run.stderr_bytes.view(), "");
  }
}

TEST(RunCaptured, StandardInputIsAtEndOfFile) {
  auto run = run_ok({.program = child("echo_stdin")});
  EXPECT_EQ(run.status.code, 0);
  EXPECT_EQ(run.stdout_bytes.view(), "");
}

// The input is written whole, also past what a pipe holds, and then closed.
// (No line feed: the Windows child writes its output in text mode.)
TEST(RunCaptured, InputIsWrittenThenClosed) {
  // 6 + 1048576 + 4 = 1048586 bytes; the distinct ends show a lost head or tail.
  const std::string input = "start " + std::string(1 << 20, 'x') + " end";
  auto run = run_ok({.program = child("echo_stdin"), .input = input});
  EXPECT_EQ(run.status.code, 0);
  EXPECT_EQ(run.stdout_bytes.view(), input);
}

// A child that reads none of its input still ends its run.
TEST(RunCaptured, InputThatIsNotReadEndsNothing) {
  // The child may be gone before the 1 MiB is written; that broken write must not replace its exit
  // status with an error.
  auto run = run_ok({.program = child("exit_code"), .args = {"4"}, .input = std::string(1 << 20, 'x')});
  EXPECT_EQ(run.status.code, 4);
}

TEST(RunCaptured, StartsInTheWorkingFolder) {
  const std::filesystem::path dir = std::filesystem::path(JUX_CHILD_DIR);
  auto run = run_ok({.program = child("report"), .args = {"cwd"}, .working_dir = dir.string()});
  // Drops the line feed that report prints after the folder. The expected side is canonical
  // because the child reports a resolved path, while JUX_CHILD_DIR may go through links.
  EXPECT_EQ(std::filesystem::path(std::string(run.stdout_bytes.view().substr(0, run.stdout_bytes.view().size() - 1))),
            std::filesystem::canonical(dir));
}

// Every argument reaches the program as it is: on Windows through the
// command line and the C runtime's splitting of it.
TEST(RunCaptured, ArgumentsReachTheProgramUnchanged) {
  // Backslashes are special to the Windows splitting only before a quote: "sp ace\\" needs quotes
  // for its space, so its last backslash must be doubled or it would escape the closing quote. The
  // names with $ and % show that nothing expands them.
  const std::vector<std::string> args = {"two words", "tab\there", "", "\"", "a\"b", "a\\\"b", "end\\", "end\\\\",
                                         "sp ace\\", "\\\\server\\share", "'q'", "$HOME", "a;b", "%PATH%", "x"};
  std::vector<std::string> all{"args"};
  all.insert(all.end(), args.begin(), args.end());
  auto run = run_ok({.program = child("report"), .args = all});
  std::string expected;
  for (const auto& a : args) expected += "arg:" + a + "\n";
  EXPECT_EQ(run.stdout_bytes.view(), expected);
}

TEST(RunCaptured, OverridesApplyInOrderOverTheInheritedEnvironment) {
  ::setenv("JUX_PROCESS_TEST_KEPT", "kept", 1);
  ::setenv("JUX_PROCESS_TEST_REPLACED", "old", 1);
  auto run = run_ok({.program = child("report"),
                     .args = {"env", "JUX_PROCESS_TEST_KEPT", "JUX_PROCESS_TEST_REPLACED", "TWICE"},
                     .env = {{os_facts::kReplacedName, "new"}, {"TWICE", "first"}, {"TWICE", "second"}}});
  ::unsetenv("JUX_PROCESS_TEST_KEPT");
  ::unsetenv("JUX_PROCESS_TEST_REPLACED");
  // The later TWICE wins, and the inherited value that is not overridden stays.
  EXPECT_EQ(run.stdout_bytes.view(), "JUX_PROCESS_TEST_KEPT=kept\nJUX_PROCESS_TEST_REPLACED=new\nTWICE=second\n");
}

// Both pipes are drained at once, so a child that fills both never blocks.
TEST(RunCaptured, DrainsBothStreamsOfAFloodingChild) {
  constexpr std::size_t kOut = 12u << 20, kErr = 10u << 20;
  auto run = run_ok({.program = child("flood"), .args = {std::to_string(kOut), std::to_string(kErr)}});
  EXPECT_EQ(run.status.code, 0);
  ASSERT_EQ(run.stdout_bytes.size(), kOut);
  ASSERT_EQ(run.stderr_bytes.size(), kErr);
  // The letters repeat every 26 bytes: 65519 % 26 = 25 gives 'z' and 65520 % 26 = 0 gives 'a'. The
  // last index, kErr - 1, lies inside both streams since kErr is the smaller, and the size
  // assertions above keep the indexing in range.
  for (std::size_t i : {std::size_t{0}, std::size_t{65519}, std::size_t{65520}, kErr - 1}) {
    EXPECT_EQ(run.stdout_bytes[i], 'a' + i % 26) << i;
    EXPECT_EQ(run.stderr_bytes[i], 'a' + i % 26) << i;
  }
}

TEST(RunCaptured, MissingProgramIsAnOsError) {
  // A missing file and a missing folder have different codes on Windows (2 and 3) but share one
  // elsewhere; the kind is the same for both.
  const std::pair<std::string, std::int32_t> cases[] = {
      {child("no_such"), os_facts::kMissingFileCode},
      {child("no_such_dir") + std::string(os_facts::kChildSeparator) + "jux", os_facts::kMissingFolderCode}};
  for (const auto& [program, code] : cases) {
    auto run = run_captured({.program = program});
    ASSERT_FALSE(run.ok()) << program;
    EXPECT_EQ(run.error().os_code(), code) << program;
    EXPECT_EQ(run.error().kind(), platform::IoErrorKind::NotFound);
  }
}

// Empty and missing folders on the search path are passed over.
TEST(RunCaptured, SearchesThePath) {
  const std::string saved = platform::env_var("PATH").value_or("");
  const std::string missing_dir = os_facts::kMissingFolder;
  const char separator = os_facts::kPathListSeparator;
  ::setenv("PATH", (missing_dir + separator + separator + JUX_CHILD_DIR).c_str(), 1);
  auto found = run_captured({.program = "exit_code", .search_path = true, .args = {"7"}});
  ::setenv("PATH", missing_dir.c_str(), 1);
  auto missing = run_captured({.program = "exit_code", .search_path = true, .args = {"7"}});
  ::setenv("PATH", saved.c_str(), 1);

  // Judged only once PATH is restored, since a failing ASSERT leaves the test at once.
  ASSERT_TRUE(found.ok()) << found.error().debug();
  EXPECT_EQ(found.value().status.code, 7);
  ASSERT_FALSE(missing.ok());
  // A failed search has its own message and no system code, unlike the missing program path above.
  EXPECT_EQ(missing.error().debug(), R"(Error { kind: NotFound, message: "program not found" })");
}

// Also when the program exits without reading its input.
TEST(RunWithInput, FeedsTheInputAndReturnsTheStatus) {
  auto status = platform::run_with_input({.program = child("exit_code"), .args = {"5"}}, std::string(1 << 20, 'x'));
  ASSERT_TRUE(status.ok()) << status.error().debug();
  EXPECT_EQ(status.value().code, 5);
}

}  // namespace
