// The per-test floor of a runner that gives every test a thread of its own:
// creates, names and joins COUNT threads with 2 MiB stacks, at most AT_ONCE
// alive at a time, and does nothing else. With --lines it also writes the
// report's lines to standard output as the pretty report does: one write per
// joined thread, or, one at a time, the name part before the thread starts
// and the result after it ends. The floor of a runner that reports.
//
//   thread_floor COUNT AT_ONCE [--lines]
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>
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
  if (argc != 3 && !(argc == 4 && std::string_view(argv[3]) == "--lines")) {
    std::fputs("usage: thread_floor COUNT AT_ONCE [--lines]\n", stderr);
    return 2;
  }
  const unsigned long count = std::strtoul(argv[1], nullptr, 10);
  const unsigned long at_once = std::strtoul(argv[2], nullptr, 10);
  const bool lines = argc == 4;
  std::deque<const char*> alive_names;
  auto put = [](const std::string& text) {
    if (::write(1, text.data(), text.size()) < 0) std::exit(1);
  };
  auto joined = [&](pthread_t thread, const char* name) {
    pthread_join(thread, nullptr);
    if (lines) put(at_once == 1 ? std::string("ok\n") : std::string("test ") + name + " ... ok\n");
  };
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kStack);
  std::deque<pthread_t> alive;
  std::vector<std::array<char, 16>> names(count);
  for (unsigned long i = 0; i < count; ++i) {
    if (alive.size() == at_once) {
      joined(alive.front(), alive_names.front());
      alive.pop_front();
      alive_names.pop_front();
    }
    std::snprintf(names[i].data(), names[i].size(), "t%05u_pass", static_cast<unsigned>(i % 100000));
    if (lines && at_once == 1) put(std::string("test ") + names[i].data() + " ... ");
    pthread_t thread;
    if (pthread_create(&thread, &attr, body, names[i].data()) != 0) return 1;
    alive.push_back(thread);
    alive_names.push_back(names[i].data());
  }
  for (std::size_t i = 0; i < alive.size(); ++i) joined(alive[i], alive_names[i]);
  return 0;
}
