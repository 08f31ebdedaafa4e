#include "platform/files/handle_io.hpp"

namespace platform {

// Shrinks the view by what write_some took until nothing remains; empty input succeeds without a
// system call.
Status write_all(NativeHandle h, std::string_view bytes) {
  while (!bytes.empty()) {
    auto written = write_some(h, bytes);
    if (!written) return written.error();
    // Without this the loop could spin forever.
    if (written.value() == 0) return IoError::from_kind(IoErrorKind::WriteZero);
    bytes.remove_prefix(written.value());
  }
  return {};
}

}  // namespace platform
