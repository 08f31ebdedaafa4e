#pragma once
// Reader of compiled terminal descriptions (the compiled format of term(5)):
// legacy 16-bit numbers (magic 0432) and 32-bit numbers (magic 01036), with
// the extended capabilities that may follow the standard ones.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runner {

struct TerminalDescription {
  std::vector<std::string> names;  // the names line split at '|'
  // Capabilities by short name; absent and cancelled ones are left out.
  std::map<std::string, bool, std::less<>> flags;
  std::map<std::string, std::int32_t, std::less<>> numbers;
  std::map<std::string, std::string, std::less<>> strings;

  bool flag(std::string_view name) const;
  std::optional<std::int32_t> number(std::string_view name) const;
  const std::string* string(std::string_view name) const;
};

// Nothing when the bytes are not a well-formed compiled entry.
std::optional<TerminalDescription> parse_terminal_description(std::string_view bytes);

// Nothing when the file cannot be read or is not well-formed.
std::optional<TerminalDescription> read_terminal_description(const std::filesystem::path& path);

}  // namespace runner
