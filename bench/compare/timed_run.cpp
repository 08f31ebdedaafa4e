/*
 * Times one child from just before its start until it is reaped, reading its output to the end in
 * between. CPU time and peak memory come from the same wait that checks the exit status.
 */
#include "timed_run.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "child_process.hpp"

namespace bench {

TimedRun timed_run(const ProcessSpec& spec) {
  const std::vector<std::string> env = environment_with(spec.env);
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return {};
  auto start = std::chrono::steady_clock::now();
  const pid_t pid = spawn(spec.argv, env, {.out = out[1], .err = kDevNull});
  ::close(out[1]);
  static char sink[1 << 16];
  // Drain before waiting: a child blocked on a full pipe would never exit. End of file needs our
  // write end closed too.
  while (true) {
    ssize_t n = ::read(out[0], sink, sizeof sink);
    if (n == 0 || (n < 0 && errno != EINTR)) break;
  }
  ::close(out[0]);
  // Checked only here, so that a failed start also closes both pipe ends.
  if (pid < 0) return {};
  rusage usage{};
  const bool ok = wait_succeeded(pid, &usage, spec.exit_status);
  auto end = std::chrono::steady_clock::now();
  auto seconds_of = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return {.seconds = std::chrono::duration<double>(end - start).count(),
          .cpu_seconds = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime),
          .max_rss_kib = usage.ru_maxrss,
          .ok = ok};
}

}  // namespace bench
