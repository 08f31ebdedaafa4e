#pragma once
// Starting and waiting for a child process, as the whole-process measures
// and their floors both do it: posix_spawn with the standard streams on
// given descriptors and this process's environment with overrides.

#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace bench {

using EnvOverrides = std::vector<std::pair<std::string, std::string>>;

// This process's environment with `overrides` set on top, as NAME=VALUE.
std::vector<std::string> environment_with(const EnvOverrides& overrides);

// The child's standard input, output and error: a descriptor of ours, or
// one of these.
inline constexpr int kInherit = -1;
inline constexpr int kDevNull = -2;
struct Stdio {
  int in = kInherit;
  int out = kInherit;
  int err = kInherit;
};

// Starts the program at argv[0] (a path); its pid, or -1 when it cannot start.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, Stdio stdio);

// Waits for the child to end; whether it exited with `status`. `usage`, when
// given, receives the resources it and its waited-for children used.
bool wait_succeeded(pid_t pid, rusage* usage = nullptr, int status = 0);

}  // namespace bench
