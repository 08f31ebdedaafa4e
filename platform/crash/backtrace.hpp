#pragma once
// The calling thread's stack, symbolized as far as the OS allows.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct StackFrame {
  const void* address = nullptr;       // return address (program counter)
  const void* symbol_start = nullptr;  // start of the enclosing function; null when unknown
  std::string function;                // demangled name; empty when unknown
  std::string module;                  // executable or library file; empty when unknown
  std::uintptr_t module_offset = 0;    // address relative to the module's load address
};

// Innermost first. The frame of capture_stack itself and the `skip` frames
// above it are left out.
std::vector<StackFrame> capture_stack(std::size_t skip = 0);

}  // namespace platform
