// The compiled terminal description reader: any bytes give a description or
// nothing, and what a description holds was in the bytes (names, strings).
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.hpp"
#include "runner/terminal/terminfo/terminfo_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::bytes_of(data, size);
  const auto description = runner::parse_terminal_description(bytes);
  if (!description) return 0;
  FUZZ_CHECK(!description->names.empty(), bytes);
  for (const auto& name : description->names) FUZZ_CHECK(bytes.find(name) != bytes.npos, name);
  for (const auto& [name, value] : description->strings) {
    FUZZ_CHECK(value.find('\0') == std::string::npos && bytes.find(value) != bytes.npos, name);
  }
  for (const auto& [name, value] : description->numbers) FUZZ_CHECK(value >= 0, name);
  for (const auto& [name, value] : description->flags) FUZZ_CHECK(value, name);
  return 0;
}
