#pragma once
// One frame of a stack trace.

#include <cstdint>
#include <string>

namespace platform {

struct StackFrame {
  const void* address = nullptr;       // return address (program counter)
  const void* symbol_start = nullptr;  // start of the enclosing function; null when unknown
  std::string function;                // demangled name; empty when unknown
  std::string module;                  // executable or library file; empty when unknown
  std::uintptr_t module_offset = 0;    // address relative to the module's load address
};

}  // namespace platform
