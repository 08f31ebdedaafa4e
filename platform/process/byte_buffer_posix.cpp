#include "platform/process/byte_buffer.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <utility>

// ThreadSanitizer does not follow mremap: its shadow of the moved pages
// would still describe their old addresses and report races that cannot
// happen. Under it the mapping grows by a fresh mapping and one copy.
#if defined(__SANITIZE_THREAD__)
#define JUX_GROW_BY_COPY 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define JUX_GROW_BY_COPY 1
#endif
#endif

namespace platform {
namespace {
// Small outputs touch one page of this; large ones double it as they grow.
constexpr std::size_t kFirstMapping = 64 * 1024;

void* map_fresh(std::size_t size) {
  return ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
}

void* grow_mapping(char* old, std::size_t old_size, std::size_t used, std::size_t new_size) {
#ifdef JUX_GROW_BY_COPY
  void* grown = map_fresh(new_size);
  if (grown == MAP_FAILED) return grown;
  std::memcpy(grown, old, used);
  ::munmap(old, old_size);
  return grown;
#else
  (void)used;
  return ::mremap(old, old_size, new_size, MREMAP_MAYMOVE);
#endif
}
}  // namespace

void ByteBuffer::release() noexcept {
  if (data_ != nullptr) ::munmap(data_, capacity_);
  data_ = nullptr;
  size_ = capacity_ = 0;
}

std::span<char> ByteBuffer::room(std::size_t at_least) noexcept {
  if (capacity_ - size_ < at_least) {
    std::size_t wanted = std::max({kFirstMapping, capacity_ * 2, size_ + at_least});
    void* grown = data_ == nullptr ? map_fresh(wanted) : grow_mapping(data_, capacity_, size_, wanted);
    if (grown == MAP_FAILED) return {};
    data_ = static_cast<char*>(grown);
    capacity_ = wanted;
  }
  return {data_ + size_, capacity_ - size_};
}

}  // namespace platform
