#pragma once
// Function names from a PE file's COFF symbol table, which a MinGW build
// keeps in the executable unless it is stripped; it names every function,
// internal ones and lambdas included.

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

struct CoffSymbol {
  std::string name;  // mangled
  std::uintptr_t start = 0;  // run-time address
};

// The function of the module loaded at `load_base` that holds `address`:
// the last function symbol at or below it, within its section. Empty name
// when the file has no symbol table.
CoffSymbol coff_function_at(const std::filesystem::path& module_file, std::uintptr_t load_base,
                            std::uintptr_t address);

}  // namespace platform
