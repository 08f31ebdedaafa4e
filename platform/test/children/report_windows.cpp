// Prints what it was started with, one item a line:
//   report args A B      "arg:A", "arg:B", as the C runtime split the command line
//   report env NAME...   "NAME=value" or "NAME unset"
//   report cwd           the folder it runs in
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  ::_setmode(::_fileno(stdout), _O_BINARY);  // "\n" stays a line feed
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
  } else {
    return 2;
  }
  return 0;
}
