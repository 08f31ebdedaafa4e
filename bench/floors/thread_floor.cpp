// The per-test floor of a runner that gives every test a thread of its own:
// creates, names and joins COUNT threads with 2 MiB stacks, at most AT_ONCE
// alive at a time, and does nothing else.
//
//   thread_floor COUNT AT_ONCE
#include <pthread.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

namespace {
constexpr std::size_t kStack = 2 * 1024 * 1024;

// Each thread names itself, as a test's worker does.
void* body(void* name) {
  pthread_setname_np(pthread_self(), static_cast<const char*>(name));
  return nullptr;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: thread_floor COUNT AT_ONCE\n", stderr);
    return 2;
  }
  const unsigned long count = std::strtoul(argv[1], nullptr, 10);
  const unsigned long at_once = std::strtoul(argv[2], nullptr, 10);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kStack);
  std::deque<pthread_t> alive;
  std::vector<std::array<char, 16>> names(count);
  for (unsigned long i = 0; i < count; ++i) {
    if (alive.size() == at_once) {
      pthread_join(alive.front(), nullptr);
      alive.pop_front();
    }
    std::snprintf(names[i].data(), names[i].size(), "t%05u_pass", static_cast<unsigned>(i % 100000));
    pthread_t thread;
    if (pthread_create(&thread, &attr, body, names[i].data()) != 0) return 1;
    alive.push_back(thread);
  }
  for (pthread_t thread : alive) pthread_join(thread, nullptr);
  return 0;
}
