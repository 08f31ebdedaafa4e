/*
 * Collects the calling thread's return addresses and turns one address into a module, offset and
 * function name. dladdr answers first, from the dynamic symbols; the module file's full symbol
 * table is searched only when dladdr knows the module but no function. Whatever neither can tell
 * keeps its empty default in the StackFrame.
 */
#include "platform/crash/detail/stack_frames.hpp"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>

#include "platform/compiler.hpp"
#include "platform/crash/detail/demangle.hpp"
#include "platform/crash/detail/elf_symbols.hpp"

namespace platform {

StackFrame describe_frame(void* address) {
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

// Inlined, this function would have no frame of its own, and the entry dropped below would be the
// caller's.
JUX_NOINLINE std::size_t stack_addresses(std::span<void*> addresses) {
  // One more, for this function's own frame.
  std::array<void*, 256> all{};
  // Room for 10 addresses asks for 11; the array caps the request at 256, so the caller gets at
  // most 255.
  const std::size_t wanted = std::min(addresses.size() + 1, all.size());
  const auto count = static_cast<std::size_t>(::backtrace(all.data(), static_cast<int>(wanted)));
  if (count == 0) return 0;
  std::copy(all.begin() + 1, all.begin() + static_cast<std::ptrdiff_t>(count), addresses.begin());
  return count - 1;
}

}  // namespace platform
