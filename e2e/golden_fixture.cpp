/*
 * Runs the golden suite as a child process and builds the text its report is expected to have. A
 * test changes goldens or tools in the fixture tree, which SetUp resets, then starts the suite
 * through suite(), run_suite() or start_suite(), all of which point TMPDIR at the test's own
 * folder. The output is compared with failed_run() or passed_run(), with source positions taken
 * from call_site(). TearDown then checks that no sandbox folder is left behind.
 */
#include "e2e/golden_fixture.hpp"

#include <fcntl.h>
#include <spawn.h>

#include <algorithm>
#include <regex>
#include <sstream>

#include "test_support/process_watch.hpp"

namespace golden_e2e {
namespace fs = std::filesystem;

void GoldenSuite::SetUp() {
  // The reset comes first because the notes folder lies inside the fixture tree.
  e2e::reset_fixture_root();
  fs::create_directories(notes());
}

void GoldenSuite::TearDown() {
  EXPECT_EQ(e2e::sandbox_dirs(tmp()), std::vector<std::string>{}) << "sandbox homes left in " << tmp();
}

e2e::ProcessResult GoldenSuite::suite(std::vector<std::string> args, e2e::EnvChanges env, bool real_tree) {
  return run_suite(real_tree ? e2e::golden_jux() : e2e::golden_jux_fixture(), std::move(args), std::move(env));
}

e2e::ProcessResult GoldenSuite::run_suite(const std::string& program, std::vector<std::string> args,
                                            e2e::EnvChanges env) {
  // emplace keeps a TMPDIR the caller has set, which lets a test name a folder that cannot be
  // used.
  env.emplace("TMPDIR", tmp().string());
  if (!launcher.empty()) {
    // The program goes in front first, then the launcher's arguments in front of that. With the
    // launcher {"/usr/bin/prlimit", "--nofile=9"} and the argument "--exact", the list becomes
    // "--nofile=9", the program, "--exact".
    args.insert(args.begin(), program);
    args.insert(args.begin(), launcher.begin() + 1, launcher.end());
    return e2e::run({.program = launcher[0], .args = std::move(args), .env = std::move(env), .hang_guard = hang_guard});
  }
  return e2e::run({.program = program, .args = std::move(args), .env = std::move(env), .hang_guard = hang_guard});
}

// Does not wait and does not apply hang_guard; the caller has to wait for the process or end it.
pid_t GoldenSuite::start_suite(const std::vector<std::string>& args, e2e::EnvChanges env, int stdout_fd) {
  env.emplace("TMPDIR", tmp().string());
  std::vector<std::string> environment = test_support::hermetic_environment(env);
  std::vector<std::string> argv = launcher;
  argv.push_back(e2e::golden_jux_fixture());
  argv.insert(argv.end(), args.begin(), args.end());
  // The pointers lead into the strings' own buffers, so both vectors must stay alive and unchanged
  // until posix_spawn returns. The null at the end is how the child's argument and environment
  // lists are terminated.
  auto pointers = [](std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
  };
  std::vector<char*> argp = pointers(argv), envp = pointers(environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdout_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, stdout_fd, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, out_file().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  posix_spawn_file_actions_addopen(&actions, 2, err_file().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  // posix_spawn does not search PATH, so a launcher must be given as a path. It returns the error
  // number itself, 0 meaning success.
  EXPECT_EQ(::posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void GoldenSuite::golden(std::string_view name, std::string_view bytes) {
  e2e::write_file(e2e::fixture_root() / "tests/golden/jux" / name, bytes);
}

void GoldenSuite::remove_golden(std::string_view name) { fs::remove(e2e::fixture_root() / "tests/golden/jux" / name); }

void GoldenSuite::default_tool(std::string_view script) {
  fs::path tool = e2e::fixture_root() / "target/debug/jux";
  // The old entry is removed first, so the script becomes a new file instead of being written into
  // whatever stood at this path.
  fs::remove(tool);
  e2e::write_file(tool, "#!/bin/sh\n" + std::string(script), true);
}

// The path is the same each time, so a second call replaces the script of the first.
std::string GoldenSuite::other_tool(std::string_view script) {
  fs::path tool = e2e::fixture_root() / "other/jux";
  e2e::write_file(tool, "#!/bin/sh\n" + std::string(script), true);
  return tool.string();
}

std::string GoldenSuite::note_pids(std::string_view pids) const {
  // `pids` stays outside the quotes so that the shell expands $$ and $!. Appending keeps the ids
  // of earlier runs until forget_pids().
  return "echo " + std::string(pids) + " >> '" + (notes() / "pids").string() + "'\n";
}

std::vector<std::int64_t> GoldenSuite::noted_pids() const { return test_support::noted_pids(notes() / "pids"); }

void GoldenSuite::forget_pids() const { fs::remove(notes() / "pids"); }

namespace {
constexpr std::string_view kHint = "note: set JUX_BACKTRACE=1 to print a stack backtrace of the failure\n";

// `selected` must not exceed `suite_size`: the subtraction is unsigned and would wrap. With 1 test
// selected of 12, it says 11 filtered out. The time is written as #s, the masked form.
std::string summary(std::size_t passed, std::size_t failed, std::size_t selected, std::size_t suite_size) {
  return "\ntest result: " + std::string(failed ? "FAILED" : "ok") + ". " + std::to_string(passed) + " passed; " +
         std::to_string(failed) + " failed; 0 ignored; 0 measured; " + std::to_string(suite_size - selected) +
         " filtered out; finished in #s\n\n";
}

std::string running(std::size_t n) { return "\nrunning " + std::to_string(n) + (n == 1 ? " test\n" : " tests\n"); }
}  // namespace

std::string failed_run(const std::vector<Failure>& failures, std::optional<std::size_t> selected,
                       std::optional<std::size_t> suite_size) {
  std::string out = running(selected.value_or(failures.size()));
  for (const auto& f : failures) out += "test " + f.test + " ... FAILED\n";
  out += "\nfailures:\n\n";
  bool first = true;
  for (const auto& f : failures) {
    out += "---- " + f.test + " stdout ----\n";
    out += "\nthread '" + f.test + "' (#) panicked at " + f.location + ":\n" + f.message + "\n";
    if (first) out += kHint;
    first = false;
    out += "\n";
  }
  std::vector<std::string> names;
  for (const auto& f : failures) names.push_back(f.test);
  // Only the closing list is sorted; the result lines and reports above keep the order given.
  // Sorting a copy of the names leaves `failures` as it is.
  std::sort(names.begin(), names.end());
  out += "\nfailures:\n";
  for (const auto& n : names) out += "    " + n + "\n";
  return out + summary(0, failures.size(), selected.value_or(failures.size()),
                       suite_size.value_or(e2e::golden_tests().size()));
}

std::string passed_run(const std::vector<std::string>& tests, std::optional<std::size_t> suite_size) {
  std::string out = running(tests.size());
  for (const auto& t : tests) out += "test " + t + " ... ok\n";
  return out + summary(tests.size(), 0, tests.size(), suite_size.value_or(e2e::golden_tests().size()));
}

std::string call_site(const std::string& file, std::string_view call, std::string_view scenario) {
  std::istringstream source(e2e::read_file(e2e::source_dir() / file));
  const std::string start = "GOLDEN_SCENARIO(" + std::string(scenario) + ")";
  bool within = scenario.empty();
  std::string line;
  for (int number = 1; std::getline(source, line); ++number) {
    // Once the scenario's first line is seen this stays true to the end of the file, so earlier
    // calls with the same text are passed over.
    within = within || line.starts_with(start);
    std::size_t at = within ? line.find(call) : std::string::npos;
    if (at == std::string::npos) continue;
    // Columns count from 1. For "    check_exit_code(out)" the parenthesis is at index 19, which
    // gives column 20. The line must have a parenthesis at or after the start of `call`.
    std::size_t paren = line.find('(', at);
    return file + ":" + std::to_string(number) + ":" + std::to_string(paren + 1);
  }
  // Marks the test as failed but lets it go on, with an empty location.
  ADD_FAILURE() << "no call " << call << " in " << file << (scenario.empty() ? "" : " after ") << start;
  return "";
}

std::string scrub_sandbox_names(std::string text) {
  // Static, so the pattern is compiled once. It takes exactly six letters or digits after ".tmp".
  static const std::regex name(R"(\.tmp[A-Za-z0-9]{6})");
  return std::regex_replace(text, name, ".tmp######");
}

}  // namespace golden_e2e
