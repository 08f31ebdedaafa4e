// The per-test floor of a runner that gives every test a thread of its own:
// creates, names and joins COUNT threads with 2 MiB stacks, at most AT_ONCE
// alive at a time, and does nothing else. With --lines it also writes, after
// each join, that test's result line with one write call: the least a
// runner must do that reports every result the moment it arrives.
//
//   thread_floor COUNT AT_ONCE [--lines]
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string_view>
#include <vector>

namespace {
constexpr std::size_t kStack = 2 * 1024 * 1024;
using Name = std::array<char, 16>;

// Each thread names itself, as a test's worker does.
void* body(void* name) {
  pthread_setname_np(pthread_self(), static_cast<const char*>(name));
  return nullptr;
}

// "test <name> ... ok\n", built without allocating, written at once.
void write_result_line(const char* name) {
  char line[64];
  std::size_t used = 0;
  for (std::string_view piece : {std::string_view("test "), std::string_view(name), std::string_view(" ... ok\n")}) {
    std::memcpy(line + used, piece.data(), piece.size());
    used += piece.size();
  }
  if (::write(1, line, used) != static_cast<ssize_t>(used)) std::exit(1);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 4 && std::string_view(argv[3]) == "--lines")) {
    std::fputs("usage: thread_floor COUNT AT_ONCE [--lines]\n", stderr);
    return 2;
  }
  const unsigned long count = std::strtoul(argv[1], nullptr, 10);
  const unsigned long at_once = std::strtoul(argv[2], nullptr, 10);
  const bool lines = argc == 4;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kStack);
  struct Alive {
    pthread_t thread;
    const char* name;
  };
  std::deque<Alive> alive;
  auto join_oldest = [&] {
    pthread_join(alive.front().thread, nullptr);
    if (lines) write_result_line(alive.front().name);
    alive.pop_front();
  };
  std::vector<Name> names(count);
  for (unsigned long i = 0; i < count; ++i) {
    if (alive.size() == at_once) join_oldest();
    std::snprintf(names[i].data(), names[i].size(), "t%05u_pass", static_cast<unsigned>(i % 100000));
    pthread_t thread;
    if (pthread_create(&thread, &attr, body, names[i].data()) != 0) return 1;
    alive.push_back({thread, names[i].data()});
  }
  while (!alive.empty()) join_oldest();
  return 0;
}
