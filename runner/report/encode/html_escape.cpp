/*
 * Turns arbitrary bytes into HTML text, with what would not show written as visible escapes.
 * Printable ASCII is handled directly; other input is decoded one step at a time and is copied,
 * escaped as a code point, or escaped byte by byte when ill-formed. Each pass drops the bytes it
 * used, and the loop ends once none are left.
 */
#include "runner/report/encode/html_escape.hpp"

#include <cstdio>

#include "text/utf8.hpp"

namespace runner {
namespace {

// Characters that HTML forbids in a document or that would not show.
bool shown_escaped(char32_t c) {
  if (c == '\t' || c == '\n') return false;
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
  // Noncharacters: U+FDD0 to U+FDEF, and the last two code points of each plane.
  return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// The escape goes in as it is, so callers must pass text without HTML special characters.
void append_escape(std::string& out, std::string_view escape) {
  out += "<span class=\"esc\">";
  out += escape;
  out += "</span>";
}

void append_code_point_escape(std::string& out, char32_t c) {
  char buffer[16];
  if (c == 0) {
    append_escape(out, "\\0");
  } else if (c == '\r') {
    append_escape(out, "\\r");
  } else {
    std::snprintf(buffer, sizeof buffer, "\\u{%x}", static_cast<unsigned>(c));
    append_escape(out, buffer);
  }
}

// The bytes of one ill-formed step share a single span, so E2 82 gives \xe2\x82.
void append_byte_escapes(std::string& out, std::string_view bytes) {
  std::string escape;
  char buffer[5];
  for (unsigned char byte : bytes) {
    std::snprintf(buffer, sizeof buffer, "\\x%02x", byte);
    escape += buffer;
  }
  append_escape(out, escape);
}

}  // namespace

void append_html_text(std::string& out, std::string_view bytes) {
  // A lower bound, since no input byte yields less than one output byte; escapes can still make
  // the string grow.
  out.reserve(out.size() + bytes.size());
  while (!bytes.empty()) {
    const char c = bytes.front();
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
      }
      bytes.remove_prefix(1);
      continue;
    }
    const text::Utf8Step step = text::decode_step(bytes);
    if (!step.valid) {
      append_byte_escapes(out, bytes.substr(0, step.length));
    } else if (shown_escaped(step.code_point)) {
      append_code_point_escape(out, step.code_point);
    } else {
      out.append(bytes.substr(0, step.length));
    }
    bytes.remove_prefix(step.length);
  }
}

std::string html_text(std::string_view bytes) {
  std::string out;
  append_html_text(out, bytes);
  return out;
}

}  // namespace runner
