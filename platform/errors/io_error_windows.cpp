// Error codes of Windows: GetLastError values, FormatMessageW texts and the
// kind table.
#include <optional>
#include <string>

#include "platform/errors/detail/windows_error_kinds.hpp"
#include "platform/errors/io_error.hpp"
#include "platform/windows_api.hpp"
#include "text/utf8.hpp"

namespace platform {
namespace {

constexpr DWORD kNtStatusFacility = 0x10000000;
// Counted in wchar_t units, as FormatMessageW expects, not in bytes.
constexpr DWORD kBufferUnits = 2048;

// UTF-16 to UTF-8; nothing when the text holds an unpaired surrogate.
std::optional<std::string> to_utf8(const wchar_t* units, std::size_t length) {
  std::string out;
  for (std::size_t i = 0; i < length; ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      // A high surrogate needs a low one right after it; the length test comes first so that the
      // last unit never reads past the end.
      if (i + 1 >= length || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return std::nullopt;
      // Joins the pair and steps over its second unit: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(units[++i]) - 0xDC00);
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return std::nullopt;
    }
    text::append_utf8(out, c);
  }
  return out;
}

}  // namespace

IoError IoError::last_os_error() { return os(static_cast<std::int32_t>(::GetLastError())); }

std::string system_message(std::int32_t code) {
  DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  DWORD id = static_cast<DWORD>(code);
  HMODULE module = nullptr;
  // NT status codes: NTDLL's message table is searched too.
  if (id & kNtStatusFacility) {
    module = ::GetModuleHandleW(L"NTDLL.DLL");
    if (module) {
      flags |= FORMAT_MESSAGE_FROM_HMODULE;
      // The table is keyed without this bit: 0xD0000022 is looked up as 0xC0000022.
      id &= ~kNtStatusFacility;
    }
  }
  wchar_t buffer[kBufferUnits];
  DWORD length = ::FormatMessageW(flags, module, id, 0, buffer, kBufferUnits, nullptr);
  // Zero means no text was found, so the number itself is reported.
  if (length == 0) {
    return "OS Error " + std::to_string(code) + " (FormatMessageW() returned error " +
           std::to_string(::GetLastError()) + ")";
  }
  // System messages usually end in a line break; trimming it lets callers append text on the same
  // line. The range covers tab to carriage return, and the length test stops at an all-blank
  // message.
  while (length > 0 && (buffer[length - 1] == L' ' || (buffer[length - 1] >= L'\t' && buffer[length - 1] <= L'\r')))
    --length;
  const auto text = to_utf8(buffer, length);
  if (!text) return "OS Error " + std::to_string(code) + " (FormatMessageW() returned invalid UTF-16)";
  return *text;
}

IoErrorKind kind_of(std::int32_t code) { return windows_error_kind(code); }

}  // namespace platform
