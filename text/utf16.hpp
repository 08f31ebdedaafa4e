#pragma once
// UTF-16 code units read as code points, for the debug forms of Windows
// paths and for turning the Windows API's strings into WTF-8.

#include <cstddef>
#include <string_view>

namespace text {

// The code point of the unit at `i`: a surrogate pair read as one, `i` then
// moved onto its second unit; an unpaired surrogate stands as itself.
template <class Unit>
char32_t utf16_code_point(std::basic_string_view<Unit> units, std::size_t& i) {
  const auto c = static_cast<char32_t>(units[i]);
  if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
    return 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(units[++i]) - 0xDC00);
  return c;
}

}  // namespace text
