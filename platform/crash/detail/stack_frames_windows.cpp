#include "platform/crash/detail/stack_frames.hpp"

#include <algorithm>
#include <array>

#include "platform/compiler.hpp"
#include "platform/crash/detail/coff_symbols.hpp"
#include "platform/crash/detail/demangle.hpp"
#include "platform/files/os_string.hpp"
#include "platform/windows_api.hpp"

namespace platform {
namespace {

// With the frames it skips, RtlCaptureStackBackTrace takes fewer than 63.
constexpr std::size_t kMaxFrames = 61;

}  // namespace

StackFrame describe_frame(void* address) {
  // The address that names the function: for a return address, one byte
  // back, inside the call even when the call ends its function.
  const std::uintptr_t lookup = reinterpret_cast<std::uintptr_t>(address) - 1;
  StackFrame frame;
  frame.address = address;
  HMODULE module = nullptr;
  if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(lookup), &module))
    return frame;
  const auto base = reinterpret_cast<std::uintptr_t>(module);
  frame.module_offset = reinterpret_cast<std::uintptr_t>(address) - base;
  std::wstring file(MAX_PATH, L'\0');
  while (true) {
    const DWORD n = ::GetModuleFileNameW(module, file.data(), static_cast<DWORD>(file.size()));
    if (n == 0) return frame;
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

// The capture skips this function's own frame.
JUX_NOINLINE std::size_t stack_addresses(std::span<void*> addresses) {
  const auto wanted = static_cast<ULONG>(std::min<std::size_t>(addresses.size(), kMaxFrames));
  return ::RtlCaptureStackBackTrace(1, wanted, addresses.data(), nullptr);
}

}  // namespace platform
