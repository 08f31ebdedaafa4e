// The exit-code golden reader: white space trimmed by the Unicode property,
// then a strict 32-bit decimal. Held against a plain reading of the bytes.
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/fuzz_check.hpp"
#include "golden/golden_files.hpp"
#include "text/parse_int.hpp"
#include "text/utf8.hpp"

namespace {

// The characters with the White_Space property.
bool white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::u32string code_points(std::string_view utf8) {
  std::u32string out;
  while (!utf8.empty()) {
    const auto step = text::decode_step(utf8);
    out += step.code_point;
    utf8.remove_prefix(step.length);
  }
  return out;
}

// An optional sign, then decimal digits, within 32 bits.
std::optional<std::int32_t> plain_i32(std::string_view v) {
  bool negative = false;
  if (v.starts_with('+') || v.starts_with('-')) {
    negative = v[0] == '-';
    v.remove_prefix(1);
  }
  if (v.empty()) return std::nullopt;
  std::int64_t n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
    if (n > std::int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  if (negative) n = -n;
  if (n > INT32_MAX || n < INT32_MIN) return std::nullopt;
  return static_cast<std::int32_t>(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::bytes_of(data, size);
  std::optional<std::int32_t> want;
  if (text::is_valid_utf8(bytes)) {
    const std::string_view trimmed = golden::trim_white_space(bytes);
    // A part of the text, with only white space cut, and none left at either end.
    FUZZ_CHECK(trimmed.data() >= bytes.data() && trimmed.data() + trimmed.size() <= bytes.data() + bytes.size(),
               bytes);
    const std::string_view before = bytes.substr(0, trimmed.data() - bytes.data());
    const std::string_view after = bytes.substr(before.size() + trimmed.size());
    for (char32_t c : code_points(before) + code_points(after)) FUZZ_CHECK(white_space(c), bytes);
    const auto inner = code_points(trimmed);
    FUZZ_CHECK(inner.empty() || (!white_space(inner.front()) && !white_space(inner.back())), bytes);

    want = plain_i32(trimmed);
    const auto parsed = text::parse_i32(trimmed);
    FUZZ_CHECK(parsed.ok() == want.has_value() && (!want || parsed.value() == *want), trimmed);
  }
  if (want) {
    FUZZ_CHECK(golden::holds_exit_code(bytes, *want), bytes);
    FUZZ_CHECK(!golden::holds_exit_code(bytes, static_cast<std::int32_t>(static_cast<std::uint32_t>(*want) + 1)),
               bytes);
  } else {
    FUZZ_CHECK(!golden::holds_exit_code(bytes, 0) && !golden::holds_exit_code(bytes, 1), bytes);
  }
  return 0;
}
