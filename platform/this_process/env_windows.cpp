#include "platform/this_process/env.hpp"

#include <vector>

#include "platform/files/os_string.hpp"
#include "platform/windows_api.hpp"

namespace platform {
// The value in WTF-8, so that a value that is not valid UTF-16 shows as
// such to a UTF-8 check.
std::optional<std::string> env_var(const char* name) {
  const std::wstring wide_name = wide(name);
  std::vector<wchar_t> buffer(256);
  while (true) {
    ::SetLastError(ERROR_SUCCESS);
    DWORD n = ::GetEnvironmentVariableW(wide_name.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    if (n < buffer.size()) return narrow(std::wstring_view(buffer.data(), n));
    buffer.resize(n);
  }
}
}  // namespace platform
