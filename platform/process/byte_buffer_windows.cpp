#include "platform/process/byte_buffer.hpp"

#include <algorithm>
#include <utility>

#include "platform/windows_api.hpp"

namespace platform {
namespace {
// Each buffer sets aside this much address space, costing nothing until it
// is committed, and commits pages as it grows, so its bytes never move.
// Output beyond it is more than any tool run yields; it cuts the capture
// short as running out of memory does.
constexpr std::size_t kReserved = std::size_t{16} << 30;
// Small outputs touch one page of this; large ones double it as they grow.
constexpr std::size_t kFirstCommit = 64 * 1024;
}  // namespace

void ByteBuffer::release() noexcept {
  if (data_ != nullptr) ::VirtualFree(data_, 0, MEM_RELEASE);
  data_ = nullptr;
  size_ = capacity_ = 0;
}

std::span<char> ByteBuffer::room(std::size_t at_least) noexcept {
  if (capacity_ - size_ < at_least) {
    if (data_ == nullptr) {
      data_ = static_cast<char*>(::VirtualAlloc(nullptr, kReserved, MEM_RESERVE, PAGE_NOACCESS));
      if (data_ == nullptr) return {};
    }
    const std::size_t wanted = std::min(kReserved, std::max({kFirstCommit, capacity_ * 2, size_ + at_least}));
    if (wanted - size_ < at_least ||
        ::VirtualAlloc(data_ + capacity_, wanted - capacity_, MEM_COMMIT, PAGE_READWRITE) == nullptr)
      return {};
    capacity_ = wanted;
  }
  return {data_ + size_, capacity_ - size_};
}

}  // namespace platform
