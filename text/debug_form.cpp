#include "text/debug_form.hpp"

#include <cstdio>

#include "text/unicode_tables.hpp"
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
    if (!step.valid) {
      if (bad == BadBytes::Replace) out += "\xEF\xBF\xBD";
      else for (char b : bytes) append_byte_escape(out, static_cast<unsigned char>(b));
    } else if (const char e = short_escape(step.code_point)) {
      out += '\\';
      out += e;
    } else if (!is_printable(step.code_point) || is_grapheme_extend(step.code_point)) {
      append_hex_escape(out, step.code_point);
    } else {
      out.append(bytes);
    }
  }
  out += '"';
  return out;
}

}  // namespace

std::string debug_text(std::string_view utf8) { return quoted(utf8, BadBytes::Replace); }

std::string debug_bytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 5 + 2);
  out += '[';
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i) out += ", ";
    out += std::to_string(static_cast<unsigned char>(bytes[i]));
  }
  out += ']';
  return out;
}

// POSIX paths are bytes: shown as stored, decoded lossily for display; the
// debug form keeps bytes that are not UTF-8 as \xNN so no two paths look alike.
std::string display_path(const std::filesystem::path& path) { return decode_lossy(path.native()); }

std::string debug_path(const std::filesystem::path& path) { return quoted(path.native(), BadBytes::Hex); }

}  // namespace text
