// Leaves a process behind in the folder that HOME names, holding a file
// there open (not shared for deletion), as a tool's background process
// would; that process never ends by itself.
//   linger        starts `linger hold`, without its standard handles and
//                 without waiting for it, and exits at once (0)
//   linger hold   opens %HOME%\held and waits
#include <cstdlib>
#include <string>

#include "platform/windows_api.hpp"

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "hold") {
    const char* home = std::getenv("HOME");
    if (home == nullptr) return 3;
    const std::string held = std::string(home) + "\\held";
    HANDLE file = ::CreateFileA(held.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 3;
    ::Sleep(INFINITE);
  }
  wchar_t self[32768];
  if (::GetModuleFileNameW(nullptr, self, 32768) == 0) return 3;
  std::wstring line = L"\"" + std::wstring(self) + L"\" hold";
  // No standard handle: it must not hold the run's output pipes.
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return 3;
  // Its file is open before this one ends.
  for (int i = 0; i < 500; ++i) {
    const std::string held = std::string(std::getenv("HOME")) + "\\held";
    if (::GetFileAttributesA(held.c_str()) != INVALID_FILE_ATTRIBUTES) break;
    ::Sleep(10);
  }
  return 0;
}
