#include "platform/console/output.hpp"

#include "platform/files/handle_io.hpp"
#include "platform/windows_api.hpp"

namespace platform {

Status write_all(Stream stream, std::string_view bytes) {
  HANDLE handle = ::GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  // A process without that stream writes nowhere, as a closed console would.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return {};
  return write_all(handle, bytes);
}

}  // namespace platform
