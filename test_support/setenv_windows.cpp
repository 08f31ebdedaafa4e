/*
 * Provides both calls through the Win32 environment, with 0 for success and -1 for failure.
 */
#include "test_support/setenv.hpp"

#include <string>

#include "platform/files/os_string.hpp"
#include "platform/windows_api.hpp"

int setenv(const char* name, const char* value, int overwrite) {
  const std::wstring wide_name = platform::wide(name);
  // Without a buffer the call returns the size needed, so nonzero means the variable exists.
  if (!overwrite && ::GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0) != 0) return 0;
  return ::SetEnvironmentVariableW(wide_name.c_str(), platform::wide(value).c_str()) ? 0 : -1;
}

int unsetenv(const char* name) { return ::SetEnvironmentVariableW(platform::wide(name).c_str(), nullptr) ? 0 : -1; }
