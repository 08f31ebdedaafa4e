/*
 * Starts programs as child processes, captures what they print, and supplies the expected texts
 * and files that end-to-end tests compare against. Everything that runs a program goes through one
 * function, which reports the child's exit in its result and throws only when the pipes or the
 * fork fail. The list of tests comes from the suite binary's own listing, fetched once per
 * process, and selections and filtered-out counts are worked out from it. Scrub rules are likewise
 * read once, from a file in the source tree, and applied in file order.
 */
#include "e2e/harness.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace e2e {
namespace fs = std::filesystem;

ProcessResult run(const RunSpec& spec) {
  int out_pipe[2], err_pipe[2];
  // Close-on-exec keeps the original pipe ends out of the new program; only the copies that dup2
  // puts on 1 and 2 survive.
  if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> argv_s{spec.program};
  argv_s.insert(argv_s.end(), spec.args.begin(), spec.args.end());
  // These pointers refer into argv_s, which must not change until execve. Both arrays are built
  // before the fork, so the child only makes system calls.
  std::vector<char*> argv;
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_s = test_support::hermetic_environment(spec.env);
  std::vector<char*> envp;
  for (auto& e : env_s) envp.push_back(e.data());
  envp.push_back(nullptr);

  // Closed before the child starts: it must never find a reader there.
  if (spec.close_stdout) close(out_pipe[0]);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    // An ignored signal stays ignored across execve, so the default is restored: a child writing
    // to a closed stdout then dies of SIGPIPE whatever this process had set.
    signal(SIGPIPE, SIG_DFL);
    int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    if (spec.stdout_file) {
      int fd = open(spec.stdout_file->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
    } else {
      dup2(out_pipe[1], 1);
    }
    dup2(err_pipe[1], 2);
    // The directory changes before execve, so a relative program path is resolved against
    // spec.cwd. Status 127 stands for a failed chdir or execve.
    if (!spec.cwd.empty() && chdir(spec.cwd.c_str()) != 0) _exit(127);
    execve(spec.program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  // The parent must drop its write ends, or read would never report end of file.
  close(out_pipe[1]);
  close(err_pipe[1]);
  bool read_stdout = !spec.close_stdout && !spec.unread_stdout;

  ProcessResult result;
  // poll skips negative descriptors, so an unwanted or finished stream is marked with -1. Watching
  // both streams together keeps a child that fills one pipe from blocking while the other is read.
  struct pollfd fds[2] = {{read_stdout ? out_pipe[0] : -1, POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  int open_count = read_stdout ? 2 : 1;
  char buf[65536];
  const auto guard_end = std::chrono::steady_clock::now() + spec.hang_guard.value_or(std::chrono::seconds(0));
  while (open_count > 0) {
    int wait_ms = -1;
    if (spec.hang_guard) {
      // Rounded up so the guard never fires early: 0.3 ms left becomes a wait of 1 ms, not 0.
      auto left = std::chrono::ceil<std::chrono::milliseconds>(guard_end - std::chrono::steady_clock::now()).count();
      if (left <= 0 && !result.hung) {
        result.hung = true;
        kill(pid, SIGKILL);
      }
      // Once killed, what it started may still hold the pipes: stop reading.
      if (result.hung) break;
      wait_ms = static_cast<int>(left);
    }
    int ready = poll(fds, 2, wait_ms);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        (i == 0 ? result.out : result.err).append(buf, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
  // Only a loop left early, by the guard or a poll error, still has ends open here.
  for (const pollfd& open_end : fds) {
    if (open_end.fd >= 0) close(open_end.fd);
  }
  int wstatus = 0;
  struct rusage usage {};
  while (wait4(pid, &wstatus, 0, &usage) < 0 && errno == EINTR) {
  }
  result.peak_rss_kib = usage.ru_maxrss;
  // A child ended by a signal gets status -1 and its signal number; one that exited gets its code
  // and signal 0.
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  result.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
  // Held open until the child has ended, so its writes meet a full pipe rather than a broken one.
  if (spec.unread_stdout) close(out_pipe[0]);
  return result;
}

std::string golden_jux() { return JUX_BINARY_DIR "/suite_root/golden_jux"; }
std::string golden_jux_fixture() { return JUX_BINARY_DIR "/golden_jux_fixture"; }
std::string synthetic_suite() { return JUX_BINARY_DIR "/synthetic_suite"; }
std::string stand_in_tool() { return JUX_BINARY_DIR "/suite_root/target/debug/jux"; }
fs::path source_dir() { return JUX_SOURCE_DIR; }
fs::path binary_dir() { return JUX_BINARY_DIR; }
fs::path fixture_root() { return JUX_FIXTURE_ROOT; }

namespace {
// The names of the listing's "NAME: test" lines, which must make up the
// whole listing, count line included.
std::vector<std::string> listed_tests() {
  const ProcessResult listing = run({.program = golden_jux(), .args = {"--list"}});
  if (listing.status != 0) throw std::runtime_error("golden_jux --list failed: " + listing.err);
  std::vector<std::string> names;
  std::istringstream lines(listing.out);
  for (std::string line; std::getline(lines, line) && !line.empty();) {
    if (!line.ends_with(": test")) throw std::runtime_error("golden_jux --list: not a test: " + line);
    names.push_back(line.substr(0, line.size() - std::string_view(": test").size()));
  }
  if (names.empty() || listing.out != listing_of(names))
    throw std::runtime_error("golden_jux --list: not a listing of its tests: " + listing.out);
  return names;
}
}  // namespace

const std::vector<std::string>& golden_tests() {
  // If the listing throws, the static stays uninitialised and the next call tries again.
  static const std::vector<std::string> names = listed_tests();
  return names;
}

std::vector<std::string> golden_tests_selected(const std::vector<std::string>& filters,
                                               const std::vector<std::string>& skips) {
  auto holds_one = [](const std::string& name, const std::vector<std::string>& parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](const std::string& part) { return name.find(part) != std::string::npos; });
  };
  std::vector<std::string> names;
  for (const std::string& name : golden_tests()) {
    // No filters selects everything, and a skip beats a filter: with filter "golden_s" and skip
    // "golden_setup", golden_stop_all stays and golden_setup goes.
    if ((filters.empty() || holds_one(name, filters)) && !holds_one(name, skips)) names.push_back(name);
  }
  return names;
}

// The blank line appears only after at least one name: none gives "0 tests, 0 benchmarks", and one
// gives "1 test".
std::string listing_of(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += name + ": test\n";
  if (!names.empty()) out += "\n";
  return out + std::to_string(names.size()) + (names.size() == 1 ? " test" : " tests") + ", 0 benchmarks\n";
}

std::string filtered_out(std::size_t selected) {
  // The subtraction is unsigned, so selected must not exceed the number of tests.
  return std::to_string(golden_tests().size() - selected) + " filtered out";
}

std::vector<std::string> shard_of(const std::vector<std::string>& names, std::size_t index, std::size_t total) {
  std::vector<std::string> shard;
  // Round robin: of five names, index 1 of 2 takes positions 1 and 3. The total must be at least 1
  // for the loop to advance.
  for (std::size_t p = index; p < names.size(); p += total) shard.push_back(names[p]);
  return shard;
}

// Through the script that the Windows end-to-end tests use too.
void reset_fixture_root() {
  const ProcessResult made = run({.program = (source_dir() / "e2e/reset_fixture.sh").string(),
                                  .args = {fixture_root().string(), source_dir().string(), stand_in_tool()}});
  if (made.status != 0) throw std::runtime_error("e2e/reset_fixture.sh failed: " + made.err);
}

void write_file(const fs::path& path, std::string_view bytes, bool executable) {
  fs::create_directories(path.parent_path());
  {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  if (executable) fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string read_file(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

namespace {
struct ScrubRule {
  std::regex pattern;
  std::string replacement;
};

// The rules of e2e/scrub.sed, which the Windows end-to-end script runs
// through sed: its lines "s|REGEX|REPLACEMENT|g".
std::vector<ScrubRule> read_scrub_rules() {
  std::vector<ScrubRule> rules;
  std::istringstream lines(read_file(source_dir() / "e2e/scrub.sed"));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    // The search starts after "s|", so the regex itself cannot contain '|'. In "s|ab|X|g" middle
    // is 4, giving pattern "ab" and replacement "X"; "s|ab|g" is refused because its middle bar
    // belongs to "|g".
    const std::size_t middle = line.find('|', 2);
    if (!line.starts_with("s|") || !line.ends_with("|g") || middle == std::string::npos || middle + 2 >= line.size())
      throw std::runtime_error("e2e/scrub.sed: not of the form s|REGEX|REPLACEMENT|g: " + line);
    rules.push_back({std::regex(line.substr(2, middle - 2), std::regex::extended),
                     line.substr(middle + 1, line.size() - 2 - (middle + 1))});
  }
  // Also catches a missing rules file, which reads as empty.
  if (rules.empty()) throw std::runtime_error("e2e/scrub.sed: no rules");
  return rules;
}
}  // namespace

std::string scrub(std::string text) {
  static const std::vector<ScrubRule> rules = read_scrub_rules();
  // Each rule works on the result of the one before, so their order matters.
  for (const ScrubRule& rule : rules)
    text = std::regex_replace(text, rule.pattern, rule.replacement, std::regex_constants::format_sed);
  return text;
}

std::vector<std::string> sandbox_dirs(const fs::path& tmp) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a folder that cannot be opened yields no names instead of throwing.
  for (const auto& e : fs::directory_iterator(tmp, ec)) {
    std::string n = e.path().filename().string();
    // Ten characters are ".tmp" plus six more, as in ".tmpAb12Cd".
    if (n.size() == 10 && n.rfind(".tmp", 0) == 0) names.push_back(n);
  }
  return names;
}

}  // namespace e2e
