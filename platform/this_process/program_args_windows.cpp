/*
 * Splits the process's own wide command line and converts each argument with narrow.
 */
#include "platform/this_process/program_args.hpp"

#include "platform/files/os_string.hpp"
#include "platform/windows_api.hpp"

namespace platform {
// CommandLineToArgvW splits by the C runtime's rules.
std::vector<std::string> program_args(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide_args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  // When splitting fails, the narrow arguments serve instead; otherwise argc and argv go unused.
  if (wide_args == nullptr) return {argv, argv + argc};
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(narrow(wide_args[i]));
  ::LocalFree(wide_args);
  return args;
}
}  // namespace platform
