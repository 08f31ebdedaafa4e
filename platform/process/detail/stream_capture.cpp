#include "platform/process/detail/stream_capture.hpp"

#include <string>
#include <utility>

namespace platform {

std::span<char> StreamCapture::room(std::span<char> spill) noexcept {
  if (!cause_) {
    std::span<char> room = bytes_.room(kMinRead);
    if (!room.empty()) return room;
    cut_short(IoError::from_kind(IoErrorKind::OutOfMemory));
  }
  return spill;
}

void StreamCapture::commit(std::size_t n) noexcept {
  if (!cause_) bytes_.commit(n);
}

void StreamCapture::read_failed(IoError error) {
  if (!cause_) cut_short(std::move(error));
}

void StreamCapture::cut_short(IoError cause) {
  held_ = bytes_.size();
  // What was held is no use now; its memory may be what the rest of the run needs.
  bytes_ = ByteBuffer();
  cause_ = std::move(cause);
}

std::optional<IoError> StreamCapture::error(std::string_view stream) const {
  if (!cause_) return std::nullopt;
  return IoError::wrapped_text(cause_->kind(), "capture of " + std::string(stream) + " failed with " +
                                                   std::to_string(held_) + " bytes held: " + cause_->display());
}

}  // namespace platform
