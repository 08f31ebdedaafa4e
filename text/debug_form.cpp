#include "text/debug_form.hpp"

#include <array>
#include <cstdio>
#include <cstring>

#include "text/unicode_tables.hpp"
#include "text/utf16.hpp"
#include "text/utf8.hpp"

namespace text {
namespace {

enum class BadBytes { Replace, Hex };

void append_hex_escape(std::string& out, char32_t c) {
  char buffer[16];
  const int n = std::snprintf(buffer, sizeof buffer, "\\u{%x}", static_cast<unsigned>(c));
  out.append(buffer, static_cast<std::size_t>(n));
}

void append_byte_escape(std::string& out, unsigned char b) {
  constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[b >> 4];
  out += kDigits[b & 0xF];
}

// Two-character escapes; 0 when the character has none.
char short_escape(char32_t c) {
  switch (c) {
    case U'\\': return '\\';
    case U'"': return '"';
    case U'\n': return 'n';
    case U'\r': return 'r';
    case U'\t': return 't';
    case U'\0': return '0';
    default: return 0;
  }
}

bool plain_ascii(unsigned char b) { return b >= 0x20 && b < 0x7F && b != '\\' && b != '"'; }


// One character of a debug form; `utf8` is its own encoding when it has one.
void append_debug_char(std::string& out, char32_t c, std::string_view utf8) {
  if (const char e = short_escape(c)) {
    out += '\\';
    out += e;
  } else if (!is_printable(c) || is_grapheme_extend(c)) {
    append_hex_escape(out, c);
  } else if (!utf8.empty()) {
    out.append(utf8);
  } else {
    append_utf8(out, c);
  }
}

std::string quoted(std::string_view s, BadBytes bad) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  while (!s.empty()) {
    // Runs of ordinary ASCII are copied whole.
    std::size_t run = 0;
    while (run < s.size() && plain_ascii(static_cast<unsigned char>(s[run]))) ++run;
    out.append(s.substr(0, run));
    s.remove_prefix(run);
    if (s.empty()) break;

    const Utf8Step step = decode_step(s);
    const std::string_view bytes = s.substr(0, step.length);
    s.remove_prefix(step.length);
    if (step.valid) append_debug_char(out, step.code_point, bytes);
    else if (bad == BadBytes::Replace) out += "\xEF\xBF\xBD";
    else for (char b : bytes) append_byte_escape(out, static_cast<unsigned char>(b));
  }
  out += '"';
  return out;
}

// The code points of UTF-16 text; an unpaired surrogate stands as itself.
std::u32string code_points_of_utf16(std::u16string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size(); ++i) out += utf16_code_point(s, i);
  return out;
}

bool is_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// A path as the OS stores it: bytes on POSIX, shown as they are and, in the
// debug form, with bytes that are not UTF-8 as \xNN so no two paths look
// alike; UTF-16 on Windows, where an unpaired surrogate displays as U+FFFD
// and is written as \u{...} in the debug form.
[[maybe_unused]] std::string display_native(const std::string& s) { return decode_lossy(s); }
[[maybe_unused]] std::string debug_native(const std::string& s) { return quoted(s, BadBytes::Hex); }

// Only Windows stores paths as wide strings, whose units are UTF-16 there.
[[maybe_unused]] std::string display_native(const std::wstring& s) {
  return display_utf16_path(std::u16string(s.begin(), s.end()));
}
[[maybe_unused]] std::string debug_native(const std::wstring& s) {
  return debug_utf16_path(std::u16string(s.begin(), s.end()));
}

}  // namespace

std::string debug_text(std::string_view utf8) { return quoted(utf8, BadBytes::Replace); }

namespace {
struct Decimal {
  char digits[3];
  unsigned char length;
};
// Each byte's digits, copied from a table: whole outputs can be large.
constexpr auto kDecimals = [] {
  std::array<Decimal, 256> table{};
  for (unsigned b = 0; b < table.size(); ++b) {
    Decimal& d = table[b];
    if (b >= 100) d.digits[d.length++] = static_cast<char>('0' + b / 100);
    if (b >= 10) d.digits[d.length++] = static_cast<char>('0' + b / 10 % 10);
    d.digits[d.length++] = static_cast<char>('0' + b % 10);
  }
  return table;
}();
}  // namespace

std::size_t debug_bytes_size(std::string_view bytes) {
  std::size_t size = 2 + (bytes.empty() ? 0 : 2 * (bytes.size() - 1));
  for (char b : bytes) size += kDecimals[static_cast<unsigned char>(b)].length;
  return size;
}

void append_debug_bytes(std::string& out, std::string_view bytes) {
  const std::size_t size = debug_bytes_size(bytes);
  const std::size_t start = out.size();
  out.resize(start + size + 2);  // room for the last whole copy of three digits
  char* at = out.data() + start;
  *at++ = '[';
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i) *at++ = ',', *at++ = ' ';
    const Decimal& d = kDecimals[static_cast<unsigned char>(bytes[i])];
    std::memcpy(at, d.digits, 3);
    at += d.length;
  }
  *at = ']';
  out.resize(start + size);
}

std::string debug_bytes(std::string_view bytes) {
  std::string out;
  append_debug_bytes(out, bytes);
  return out;
}

std::string display_utf16_path(std::u16string_view units) {
  std::string out;
  for (char32_t c : code_points_of_utf16(units)) append_utf8(out, is_surrogate(c) ? U'\uFFFD' : c);
  return out;
}

std::string debug_utf16_path(std::u16string_view units) {
  std::string out = "\"";
  for (char32_t c : code_points_of_utf16(units)) append_debug_char(out, c, {});
  return out + '"';
}

std::string display_path(const std::filesystem::path& path) { return display_native(path.native()); }

std::string debug_path(const std::filesystem::path& path) { return debug_native(path.native()); }

}  // namespace text
