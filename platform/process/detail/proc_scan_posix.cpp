/*
 * Walks /proc with raw system calls and stack buffers, so nothing is allocated. for_each_process
 * takes the numeric entries, read_facts parses each one's stat line, and the visitor runs at once,
 * while the directory is still open. errno is left as the calls set it, so a signal handler has to
 * save it.
 */
#include "platform/process/detail/proc_scan_posix.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace platform {
namespace {

// A positive decimal number, or 0.
pid_t parse_pid(const char* text) noexcept {
  if (*text == '\0') return 0;
  long value = 0;
  for (; *text != '\0'; ++text) {
    // Names such as "meminfo" fail on the first letter and give 0, which for_each_process passes
    // over.
    if (*text < '0' || *text > '9' || value > 1 << 30) return 0;
    value = value * 10 + (*text - '0');
  }
  return static_cast<pid_t>(value);
}

// The parent and group of a process from its stat line, "pid (name) S ppid
// pgrp ...": the name may hold anything, so the fields follow its last ')'.
bool read_facts(pid_t pid, ProcessFacts& facts) noexcept {
  char path[64];
  proc_path(path, pid, "stat");
  int fd;
  do fd = ::open(path, O_RDONLY | O_CLOEXEC); while (fd < 0 && errno == EINTR);
  // The process may have ended since its entry was listed; it is then skipped.
  if (fd < 0) return false;
  char line[512];
  ssize_t n;
  do n = ::read(fd, line, sizeof line - 1); while (n < 0 && errno == EINTR);
  ::close(fd);
  if (n <= 0) return false;
  line[n] = '\0';
  const char* close_paren = nullptr;
  // With "42 (a) b) S 7 42" the last ')' is the one after b, giving parent 7 and group 42.
  for (const char* at = line; *at != '\0'; ++at) {
    if (*at == ')') close_paren = at;
  }
  if (close_paren == nullptr) return false;
  // ") S ppid pgrp"
  const char* at = close_paren + 1;
  auto skip_blanks = [&at] {
    while (*at == ' ') ++at;
  };
  skip_blanks();
  while (*at != ' ' && *at != '\0') ++at;  // the state letter
  long parent = 0, group = 0;
  for (long* field : {&parent, &group}) {
    skip_blanks();
    // A sign or a line cut short ends here, before `facts` is touched.
    if (*at < '0' || *at > '9') return false;
    while (*at >= '0' && *at <= '9') *field = *field * 10 + (*at++ - '0');
  }
  facts = {pid, static_cast<pid_t>(parent), static_cast<pid_t>(group)};
  return true;
}

}  // namespace

void proc_path(char* out, pid_t pid, const char* leaf) noexcept {
  const char prefix[] = "/proc/";
  char* at = out;
  for (const char* p = prefix; *p != '\0'; ++p) *at++ = *p;
  char digits[16];
  int count = 0;
  auto value = static_cast<unsigned long>(pid);
  // Digits come lowest first, 307 as 7, 0, 3, and are copied out backwards; a value of 0 still
  // yields one digit.
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) *at++ = digits[--count];
  *at++ = '/';
  // Stops at out + 62 so that the NUL still falls within the 64 bytes.
  for (int i = 0; leaf[i] != '\0' && at < out + 62; ++i) *at++ = leaf[i];
  *at = '\0';
}

void for_each_process(void (*visit)(const ProcessFacts& facts, void* context), void* context) noexcept {
  int dir;
  do dir = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC); while (dir < 0 && errno == EINTR);
  if (dir < 0) return;
  alignas(dirent64) char buffer[8192];
  while (true) {
    ssize_t n = ::getdents64(dir, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t offset = 0; offset < n;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
      offset += entry->d_reclen;
      ProcessFacts facts;
      if (pid_t pid = parse_pid(entry->d_name); pid > 0 && read_facts(pid, facts)) visit(facts, context);
    }
  }
  ::close(dir);
}

}  // namespace platform
