/*
 * Decodes and encodes UTF-8 by hand. The validator and the lossy decoder walk the text alike: skip
 * a run of ASCII, let decode_step judge the sequence that follows, then advance by the length it
 * reports. That length is at least 1 even for ill-formed input, so the lossy loop always moves on.
 */
#include "text/utf8.hpp"

namespace text {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

unsigned char byte(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// The length of the ASCII run at the start of s.
std::size_t ascii_prefix(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && byte(s, i) < 0x80) ++i;
  return i;
}

}  // namespace

Utf8Step decode_step(std::string_view s) {
  const unsigned char lead = byte(s, 0);
  if (lead < 0x80) return {lead, 1, true};
  // Continuation count and the allowed range of the second byte, which is
  // what excludes overlong forms, surrogates and code points past U+10FFFF.
  std::size_t need = 0;
  unsigned char low = 0x80, high = 0xBF;
  char32_t cp = 0;
  // C0 and C1 could only begin overlong forms of ASCII, so they end in the error branch with stray
  // continuation bytes and F5 to FF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2, cp = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3, cp = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {U'\uFFFD', 1, false};
  }
  std::size_t i = 1;
  // A narrowed range holds for the second byte only, so the loop step widens it again. On failure
  // i counts the bytes accepted so far: E2 82 followed by z gives length 2, and z is decoded
  // afresh.
  for (; i <= need; ++i, low = 0x80, high = 0xBF) {
    if (i >= s.size() || byte(s, i) < low || byte(s, i) > high) return {U'\uFFFD', i, false};
    // For E2 82 AC, cp goes from 2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (byte(s, i) & 0x3F);
  }
  return {cp, i, true};
}

bool is_valid_utf8(std::string_view bytes) {
  while (!bytes.empty()) {
    bytes.remove_prefix(ascii_prefix(bytes));
    // The ASCII run may have used up the text, and decode_step reads the first byte unchecked.
    if (bytes.empty()) break;
    const Utf8Step step = decode_step(bytes);
    if (!step.valid) return false;
    bytes.remove_prefix(step.length);
  }
  return true;
}

std::string decode_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t good = 0;  // start of the run of valid bytes not yet copied
  std::size_t i = 0;
  while (i < bytes.size()) {
    i += ascii_prefix(bytes.substr(i));
    if (i == bytes.size()) break;
    const Utf8Step step = decode_step(bytes.substr(i));
    if (!step.valid) {
      // Valid bytes are copied in one piece when a bad subpart or the end is met. For a, 80, b
      // this appends a and the replacement at i = 1, and good becomes 2.
      out.append(bytes, good, i - good).append(kReplacement);
      good = i + step.length;
    }
    i += step.length;
  }
  out.append(bytes, good);
  return out;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace text
