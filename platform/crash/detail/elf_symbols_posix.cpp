/*
 * Finds the function around an address by reading the symbol table from a 64-bit ELF file. load
 * picks the first usable SHT_SYMTAB section, keeps its function symbols sorted by start, and
 * copies the string table that names them. elf_function_at caches one table per file name under a
 * mutex, failed loads included, and converts between run-time addresses and those in the file.
 */
#include "platform/crash/detail/elf_symbols.hpp"

#include <elf.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

namespace platform {
namespace {

struct Function {
  std::uintptr_t start;  // as the file states it
  std::uintptr_t size;
  std::uint32_t name;  // offset in `names`
};

struct SymbolTable {
  bool position_independent = true;  // addresses relative to the load base
  std::vector<Function> functions;   // sorted by start
  std::string names;
};

template <class T>
bool read_at(std::ifstream& in, std::uint64_t offset, T* out, std::size_t count = 1) {
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(sizeof(T) * count));
  return static_cast<bool>(in);
}

SymbolTable load(const std::string& file) {
  SymbolTable table;
  std::ifstream in(file, std::ios::binary);
  if (!in) in.open("/proc/self/exe", std::ios::binary);  // the program named relative to a cwd it left
  Elf64_Ehdr header{};
  // Other classes and header sizes are turned away, as the reads below fill Elf64 structs
  // directly.
  if (!read_at(in, 0, &header) || std::char_traits<char>::compare(reinterpret_cast<const char*>(header.e_ident), ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr))
    return table;
  table.position_independent = header.e_type == ET_DYN;
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  if (sections.empty() || !read_at(in, header.e_shoff, sections.data(), sections.size())) return table;
  for (const Elf64_Shdr& section : sections) {
    // sh_link is the index of the section holding this table's names.
    if (section.sh_type != SHT_SYMTAB || section.sh_link >= sections.size()) continue;
    const Elf64_Shdr& strings = sections[section.sh_link];
    std::vector<Elf64_Sym> symbols(section.sh_size / sizeof(Elf64_Sym));
    table.names.resize(strings.sh_size);
    if (!read_at(in, section.sh_offset, symbols.data(), symbols.size()) ||
        !read_at(in, strings.sh_offset, table.names.data(), table.names.size()))
      return SymbolTable{};
    for (const Elf64_Sym& s : symbols)
      if (ELF64_ST_TYPE(s.st_info) == STT_FUNC && s.st_value != 0 && s.st_name < table.names.size())
        table.functions.push_back({s.st_value, s.st_size, s.st_name});
    std::sort(table.functions.begin(), table.functions.end(),
              [](const Function& a, const Function& b) { return a.start < b.start; });
    break;
  }
  return table;
}

}  // namespace

ElfSymbol elf_function_at(const std::string& module_file, std::uintptr_t load_base, std::uintptr_t address) {
  // Each module's table is read once and kept: traces are rare, files are few.
  static std::mutex mutex;
  static auto* tables = new std::map<std::string, SymbolTable>;
  std::lock_guard lock(mutex);
  auto it = tables->find(module_file);
  if (it == tables->end()) it = tables->emplace(module_file, load(module_file)).first;
  const SymbolTable& table = it->second;

  // Files with fixed addresses run where they state, so nothing is subtracted. Otherwise a base of
  // 0x7f0000000000 turns 0x7f0000001139 into 0x1139.
  const std::uintptr_t base = table.position_independent ? load_base : 0;
  const std::uintptr_t key = address - base;
  auto after = std::upper_bound(table.functions.begin(), table.functions.end(), key,
                                [](std::uintptr_t k, const Function& f) { return k < f.start; });
  if (after == table.functions.begin()) return {};
  const Function& f = *std::prev(after);
  // A symbol of size 0 counts as one byte and matches only its exact start. Addresses in gaps
  // between functions get no name.
  if (key >= f.start + std::max<std::uintptr_t>(f.size, 1)) return {};
  return {std::string(table.names.c_str() + f.name), f.start + base};
}

}  // namespace platform
