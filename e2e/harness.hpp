#pragma once
// Runs a built executable as a user would and collects what it did.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "test_support/hermetic_env.hpp"

namespace e2e {

// Whether this build runs under a sanitizer, whose own memory and signal
// handlers some tests cannot work around.
#if defined(JUX_SANITIZED)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

struct ProcessResult {
  int status = -1;  // exit status, or -1 when killed by a signal
  int signal = 0;   // the signal that ended it, if one did
  std::string out;
  std::string err;
  bool hung = false;  // killed by the hang guard
  long peak_rss_kib = 0;  // the most memory it held at once (the kernel's maximum resident set)
};

using test_support::EnvChanges;

struct RunSpec {
  std::string program;                 // a path
  std::vector<std::string> args;       // without the program name
  EnvChanges env;                      // on top of the hermetic environment
  std::filesystem::path cwd;           // empty: inherited
  std::optional<std::string> stdout_file;  // send standard output to this file instead
  bool close_stdout = false;           // start with standard output closed reading end (EPIPE)
  bool unread_stdout = false;          // standard output a pipe that is never read (writes block once full)
  // A run that has not ended after this long is killed (SIGKILL, status -1)
  // and reported as `hung`: a hang then fails its test instead of stalling it.
  std::optional<std::chrono::seconds> hang_guard;
};

ProcessResult run(const RunSpec& spec);

// Paths of the built executables.
// The suite rooted at this build's suite root: the checkout's golden files
// and this build's stand-in tool.
std::string golden_jux();
std::string golden_jux_fixture();  // rooted at fixture_root()
std::string synthetic_suite();
std::string stand_in_tool();       // this build's own
std::filesystem::path source_dir();
std::filesystem::path binary_dir();
std::filesystem::path fixture_root();

// The golden suite's tests by name, in name order, as this build's own suite
// lists them (`golden_jux --list`, read once). Tests that need the suite's
// names or its size take them from here, so that a scenario added to the
// suite needs no edit of theirs.
const std::vector<std::string>& golden_tests();
// Those of the golden suite's tests that these filters and skips select, by
// the rule the runner documents: the names that hold one of `filters` (any
// name when there is none) and none of `skips`.
std::vector<std::string> golden_tests_selected(const std::vector<std::string>& filters,
                                               const std::vector<std::string>& skips = {});
// The whole plain listing (`--list`) of these tests.
std::string listing_of(const std::vector<std::string>& names);
// What the summary of a run of `selected` of the golden suite's tests says of
// the rest: "8 filtered out".
std::string filtered_out(std::size_t selected);
// Shard `index` of `total` of `names` (a selection in name order): the names
// at positions index, index + total, index + 2 * total, ...
std::vector<std::string> shard_of(const std::vector<std::string>& names, std::size_t index, std::size_t total);

// Fresh fixture tree: a copy of the real golden files and the stand-in tool.
void reset_fixture_root();
void write_file(const std::filesystem::path& path, std::string_view bytes, bool executable = false);
std::string read_file(const std::filesystem::path& path);

// Masks what varies between runs: "finished in 1.23s" -> "finished in #s",
// "' (12345) panicked" -> "' (#) panicked", "<0.123s>" -> "<#s>",
// "\"exec_time\": 0.12" -> "\"exec_time\": #".
std::string scrub(std::string text);

// Names of the sandbox folders (".tmp??????") now in the temporary directory.
std::vector<std::string> sandbox_dirs(const std::filesystem::path& tmp);

}  // namespace e2e
