#include "platform/this_process/host_name.hpp"

#include <vector>

#include "platform/files/os_string.hpp"
#include "platform/windows_api.hpp"

namespace platform {
std::optional<std::string> host_name() {
  DWORD size = 0;
  // The first call says how much room the name needs, its terminating zero included.
  ::GetComputerNameExW(ComputerNameDnsHostname, nullptr, &size);
  if (size == 0) return std::nullopt;
  std::vector<wchar_t> buffer(size);
  if (!::GetComputerNameExW(ComputerNameDnsHostname, buffer.data(), &size) || size == 0) return std::nullopt;
  return narrow(std::wstring_view(buffer.data(), size));
}
}  // namespace platform
