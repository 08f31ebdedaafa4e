#pragma once
// UTF-8 validation and lossy decoding.

#include <cstddef>
#include <string>
#include <string_view>

namespace text {
bool is_valid_utf8(std::string_view bytes);
// Each maximal ill-formed subpart becomes one U+FFFD; everything else is kept.
std::string decode_lossy(std::string_view bytes);

// One step through UTF-8 text: a character, or the maximal ill-formed
// subpart that stands at the start (`valid` false, `code_point` U+FFFD).
struct Utf8Step {
  char32_t code_point;
  std::size_t length;  // bytes taken, at least 1
  bool valid;
};
// `bytes` must not be empty.
Utf8Step decode_step(std::string_view bytes);

// Appends the UTF-8 encoding of one scalar value; a lone surrogate code
// point gets the same three-byte form (WTF-8).
void append_utf8(std::string& out, char32_t c);
}  // namespace text
