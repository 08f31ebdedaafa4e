#include "platform/process/byte_buffer.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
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
// Small outputs touch a page or two of this; large ones double it as they
// grow. Twice a reader's least read, so that an output that fits one read
// never grows.
constexpr std::size_t kFirstMapping = 128 * 1024;

// Not copied into a forked child (a tool run's reaper), which never reads
// it: a large capture is not held twice once this process lets it go.
void* map_fresh(std::size_t size) {
  void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped != MAP_FAILED) (void)::madvise(mapped, size, MADV_DONTFORK);
  return mapped;
}

// First mappings that never grew, kept for the next buffers instead of
// being unmapped: most tool runs write little, and each mapping made and
// unmapped costs system calls, a fresh page and, with other threads running,
// a flush of their address translations. Bounded, so that what is kept
// stays small.
constexpr std::size_t kKeptMappings = 64;

struct Kept {
  std::mutex mutex;
  std::array<void*, kKeptMappings> mappings;
  std::size_t count = 0;
};

Kept& kept() {
  static auto* mappings = new Kept;  // never destroyed: buffers may go after exit starts
  return *mappings;
}

void* take_first_mapping() {
  {
    Kept& k = kept();
    std::lock_guard lock(k.mutex);
    if (k.count != 0) return k.mappings[--k.count];
  }
  return map_fresh(kFirstMapping);
}

void give_back(void* mapping, std::size_t size) noexcept {
  if (size == kFirstMapping) {
    Kept& k = kept();
    std::lock_guard lock(k.mutex);
    if (k.count != kKeptMappings) {
      k.mappings[k.count++] = mapping;
      return;
    }
  }
  ::munmap(mapping, size);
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
  if (data_ != nullptr) give_back(data_, capacity_);
  data_ = nullptr;
  size_ = capacity_ = 0;
}

std::span<char> ByteBuffer::room(std::size_t at_least) noexcept {
  if (capacity_ - size_ < at_least) {
    std::size_t wanted = std::max({kFirstMapping, capacity_ * 2, size_ + at_least});
    void* grown = data_ != nullptr                  ? grow_mapping(data_, capacity_, size_, wanted)
                  : wanted == kFirstMapping ? take_first_mapping()
                                            : map_fresh(wanted);
    if (grown == MAP_FAILED) return {};
    data_ = static_cast<char*>(grown);
    capacity_ = wanted;
  }
  return {data_ + size_, capacity_ - size_};
}

}  // namespace platform
