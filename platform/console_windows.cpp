/*
 * Answers whether standard output is a terminal, and reads and sets the console's text attributes.
 * Each call fetches the handle afresh through stdout_handle, and a null handle means no terminal,
 * no attributes and nothing to set.
 */
#include "platform/console.hpp"

#include <cstddef>
#include <initializer_list>

#include "platform/pty_pipe_name.hpp"
#include "platform/windows_api.hpp"
#include "text/utf8.hpp"

namespace platform {
namespace {

HANDLE stdout_handle() {
  // The API returns null when the process has no such handle and INVALID_HANDLE_VALUE on failure;
  // callers test only for null.
  HANDLE h = ::GetStdHandle(STD_OUTPUT_HANDLE);
  return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

// A pipe's name (FILE_NAME_INFO, at most 260 UTF-16 units), decoded with
// invalid units replaced; nothing when it cannot be read or is longer.
bool pipe_is_pty(HANDLE h) {
  if (::GetFileType(h) != FILE_TYPE_PIPE) return false;
  constexpr std::size_t kNameUnits = MAX_PATH;
  alignas(FILE_NAME_INFO) unsigned char buffer[sizeof(FILE_NAME_INFO) + kNameUnits * sizeof(WCHAR)];
  auto* info = reinterpret_cast<FILE_NAME_INFO*>(buffer);
  if (!::GetFileInformationByHandleEx(h, FileNameInfo, info, sizeof buffer)) return false;
  // FileNameLength counts bytes and the name has no terminator, so the view needs an explicit
  // length.
  const std::size_t units = info->FileNameLength / sizeof(WCHAR);
  if (units > kNameUnits) return false;
  return is_pty_pipe_name(text::decode_lossy(narrow(std::wstring_view(info->FileName, units))));
}

}  // namespace

bool stdout_is_terminal() {
  HANDLE h = stdout_handle();
  if (h == nullptr) return false;
  DWORD mode = 0;
  // GetConsoleMode succeeds only on a console; other handles get the pipe-name test.
  return ::GetConsoleMode(h, &mode) || pipe_is_pty(h);
}

std::optional<std::uint16_t> console_text_attributes() {
  HANDLE h = stdout_handle();
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (h == nullptr || !::GetConsoleScreenBufferInfo(h, &info)) return std::nullopt;
  return static_cast<std::uint16_t>(info.wAttributes);
}

void set_console_text_attributes(std::uint16_t attributes) {
  if (HANDLE h = stdout_handle()) (void)::SetConsoleTextAttribute(h, attributes);
}

}  // namespace platform
