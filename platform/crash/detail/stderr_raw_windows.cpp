#include "platform/crash/detail/stderr_raw.hpp"

#include "platform/windows_api.hpp"

namespace platform {

void write_stderr_raw(std::string_view bytes) noexcept {
  HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
  while (err != nullptr && err != INVALID_HANDLE_VALUE && !bytes.empty()) {
    DWORD written = 0;
    if (!::WriteFile(err, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) || written == 0) return;
    bytes.remove_prefix(written);
  }
}

}  // namespace platform
