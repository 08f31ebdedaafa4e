// Exits with the status given as argv[1]; on Windows any 32-bit code, such
// as 3221225786 (0xC000013A). Started as a tool (argv[1] no number), it
// exits with the status in EXIT_CODE, or never ends when argv[1] is the
// word in HANG_ON; with FAIL_ONCE_FILE set, only the call that makes that
// file exits with EXIT_CODE, and every later call exits with 0 (a flaky
// tool).
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  char* end = nullptr;
  long long code = std::strtoll(argv[1], &end, 10);
  if (end == argv[1]) {
    const char* hang_on = std::getenv("HANG_ON");
    while (hang_on != nullptr && std::strcmp(hang_on, argv[1]) == 0) std::this_thread::sleep_for(std::chrono::hours(1));
    const char* fallback = std::getenv("EXIT_CODE");
    code = fallback != nullptr ? std::strtoll(fallback, nullptr, 10) : 2;
    if (const char* once = std::getenv("FAIL_ONCE_FILE")) {
      std::error_code ec;
      if (std::filesystem::exists(once, ec)) return 0;
      std::ofstream{once};
    }
  }
  return static_cast<int>(static_cast<unsigned>(code));
}
