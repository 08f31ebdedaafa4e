// The capture floor: starts the flooding child on the same kind of pipes as
// run_captured and drains each stream, on a thread of its own, straight into
// fresh memory of the known final size. Each byte is copied once from the
// pipe and each page touched once; nothing is ever regrown or joined.
//
//   pipe_floor FLOOD OUT_BYTES ERR_BYTES
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

extern char** environ;

namespace {
std::size_t drain(int fd, std::size_t expected) {
  auto bytes = std::make_unique_for_overwrite<char[]>(expected + 1);
  std::size_t used = 0;
  while (true) {
    ssize_t n = ::read(fd, bytes.get() + used, expected + 1 - used);
    if (n > 0) {
      used += static_cast<std::size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      return used;
    }
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: pipe_floor FLOOD OUT_BYTES ERR_BYTES\n", stderr);
    return 2;
  }
  const std::size_t out_bytes = std::strtoull(argv[2], nullptr, 10);
  const std::size_t err_bytes = std::strtoull(argv[3], nullptr, 10);
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return 1;
  (void)::fcntl(out[0], F_SETPIPE_SZ, 1 << 20);
  (void)::fcntl(err[0], F_SETPIPE_SZ, 1 << 20);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  char* child_argv[] = {argv[1], argv[2], argv[3], nullptr};
  pid_t pid;
  if (::posix_spawn(&pid, argv[1], &actions, nullptr, child_argv, environ) != 0) return 1;
  ::close(out[1]);
  ::close(err[1]);
  std::size_t got_out = 0, got_err = 0;
  std::thread out_reader([&] { got_out = drain(out[0], out_bytes); });
  std::thread err_reader([&] { got_err = drain(err[0], err_bytes); });
  int status = 0;
  ::waitpid(pid, &status, 0);
  out_reader.join();
  err_reader.join();
  return got_out == out_bytes && got_err == err_bytes && status == 0 ? 0 : 1;
}
