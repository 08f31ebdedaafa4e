/*
 * Keeps a growing byte buffer in an anonymous memory mapping that it owns, so growth can extend or
 * move pages instead of copying bytes. A move empties the source, which leaves one owner to unmap.
 */
#include "platform/byte_buffer.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <utility>

namespace platform {
namespace {
// Small outputs touch one page of this; large ones double it as they grow.
constexpr std::size_t kFirstMapping = 64 * 1024;
}  // namespace

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

ByteBuffer::~ByteBuffer() { release(); }

void ByteBuffer::release() noexcept {
  if (data_ != nullptr) ::munmap(data_, capacity_);
  data_ = nullptr;
  size_ = capacity_ = 0;
}

std::span<char> ByteBuffer::room(std::size_t at_least) noexcept {
  if (capacity_ - size_ < at_least) {
    // With 64 KiB mapped and full, asking for 1 byte doubles it to 128 KiB, while asking for 200
    // KiB takes 264 KiB.
    std::size_t wanted = std::max({kFirstMapping, capacity_ * 2, size_ + at_least});
    void* grown = data_ == nullptr
                      ? ::mmap(nullptr, wanted, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                      : ::mremap(data_, capacity_, wanted, MREMAP_MAYMOVE);
    // The old mapping and its bytes stay valid; the empty span tells the caller. After a
    // successful growth, earlier spans may point to a former address.
    if (grown == MAP_FAILED) return {};
    data_ = static_cast<char*>(grown);
    capacity_ = wanted;
  }
  return {data_ + size_, capacity_ - size_};
}

}  // namespace platform
