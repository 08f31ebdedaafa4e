/*
 * Finds the function around an address by reading the COFF symbol table from the module's file.
 * load checks the headers, reads sections, symbols and strings, and keeps the function symbols
 * sorted by rva. coff_function_at loads a file on its first request, caches the result under a
 * mutex, and searches it by the address relative to the load base. A file that cannot be read or
 * parsed yields an empty table, which is cached too.
 */
#include "platform/crash/detail/coff_symbols.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

namespace platform {
namespace {

// The PE/COFF layouts, read field by field (little-endian, unaligned).
constexpr std::size_t kSymbolSize = 18;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::uint16_t kTypeFunction = 0x20;
constexpr std::uint8_t kClassExternal = 2, kClassStatic = 3;

struct Function {
  std::uint32_t rva;  // relative to the load base
  // COFF symbols are read without a size, so the section's end is the only upper bound for its
  // last function.
  std::uint32_t section_end;
  std::uint32_t name;  // offset in `names`
};

struct SymbolTable {
  std::vector<Function> functions;  // sorted by rva
  std::string names;                // NUL-separated
};

// Goes from the highest byte down: 78 56 34 12 gives 0x12345678. The cast keeps bytes from 0x80 up
// from being sign-extended.
std::uint32_t u32(const char* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}
std::uint16_t u16(const char* p) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8);
}

// A short read sets the stream's fail state and gives false; load stops at the first one.
bool read_at(std::ifstream& in, std::uint64_t offset, char* out, std::size_t size) {
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(out, static_cast<std::streamsize>(size));
  return static_cast<bool>(in);
}

SymbolTable load(const std::filesystem::path& file) {
  SymbolTable table;
  std::ifstream in(file, std::ios::binary);
  char dos[64];
  if (!read_at(in, 0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z') return table;
  const std::uint32_t pe = u32(dos + 0x3C);
  char header[24];
  if (!read_at(in, pe, header, sizeof header) || std::memcmp(header, "PE\0\0", 4) != 0) return table;
  const std::uint16_t section_count = u16(header + 6);
  const std::uint32_t symbols_at = u32(header + 12);
  const std::uint32_t symbol_count = u32(header + 16);
  const std::uint16_t optional_size = u16(header + 20);
  // The cap bounds the symbol buffer below: 2^24 records of 18 bytes are about 302 MB.
  if (symbols_at == 0 || symbol_count == 0 || symbol_count > (1u << 24)) return table;

  struct Section {
    std::uint32_t rva, size;
  };
  std::vector<char> raw_sections(std::size_t{section_count} * kSectionHeaderSize);
  // Section headers follow the 24 bytes of signature and file header and the optional header,
  // whose size varies.
  if (!read_at(in, pe + 24 + optional_size, raw_sections.data(), raw_sections.size())) return table;
  std::vector<Section> sections;
  for (std::size_t i = 0; i < section_count; ++i) {
    const char* s = raw_sections.data() + i * kSectionHeaderSize;
    sections.push_back({u32(s + 12), u32(s + 8)});
  }

  std::vector<char> symbols(std::size_t{symbol_count} * kSymbolSize);
  char string_size[4];
  if (!read_at(in, symbols_at, symbols.data(), symbols.size()) ||
      !read_at(in, symbols_at + symbols.size(), string_size, 4))
    return table;
  // The size field counts its own four bytes and name offsets start at it, so the table is read
  // again from there, size included.
  std::string strings(u32(string_size), '\0');
  if (strings.size() > 4 && !read_at(in, symbols_at + symbols.size(), strings.data(), strings.size())) return table;

  for (std::size_t i = 0; i < symbol_count; ++i) {
    const char* s = symbols.data() + i * kSymbolSize;
    // Section numbers start at 1; zero and negative ones mark undefined, absolute or debug
    // symbols, hence the signed type.
    const auto section = static_cast<std::int16_t>(u16(s + 12));
    const std::uint16_t type = u16(s + 14);
    const auto storage = static_cast<std::uint8_t>(s[16]);
    const auto aux = static_cast<std::uint8_t>(s[17]);
    if (type == kTypeFunction && (storage == kClassExternal || storage == kClassStatic) && section >= 1 &&
        static_cast<std::size_t>(section) <= sections.size()) {
      std::string name;
      // Four zero bytes mean a long name, held in the string table. Otherwise the name sits in the
      // record's eight bytes, with no terminator when it fills them.
      if (u32(s) == 0) {
        const std::uint32_t offset = u32(s + 4);
        if (offset < strings.size()) name = strings.c_str() + offset;
      } else {
        name.assign(s, strnlen(s, 8));
      }
      const Section& home = sections[static_cast<std::size_t>(section) - 1];
      table.functions.push_back({home.rva + u32(s + 8), home.rva + home.size,
                                 static_cast<std::uint32_t>(table.names.size())});
      table.names.append(name).push_back('\0');
    }
    // Auxiliary records take up symbol slots: a symbol at index 5 with one of them is followed by
    // the next symbol at 7.
    i += aux;
  }
  std::sort(table.functions.begin(), table.functions.end(),
            [](const Function& a, const Function& b) { return a.rva < b.rva; });
  return table;
}

}  // namespace

CoffSymbol coff_function_at(const std::filesystem::path& module_file, std::uintptr_t load_base,
                            std::uintptr_t address) {
  // Each module's table is read once and kept: traces are rare, files are few.
  static std::mutex mutex;
  // Never deleted, so lookups still work while static objects are being destroyed.
  static auto* tables = new std::map<std::filesystem::path, SymbolTable>;
  std::lock_guard lock(mutex);
  auto it = tables->find(module_file);
  if (it == tables->end()) it = tables->emplace(module_file, load(module_file)).first;
  const SymbolTable& table = it->second;

  if (address < load_base) return {};
  const std::uintptr_t rva = address - load_base;
  // Finds the first function past the address, so the one before it is the candidate: with starts
  // 0x1000 and 0x1400, 0x13ff belongs to 0x1000.
  auto after = std::upper_bound(table.functions.begin(), table.functions.end(), rva,
                                [](std::uintptr_t r, const Function& f) { return r < f.rva; });
  if (after == table.functions.begin()) return {};
  const Function& f = *std::prev(after);
  if (rva >= f.section_end) return {};
  return {std::string(table.names.c_str() + f.name), load_base + f.rva};
}

}  // namespace platform
