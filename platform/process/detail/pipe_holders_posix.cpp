#include "platform/process/detail/pipe_holders_posix.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files/open_posix.hpp"
#include "platform/process/detail/proc_scan_posix.hpp"

namespace platform {
namespace {

// "pipe:[<inode>]", as /proc shows a descriptor of the pipe.
struct PipeName {
  // The longest text fits: 6 for "pipe:[", 20 digits of a 64-bit inode, "]" and the NUL make 28.
  char text[40] = {};
};

struct Search {
  pid_t self;
  std::array<PipeName, 2> names;
  std::size_t count = 0;
};

bool holds(pid_t pid, const Search& search) {
  char dir_path[64];
  proc_path(dir_path, pid, "fd");
  int dir = open_retrying(dir_path, O_RDONLY | O_DIRECTORY);
  if (dir < 0) return false;
  bool found = false;
  alignas(dirent64) char buffer[4096];
  ssize_t n;
  while (!found && (n = ::getdents64(dir, buffer, sizeof buffer)) > 0) {
    for (ssize_t offset = 0; offset < n && !found;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
      offset += entry->d_reclen;
      if (entry->d_name[0] == '.') continue;
      char target[64];
      // readlinkat adds no NUL, hence the byte kept back. A longer target is cut at 63 characters,
      // which cannot match a name of under 40.
      ssize_t length = ::readlinkat(dir, entry->d_name, target, sizeof target - 1);
      if (length <= 0) continue;
      target[length] = '\0';
      for (std::size_t i = 0; i < search.count; ++i) found = found || std::strcmp(target, search.names[i].text) == 0;
    }
  }
  ::close(dir);
  return found;
}

void kill_if_holding(const ProcessFacts& facts, void* context) {
  const auto& search = *static_cast<const Search*>(context);
  if (facts.pid == search.self || !holds(facts.pid, search)) return;
  if (facts.group == facts.pid) (void)::kill(-facts.pid, SIGKILL);
  (void)::kill(facts.pid, SIGKILL);
}

}  // namespace

void kill_pipe_holders(std::span<const int> read_ends) noexcept {
  Search search{::getpid(), {}};
  for (int fd : read_ends) {
    struct stat st;
    // Past two pipes, or for a descriptor that is no pipe, the entry is skipped without an error.
    if (search.count == search.names.size() || ::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) continue;
    std::snprintf(search.names[search.count++].text, sizeof(PipeName::text), "pipe:[%llu]",
                  static_cast<unsigned long long>(st.st_ino));
  }
  if (search.count != 0) for_each_process(kill_if_holding, &search);
}

// Opening through /proc gives a separate open file description, so O_NONBLOCK does not reach
// `read_end`. On a full pipe the write fails, but then the reader has data anyway.
void wake_reader(int read_end) noexcept {
  char path[64];
  proc_path(path, ::getpid(), "fd/");
  std::snprintf(path + std::strlen(path), 16, "%d", read_end);
  // "/proc/<pid>/fd/<n>" opened for reading and writing: a pipe counts this
  // as a reader too, so the write can never raise SIGPIPE.
  const int waker = open_retrying(path, O_RDWR | O_NONBLOCK);
  if (waker < 0) return;
  (void)!::write(waker, "", 1);
  ::close(waker);
}

}  // namespace platform
