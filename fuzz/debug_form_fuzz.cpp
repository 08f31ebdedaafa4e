// The debug and display forms: each debug form reads back, through its
// escapes, as what it shows (text as its lossy UTF-8, bytes and paths
// exactly, UTF-16 with unpaired surrogates as themselves), and holds no raw
// control character.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/fuzz_check.hpp"
#include "text/debug_form.hpp"
#include "text/utf8.hpp"

namespace {

// The bytes a quoted debug form stands for: \xNN as that byte, \u{..} as
// the character's UTF-8 (WTF-8 for a surrogate). Nothing when it is not a
// well-formed debug form.
std::optional<std::string> unescape(std::string_view form) {
  if (form.size() < 2 || form.front() != '"' || form.back() != '"') return std::nullopt;
  form = form.substr(1, form.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < form.size(); ++i) {
    const unsigned char c = form[i];
    if (c == '"' || c < 0x20 || c == 0x7F) return std::nullopt;
    if (c != '\\') {
      out += form[i];
      continue;
    }
    if (++i == form.size()) return std::nullopt;
    switch (form[i]) {
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '0': out += '\0'; break;
      case 'x': {
        unsigned byte = 0;
        if (i + 2 >= form.size() || std::from_chars(&form[i + 1], &form[i + 3], byte, 16).ptr != &form[i + 3])
          return std::nullopt;
        out += static_cast<char>(byte);
        i += 2;
        break;
      }
      case 'u': {
        const auto close = form.find('}', i);
        if (i + 1 >= form.size() || form[i + 1] != '{' || close == form.npos) return std::nullopt;
        unsigned code = 0;
        if (std::from_chars(&form[i + 2], &form[close], code, 16).ptr != &form[close] || code > 0x10FFFF)
          return std::nullopt;
        text::append_utf8(out, static_cast<char32_t>(code));
        i = close;
        break;
      }
      default: return std::nullopt;
    }
  }
  return out;
}

// The bytes of "[1, 2, 3]".
std::optional<std::string> byte_list(std::string_view form) {
  if (form.size() < 2 || form.front() != '[' || form.back() != ']') return std::nullopt;
  form = form.substr(1, form.size() - 2);
  std::string out;
  while (!form.empty()) {
    unsigned byte = 256;
    const auto [end, ec] = std::from_chars(form.data(), form.data() + form.size(), byte);
    if (ec != std::errc() || byte > 255) return std::nullopt;
    out += static_cast<char>(byte);
    form.remove_prefix(end - form.data());
    if (form.empty()) break;
    if (!form.starts_with(", ") || form.size() == 2) return std::nullopt;
    form.remove_prefix(2);
  }
  return out;
}

// UTF-16 as WTF-8: pairs joined, a surrogate alone encoded as itself; or
// with each lone surrogate as U+FFFD.
std::string utf16_bytes(std::u16string_view units, bool replace_lone) {
  std::string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    else if (c >= 0xD800 && c <= 0xDFFF && replace_lone)
      c = 0xFFFD;
    text::append_utf8(out, c);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::bytes_of(data, size);

  const std::string debug_text = text::debug_text(bytes);
  FUZZ_CHECK(text::is_valid_utf8(debug_text), debug_text);
  FUZZ_CHECK(unescape(debug_text) == text::decode_lossy(bytes), debug_text);

  const std::string debug_bytes = text::debug_bytes(bytes);
  FUZZ_CHECK(byte_list(debug_bytes) == std::string(bytes), debug_bytes);

  if (bytes.find('\0') == bytes.npos) {
    const std::filesystem::path path{std::string(bytes)};
    FUZZ_CHECK(text::display_path(path) == text::decode_lossy(bytes), bytes);
    const std::string debug_path = text::debug_path(path);
    FUZZ_CHECK(unescape(debug_path) == std::string(bytes), debug_path);
  }

  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  const std::string display_utf16 = text::display_utf16_path(units);
  FUZZ_CHECK(text::is_valid_utf8(display_utf16), display_utf16);
  FUZZ_CHECK(display_utf16 == utf16_bytes(units, true), display_utf16);
  const std::string debug_utf16 = text::debug_utf16_path(units);
  FUZZ_CHECK(text::is_valid_utf8(debug_utf16), debug_utf16);
  FUZZ_CHECK(unescape(debug_utf16) == utf16_bytes(units, false), debug_utf16);
  return 0;
}
