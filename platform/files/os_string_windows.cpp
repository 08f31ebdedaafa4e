/*
 * Converts between the UTF-16 of Windows paths and the byte strings used elsewhere, one code point
 * at a time.
 */
#include "platform/files/os_string.hpp"

#include "platform/windows_api.hpp"
#include "text/utf16.hpp"
#include "text/utf8.hpp"

namespace platform {
namespace {

void append_utf16(std::wstring& out, char32_t c) {
  if (c < 0x10000) {
    // A lone surrogate passes here as one unit, which lets narrow() and wide() round-trip it.
    out += static_cast<wchar_t>(c);
  } else {
    // U+1F600 leaves 0xF600: the top bits 0x3D give 0xD83D, the low ten bits 0x200 give 0xDE00.
    c -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (c >> 10));
    out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
  }
}

}  // namespace

std::string narrow(std::wstring_view units) {
  std::string out;
  out.reserve(units.size());
  // A lone surrogate gets its WTF-8 form.
  for (std::size_t i = 0; i < units.size(); ++i) text::append_utf8(out, text::utf16_code_point(units, i));
  return out;
}

// Each byte that starts no well-formed sequence stands for itself (as
// U+0080..U+00FF would); WTF-8 from narrow() never holds such bytes.
std::wstring wide(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  auto cont = [&](std::size_t at) {
    return at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
  };
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t need = lead < 0x80 ? 0 : lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : 4;
    bool ok = need < 4;
    // cont() is false past the end, so a sequence cut off there fails without reading beyond the
    // view.
    for (std::size_t k = 1; ok && k <= need; ++k) ok = cont(i + k);
    if (!ok) {
      out += static_cast<wchar_t>(lead);
      // Only the lead is used up; the bytes after it are tried afresh as leads.
      ++i;
      continue;
    }
    char32_t c = need == 0 ? lead : need == 1 ? lead & 0x1F : need == 2 ? lead & 0x0F : lead & 0x07;
    // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    for (std::size_t k = 1; k <= need; ++k) c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    append_utf16(out, c);
    i += need + 1;
  }
  return out;
}

std::string os_string(const std::filesystem::path& path) { return narrow(path.native()); }
std::filesystem::path path_from_os_string(std::string_view bytes) { return std::filesystem::path(wide(bytes)); }

}  // namespace platform
