#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "test_support/process_watch.hpp"

namespace test_support {
namespace {
using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Running and not a zombie, as /proc shows it.
bool alive(std::int64_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  // The state follows the command name, which may hold anything up to ")".
  const std::size_t paren = line.rfind(')');
  return paren != std::string::npos && paren + 2 < line.size() && line[paren + 2] != 'Z';
}

// Waits on a process descriptor, which becomes readable when the process
// ends, until the deadline.
bool ends_by(std::int64_t pid, steady_clock::time_point deadline) {
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
  if (fd < 0) return errno == ESRCH || !alive(pid);
  pollfd ended{fd, POLLIN, 0};
  int ready;
  do {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    ready = ::poll(&ended, 1, left > 0 ? static_cast<int>(left) : 0);
  } while (ready < 0 && errno == EINTR);
  ::close(fd);
  return ready == 1;
}

}  // namespace

std::vector<std::int64_t> survivors(const std::vector<std::int64_t>& pids, milliseconds grace) {
  const auto deadline = steady_clock::now() + grace;
  std::vector<std::int64_t> left;
  for (std::int64_t pid : pids) {
    if (!ends_by(pid, deadline)) left.push_back(pid);
  }
  return left;
}

}  // namespace test_support
