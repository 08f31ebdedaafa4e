// Never ends by itself; writes the pids of its processes to PIDFILE, one a
// line, before it waits:
//   hang sleep PIDFILE        waits
//   hang grandchild PIDFILE   leaves a child that holds the output pipes and
//                             waits, and exits at once
//   hang session PIDFILE      the same, the child in a session of its own
//   hang ignore-term PIDFILE  ignores SIGTERM, then waits
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {
void write_pids(const char* file, const std::string& pids) {
  std::FILE* f = std::fopen(file, "w");
  if (f == nullptr) _exit(3);
  std::fputs(pids.c_str(), f);
  std::fclose(f);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  std::string mode = argv[1];
  std::string pids = std::to_string(::getpid()) + "\n";
  if (mode == "ignore-term") ::signal(SIGTERM, SIG_IGN);
  if (mode == "grandchild" || mode == "session") {
    pid_t child = ::fork();
    if (child < 0) return 3;
    if (child == 0) {
      if (mode == "session") (void)::setsid();
      while (true) ::pause();
    }
    write_pids(argv[2], std::to_string(child) + "\n");
    std::puts("parent gone");
    return 0;
  }
  write_pids(argv[2], pids);
  while (true) ::pause();
}
