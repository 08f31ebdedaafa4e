#pragma once
// UTF-8 validation and lossy decoding.

#include <string>
#include <string_view>

namespace text {
bool is_valid_utf8(std::string_view bytes);
// Each maximal ill-formed subpart becomes one U+FFFD; everything else is kept.
std::string decode_lossy(std::string_view bytes);
}  // namespace text
