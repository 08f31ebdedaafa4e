// Never ends by itself; writes the ids of its processes to PIDFILE, one a
// line, before it waits:
//   hang sleep PIDFILE        waits
//   hang grandchild PIDFILE   starts `hang sleep` holding the output pipes,
//                             writes that one's id and exits at once
// Started as a tool (any other arguments), it only waits.
#include <cstdio>
#include <string>

#include "platform/windows_api.hpp"

namespace {
void write_pid(const char* file, unsigned long pid) {
  std::FILE* f = std::fopen(file, "w");
  if (f == nullptr) ::ExitProcess(3);
  std::fprintf(f, "%lu\n", pid);
  std::fclose(f);
}
}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "grandchild" && argc > 2) {
    wchar_t self[32768];
    if (::GetModuleFileNameW(nullptr, self, 32768) == 0) return 3;
    std::wstring line = L"hang sleep nul";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // Inherits this process's standard handles: the run's output pipes.
    if (!::CreateProcessW(self, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) return 3;
    write_pid(argv[2], info.dwProcessId);
    std::puts("parent gone");
    return 0;
  }
  if (mode == "sleep" && argc > 2) write_pid(argv[2], ::GetCurrentProcessId());
  ::Sleep(INFINITE);
}
