#include "platform/crash/backtrace.hpp"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>

#include "platform/compiler.hpp"
#include "platform/crash/detail/demangle.hpp"
#include "platform/crash/detail/elf_symbols.hpp"

namespace platform {
namespace {

constexpr int kMaxFrames = 128;

StackFrame describe(void* address) {
  StackFrame frame;
  frame.address = address;
  Dl_info info{};
  if (::dladdr(address, &info) == 0) return frame;
  if (info.dli_fname) frame.module = info.dli_fname;
  if (info.dli_fbase)
    frame.module_offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
  if (info.dli_sname) {
    frame.function = demangle(info.dli_sname);
    frame.symbol_start = info.dli_saddr;
  } else if (info.dli_fname) {
    // Not exported: look in the file's full symbol table.
    const ElfSymbol symbol = elf_function_at(info.dli_fname, reinterpret_cast<std::uintptr_t>(info.dli_fbase),
                                             reinterpret_cast<std::uintptr_t>(address));
    if (!symbol.name.empty()) {
      frame.function = demangle(symbol.name.c_str());
      frame.symbol_start = reinterpret_cast<const void*>(symbol.start);
    }
  }
  return frame;
}

}  // namespace

JUX_NOINLINE std::vector<StackFrame> capture_stack(std::size_t skip) {
  std::array<void*, kMaxFrames> addresses{};
  const auto count = static_cast<std::size_t>(::backtrace(addresses.data(), kMaxFrames));
  std::vector<StackFrame> frames;
  frames.reserve(count);
  for (std::size_t i = 0; i < count; ++i) frames.push_back(describe(addresses[i]));
  // Frames up to this function's own go: how many stand above it depends on
  // the build (a sanitizer wraps backtrace in a frame of its own).
  const void* self = reinterpret_cast<const void*>(&capture_stack);
  std::size_t first = 1;
  for (std::size_t i = 0; i < frames.size() && i < 4; ++i)
    if (frames[i].symbol_start == self) first = i + 1;
  frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(std::min(first + skip, frames.size())));
  return frames;
}

}  // namespace platform
