// The argument split and the option parsing. Input: one flag byte (bit 0:
// unstable options allowed), then the arguments, separated by NUL bytes.
// Every list gets a record or one of the parser's known messages, the
// parser agrees with the split, and a record holds what the split found.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "fuzz/fuzz_check.hpp"
#include "runner/test/option_parse_check.hpp"

namespace {

std::string shown(const std::vector<std::string>& args) {
  std::string out;
  for (const auto& a : args) out += "[" + a + "] ";
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // Only the unstable switch varies here; the settings have a target of their own.
  static const runner::EnvSnapshot settings[] = {option_parse_check::settings(false), option_parse_check::settings(true)};
  const bool unstable = data[0] & 1;
  std::vector<std::string> args{"golden_jux"};
  for (auto& piece : fuzz::pieces(fuzz::bytes_of(data + 1, size - 1), 24)) args.push_back(std::move(piece));

  const auto problem = option_parse_check::problem(args, settings[unstable]);
  FUZZ_CHECK(!problem, *problem + " for " + shown(args));
  return 0;
}
