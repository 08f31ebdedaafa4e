// The golden suite's floor: the same tool runs as its nine tests, each test
// on a bare thread in a temporary folder of its own holding the same settings
// file, each run on three pipes with both outputs drained into memory by a
// bare thread each, the folder removed at the end. No runner, no report, no checks.
// With COPIES alone, the nine tests COPIES times over; with COUNT and
// arguments, COUNT tests of one run each of the tool with those arguments
// instead (the floor of as many scenario files).
//
//   process_floor AT_ONCE TOOL [COPIES | COUNT ARG...]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/compare/child_process.hpp"

namespace {

// One run: a tool command (arguments) or, with `script`, bash -c and a
// pipeline where {} stands for the tool.
struct Run {
  std::vector<std::string> args;
  const char* script = nullptr;
};

// The nine tests' runs, as the golden suite makes them.
std::vector<std::vector<Run>> tests = {
    {{{"cleanup-session"}}},
    {{{"setup", "recvr"}}, {{}, "echo 'hello world' | {} deliver recvr senderid"}, {{"stop", "recvr"}}},
    {{{}, "echo 'msg' | {} deliver nosuchid fromid"}},
    {{{"list"}}},
    {{{"session-resume"}}},
    {{{"setup", "testid"}}},
    {{{"stop", "--all"}}},
    {{{"stop", "nosuchid"}}},
    {{{"foobar"}}},
};

std::string tool;
std::string bash;  // found on PATH once

std::string find_bash() {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/bin:/usr/bin";
  for (std::size_t at = 0; at <= dirs.size();) {
    std::size_t colon = std::min(dirs.find(':', at), dirs.size());
    std::string candidate = dirs.substr(at, colon - at) + "/bash";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    at = colon + 1;
  }
  return "/bin/bash";
}

std::vector<std::string> environment(const std::string& home) {
  return bench::environment_with(
      {{"HOME", home}, {"USERPROFILE", home}, {"KVO_HOME", home + "/.kvo"}, {"JUX", tool}, {"LIVE", tool + " live"}});
}

bool run_one(const Run& run, const std::vector<std::string>& env_strings) {
  std::vector<std::string> argv_strings;
  if (run.script != nullptr) {
    std::string script = run.script;
    script.replace(script.find("{}"), 2, tool);
    argv_strings = {bash, "-c", script};
  } else {
    argv_strings = {tool};
    argv_strings.insert(argv_strings.end(), run.args.begin(), run.args.end());
  }
  int in[2], out[2], err[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return false;
  const pid_t pid = bench::spawn(argv_strings, env_strings, {.in = in[0], .out = out[1], .err = err[1]});
  for (int fd : {in[0], in[1], out[1], err[1]}) ::close(fd);
  std::string captured[2];
  std::thread readers[2];
  for (int i = 0; i < 2; ++i) {
    readers[i] = std::thread([fd = i == 0 ? out[0] : err[0], &into = captured[i]] {
      char buffer[65536];
      for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) into.append(buffer, static_cast<std::size_t>(n));
      ::close(fd);
    });
  }
  if (pid >= 0) bench::wait_succeeded(pid);
  for (auto& reader : readers) reader.join();
  return pid >= 0;
}

bool run_test(const std::vector<Run>& runs) {
  std::string home = (std::filesystem::temp_directory_path() / ".tmpXXXXXX").native();
  if (::mkdtemp(home.data()) == nullptr) return false;
  std::filesystem::create_directories(home + "/.claude");
  std::ofstream(home + "/.claude/settings.json")
      << R"({"env":{"JUX":")" << tool << R"(","LIVE":")" << tool << R"( live"},"hooks":{}})";
  std::vector<std::string> env = environment(home);
  bool ok = true;
  for (const Run& run : runs) ok = run_one(run, env) && ok;
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: process_floor AT_ONCE TOOL [COPIES | COUNT ARG...]\n", stderr);
    return 2;
  }
  if (argc == 4) {
    const std::vector<std::vector<Run>> nine = tests;
    for (unsigned long copy = 1; copy < std::strtoul(argv[3], nullptr, 10); ++copy) {
      tests.insert(tests.end(), nine.begin(), nine.end());
    }
  } else if (argc > 4) {
    const std::vector<Run> one{{std::vector<std::string>(argv + 4, argv + argc)}};
    tests.assign(std::strtoul(argv[3], nullptr, 10), one);
  }
  const unsigned long at_once = std::strtoul(argv[1], nullptr, 10);
  tool = argv[2];
  bash = find_bash();
  std::atomic<std::size_t> next{0};
  std::atomic<bool> ok{true};
  std::vector<std::thread> threads;
  for (unsigned long t = 0; t < at_once; ++t) {
    threads.emplace_back([&] {
      for (std::size_t i; (i = next++) < tests.size();) {
        if (!run_test(tests[i])) ok = false;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  return ok ? 0 : 1;
}
