#pragma once
// Runs the golden suite as a user would, against the fixture tree's goldens
// and fake tools, in a temporary folder of its own that must be empty again
// after every run (no sandbox home left behind).

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/harness.hpp"
#include "test_support/scratch_dir.hpp"

namespace golden_e2e {

class GoldenSuite : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // golden_jux_fixture (or, with `real_tree`, golden_jux) in the hermetic
  // environment with TMPDIR set to this test's folder; `env` goes on top.
  e2e::ProcessResult suite(std::vector<std::string> args, e2e::EnvChanges env = {}, bool real_tree = false);
  // The same for another build of the suite.
  e2e::ProcessResult run_suite(const std::string& program, std::vector<std::string> args, e2e::EnvChanges env);
  // golden_jux_fixture started in the background as suite() would run it,
  // standard error to err_file() and standard output to `stdout_fd` (left
  // open here) or, when that is -1, to out_file(). Gives its process id.
  pid_t start_suite(const std::vector<std::string>& args, e2e::EnvChanges env = {}, int stdout_fd = -1);
  std::filesystem::path out_file() const { return notes() / "out"; }
  std::filesystem::path err_file() const { return notes() / "err"; }
  // A run of suite() still going after this long is killed and marked hung.
  std::optional<std::chrono::seconds> hang_guard;
  // A program and its arguments that suite(), run_suite() and start_suite()
  // start the suite through, such as {"/usr/bin/prlimit", "--nofile=9"};
  // it must exec the suite in its own place.
  std::vector<std::string> launcher;

  // Replaces a golden file of the fixture tree (`name` as "setup.exitcode").
  void golden(std::string_view name, std::string_view bytes);
  void remove_golden(std::string_view name);
  // Replaces the fixture tree's default tool with a shell script.
  void default_tool(std::string_view script);
  // Writes a shell script outside the fixture tree and gives its path.
  std::string other_tool(std::string_view script);

  const std::filesystem::path& tmp() const { return tmp_.path(); }
  // Where fake tools may leave their notes: a folder outside TMPDIR.
  std::filesystem::path notes() const { return e2e::fixture_root() / "notes"; }

  // A line of shell that notes process ids (`pids`: "$$", "$!" or both) for
  // noted_pids(); forget_pids() starts the notes afresh.
  std::string note_pids(std::string_view pids) const;
  std::vector<std::int64_t> noted_pids() const;
  void forget_pids() const;

 private:
  test_support::ScratchDir tmp_{"golden_e2e_"};
};

// The whole pretty report of a run (threads 1) of `selected` tests (those of
// `failures` unless given) that ended with these failures, in this order, the
// rest of a suite of `suite_size` tests (the golden suite's unless given)
// filtered out. Each report is "panicked at" location and message; the first
// carries the hint.
struct Failure {
  std::string test;
  std::string location;  // "tests/golden_jux.cpp:63:14"
  std::string message;
};
std::string failed_run(const std::vector<Failure>& failures, std::optional<std::size_t> selected = {},
                       std::optional<std::size_t> suite_size = {});
// The report of a run of `tests` (in this order) that all passed, the rest
// of the suite (of `suite_size` tests, the golden suite's unless given)
// filtered out.
std::string passed_run(const std::vector<std::string>& tests, std::optional<std::size_t> suite_size = {});

// "file:line:column" of the call that starts with `call` (the called name
// and what follows it on that line) in one of the project's sources, as GCC
// reports a call: the column of its opening parenthesis. With `scenario`,
// the first such call in that scenario of the suite (or after it).
std::string call_site(const std::string& file, std::string_view call, std::string_view scenario = {});

// Masks the random part of sandbox names: ".tmpAb3dE9" -> ".tmp######".
std::string scrub_sandbox_names(std::string text);

}  // namespace golden_e2e
