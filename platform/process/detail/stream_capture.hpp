#pragma once
// One output stream of a child as a reader thread takes it in. A capture
// that cannot be held whole (memory or address space runs out, a read
// fails) is cut short and says so: it never passes for the real output.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "platform/errors/io_error.hpp"
#include "platform/process/byte_buffer.hpp"

namespace platform {

class StreamCapture {
 public:
  // Reads are at least this large; the reader's spill area is this size.
  static constexpr std::size_t kMinRead = 64 * 1024;

  explicit StreamCapture(ByteBuffer& bytes) : bytes_(bytes) {}

  // Where the next read goes: room in the buffer, or, once the capture is
  // cut short, the reader's own `spill` area, so that the rest of the stream
  // is read and dropped and the child never blocks on a full pipe.
  std::span<char> room(std::span<char> spill) noexcept;
  // Counts `n` bytes read into the room.
  void commit(std::size_t n) noexcept;
  // A read failed: the capture ends here, cut short.
  void read_failed(IoError error);

  // Cut short: an error naming `stream` ("standard output"), the number of
  // bytes held when it happened and why. The buffer is then empty.
  std::optional<IoError> error(std::string_view stream) const;

 private:
  void cut_short(IoError cause);

  ByteBuffer& bytes_;
  std::optional<IoError> cause_;
  std::size_t held_ = 0;  // when cut short
};

}  // namespace platform
