/*
 * Builds a child's environment, starts the child with posix_spawn and reaps it with wait4. The
 * strings from environment_with go into spawn, and the pid it returns goes once into
 * wait_succeeded. Check for -1 in between, since wait4 would take that pid to mean any child.
 */
#include "child_process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace bench {
namespace {

// posix_spawn takes non-const pointers but never writes through them.
std::vector<char*> pointers(const std::vector<std::string>& strings) {
  std::vector<char*> out;
  // These pointers borrow from `strings`, which must stay alive and unchanged until posix_spawn
  // returns.
  for (const auto& s : strings) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

void place(posix_spawn_file_actions_t& actions, int fd, int target, int dev_null_flags) {
  if (fd == kDevNull) posix_spawn_file_actions_addopen(&actions, target, "/dev/null", dev_null_flags, 0);
  else if (fd != kInherit) posix_spawn_file_actions_adddup2(&actions, fd, target);
}

}  // namespace

std::vector<std::string> environment_with(const EnvOverrides& overrides) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  for (const auto& [name, value] : overrides) {
    const std::string prefix = name + "=";
    // The "=" in the prefix keeps an override of HOME from removing HOME_DIR=x. Erasing first
    // leaves one entry per overridden name, and the last override of a name wins.
    std::erase_if(env, [&](const std::string& entry) { return entry.starts_with(prefix); });
    env.push_back(prefix + value);
  }
  return env;
}

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, Stdio stdio) {
  std::vector<char*> argp = pointers(argv), envp = pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  place(actions, stdio.in, 0, O_RDONLY);
  place(actions, stdio.out, 1, O_WRONLY);
  place(actions, stdio.err, 2, O_WRONLY);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

bool wait_succeeded(pid_t pid, rusage* usage, int status) {
  int wstatus = 0;
  rusage ignored{};
  while (::wait4(pid, &wstatus, 0, usage != nullptr ? usage : &ignored) < 0) {
    if (errno != EINTR) return false;
  }
  // A child killed by a signal has no exit status, so it counts as failed.
  return WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == status;
}

}  // namespace bench
