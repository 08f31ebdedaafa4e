// Prints what it was started with, one item a line:
//   report args A B      "arg:A", "arg:B"
//   report env NAME...   "NAME=value" or "NAME unset"
//   report cwd           the folder it runs in
//   report fds           each open descriptor number
//   report signals       "ignored:<n>" and "blocked:<n>" for each such signal
//   report group         its process group id
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string mode = argv[1];
  if (mode == "args") {
    for (int i = 2; i < argc; ++i) std::printf("arg:%s\n", argv[i]);
  } else if (mode == "cwd") {
    std::printf("%s\n", std::filesystem::current_path().string().c_str());
  } else if (mode == "env") {
    for (int i = 2; i < argc; ++i) {
      const char* v = std::getenv(argv[i]);
      if (v) std::printf("%s=%s\n", argv[i], v); else std::printf("%s unset\n", argv[i]);
    }
  } else if (mode == "fds") {
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr) return 3;
    int own = ::dirfd(dir);
    while (dirent* e = ::readdir(dir)) {
      if (e->d_name[0] == '.' || std::atoi(e->d_name) == own) continue;
      std::printf("%s\n", e->d_name);
    }
    ::closedir(dir);
  } else if (mode == "signals") {
    sigset_t mask;
    ::sigprocmask(SIG_BLOCK, nullptr, &mask);
    for (int sig = 1; sig < NSIG; ++sig) {
      struct sigaction sa;
      if (::sigaction(sig, nullptr, &sa) == 0 && sa.sa_handler == SIG_IGN) std::printf("ignored:%d\n", sig);
      if (::sigismember(&mask, sig) == 1) std::printf("blocked:%d\n", sig);
    }
  } else if (mode == "group") {
    std::printf("%d\n", static_cast<int>(::getpgrp()));
  } else {
    return 2;
  }
  return 0;
}
