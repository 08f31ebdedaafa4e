#pragma once
// Function names from an ELF file's full symbol table, which also holds the
// functions that the dynamic table leaves out (internal ones, lambdas).

#include <cstdint>
#include <string>

namespace platform {

struct ElfSymbol {
  std::string name;  // mangled
  std::uintptr_t start = 0;  // run-time address
};

// The function of a module loaded at `load_base` that holds `address`;
// empty name when the file has no symbol table or no such function.
ElfSymbol elf_function_at(const std::string& module_file, std::uintptr_t load_base, std::uintptr_t address);

}  // namespace platform
