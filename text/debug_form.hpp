#pragma once
// Display and debug forms of plain values, as failure messages show them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace text {
// "\"a\\n\"": quotes, escapes \\ \" \n \r \t \0, \u{..} for characters that
// are not printable or are grapheme extenders. Input is UTF-8 (decoded
// lossily if it is not).
std::string debug_text(std::string_view utf8);
// "[97, 98, 10]".
std::string debug_bytes(std::string_view bytes);
// The same appended to `out`, which grows once (reserve room first to
// build a larger text without growing it again).
void append_debug_bytes(std::string& out, std::string_view bytes);
// The size of debug_bytes(bytes), without making it.
std::size_t debug_bytes_size(std::string_view bytes);
// A path as stored: POSIX bytes are decoded lossily for display, and bytes
// that are not UTF-8 are written as \xNN in the debug form.
std::string display_path(const std::filesystem::path& path);
std::string debug_path(const std::filesystem::path& path);
// A path stored as UTF-16 (Windows): an unpaired surrogate displays as
// U+FFFD and is written as \u{d800} in the debug form.
std::string display_utf16_path(std::u16string_view units);
std::string debug_utf16_path(std::u16string_view units);
}  // namespace text
