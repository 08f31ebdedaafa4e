#include "platform/this_process/host_name.hpp"

#include <unistd.h>

#include <array>
#include <climits>

namespace platform {
std::optional<std::string> host_name() {
  // HOST_NAME_MAX bytes and the terminating zero, which a name cut short may lack.
  std::array<char, HOST_NAME_MAX + 2> buffer{};
  if (::gethostname(buffer.data(), buffer.size() - 1) != 0 || buffer[0] == '\0') return std::nullopt;
  return std::string(buffer.data());
}
}  // namespace platform
