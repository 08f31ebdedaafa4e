// Started as a tool: leaves a read-only file, in a folder of its own, in
// the folder that HOME names, as a tool may, and exits at once (0).
#include <cstdlib>
#include <string>

#include "platform/windows_api.hpp"

int main() {
  const char* home = std::getenv("HOME");
  if (home == nullptr) return 3;
  const std::string folder = std::string(home) + "\\kept";
  const std::string file = folder + "\\read-only.txt";
  if (!::CreateDirectoryA(folder.c_str(), nullptr)) return 3;
  HANDLE made = ::CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_READONLY, nullptr);
  if (made == INVALID_HANDLE_VALUE) return 3;
  ::CloseHandle(made);
  return 0;
}
