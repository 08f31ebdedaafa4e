#include "platform/crash/backtrace.hpp"

#include <algorithm>
#include <array>

#include "platform/compiler.hpp"
#include "platform/crash/detail/stack_frames.hpp"

namespace platform {
namespace {
constexpr std::size_t kMaxFrames = 128;
}  // namespace

JUX_NOINLINE std::vector<StackFrame> capture_stack(std::size_t skip) {
  std::array<void*, kMaxFrames> addresses{};
  const std::size_t count = stack_addresses(addresses);
  std::vector<StackFrame> frames;
  frames.reserve(count);
  for (std::size_t i = 0; i < count; ++i) frames.push_back(describe_frame(addresses[i]));
  // Frames up to this function's own go: how many stand above it depends on
  // the build (a sanitizer wraps the system's capture in a frame of its own).
  const void* self = reinterpret_cast<const void*>(&capture_stack);
  std::size_t first = 1;
  for (std::size_t i = 0; i < frames.size() && i < 4; ++i)
    if (frames[i].symbol_start == self) first = i + 1;
  frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(std::min(first + skip, frames.size())));
  return frames;
}

}  // namespace platform
