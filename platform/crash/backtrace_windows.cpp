/*
 * Captures the return addresses of the calling thread, then turns each into a StackFrame by asking
 * the loader for its module and the module's COFF table for its function. What cannot be found
 * stays empty, so a frame keeps at least its address. The frames up to capture_stack itself and
 * the skipped ones are dropped last, as finding them needs the symbols.
 */
#include "platform/crash/backtrace.hpp"

#include <algorithm>
#include <array>

#include "platform/compiler.hpp"
#include "platform/crash/detail/coff_symbols.hpp"
#include "platform/crash/detail/demangle.hpp"
#include "platform/files/os_string.hpp"
#include "platform/windows_api.hpp"

namespace platform {
namespace {

constexpr ULONG kMaxFrames = 62;  // RtlCaptureStackBackTrace takes fewer than 63

// `lookup` is the address that names the function: for a return address,
// one byte back, inside the call even when the call ends its function.
StackFrame describe(void* address, std::uintptr_t lookup) {
  StackFrame frame;
  frame.address = address;
  HMODULE module = nullptr;
  // UNCHANGED_REFCOUNT takes no reference on the module, so there is none to release.
  if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(lookup), &module))
    return frame;
  const auto base = reinterpret_cast<std::uintptr_t>(module);
  frame.module_offset = reinterpret_cast<std::uintptr_t>(address) - base;
  std::wstring file(MAX_PATH, L'\0');
  while (true) {
    const DWORD n = ::GetModuleFileNameW(module, file.data(), static_cast<DWORD>(file.size()));
    if (n == 0) return frame;
    // A result equal to the buffer size means the path was cut off: 260 units grow to 520, then
    // 1040, until it fits.
    if (n < file.size()) {
      file.resize(n);
      break;
    }
    file.resize(file.size() * 2);
  }
  frame.module = narrow(file);
  const CoffSymbol symbol = coff_function_at(std::filesystem::path(file), base, lookup);
  if (!symbol.name.empty()) {
    frame.function = demangle(symbol.name.c_str());
    frame.symbol_start = reinterpret_cast<const void*>(symbol.start);
  }
  return frame;
}

}  // namespace

JUX_NOINLINE std::vector<StackFrame> capture_stack(std::size_t skip) {
  std::array<void*, kMaxFrames> addresses{};
  const USHORT count = ::RtlCaptureStackBackTrace(0, kMaxFrames, addresses.data(), nullptr);
  std::vector<StackFrame> frames;
  frames.reserve(count);
  for (USHORT i = 0; i < count; ++i)
    frames.push_back(describe(addresses[i], reinterpret_cast<std::uintptr_t>(addresses[i]) - 1));
  const void* self = reinterpret_cast<const void*>(&capture_stack);
  // Stays 0 when no symbol matches. With this function at index 0 and a skip of 2, first becomes 1
  // and three frames go.
  std::size_t first = 0;
  for (std::size_t i = 0; i < frames.size() && i < 4; ++i)
    if (frames[i].symbol_start == self) first = i + 1;
  frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(std::min(first + skip, frames.size())));
  return frames;
}

}  // namespace platform
