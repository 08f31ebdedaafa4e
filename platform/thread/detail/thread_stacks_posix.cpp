#include "platform/thread/detail/thread_stacks_posix.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <mutex>
#include <vector>

namespace platform {
namespace {
// Kept stacks, up to this many bytes of address space; most of each is
// never touched, so little of it is memory.
constexpr std::size_t kKeptBytes = 64 * 1024 * 1024;

std::size_t page_size() {
  static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return page;
}

struct Kept {
  std::mutex mutex;
  std::vector<ThreadStack> stacks;
  std::size_t bytes = 0;
};

Kept& kept() {
  static auto* stacks = new Kept;  // never destroyed: detached threads may end after exit starts
  return *stacks;
}
}  // namespace

void* ThreadStack::low() const { return static_cast<char*>(map) + page_size(); }
std::size_t ThreadStack::size() const { return map_bytes - page_size(); }

ThreadStack take_thread_stack(std::size_t size) {
  const std::size_t map_bytes = size + page_size();
  {
    Kept& k = kept();
    std::lock_guard lock(k.mutex);
    for (auto it = k.stacks.rbegin(); it != k.stacks.rend(); ++it) {
      if (it->map_bytes != map_bytes) continue;
      ThreadStack stack = *it;
      k.stacks.erase(std::next(it).base());
      k.bytes -= map_bytes;
      return stack;
    }
  }
  void* map = ::mmap(nullptr, map_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (map == MAP_FAILED) return {};
  if (::mprotect(map, page_size(), PROT_NONE) != 0) {
    ::munmap(map, map_bytes);
    return {};
  }
  return {map, map_bytes};
}

void give_back_thread_stack(ThreadStack stack) {
  if (stack.map == nullptr) return;
  {
    Kept& k = kept();
    std::lock_guard lock(k.mutex);
    if (k.bytes + stack.map_bytes <= kKeptBytes) {
      k.stacks.push_back(stack);
      k.bytes += stack.map_bytes;
      return;
    }
  }
  ::munmap(stack.map, stack.map_bytes);
}

}  // namespace platform
