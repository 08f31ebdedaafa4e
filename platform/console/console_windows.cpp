/*
 * Answers questions about the console through the process's standard handles, and reads single
 * keys by switching the input mode for the length of one read. The mode to return to is kept in
 * shared state, so that restore_terminal_input can put it back from another thread while read_key
 * is still waiting.
 */
#include "platform/console/console.hpp"

#include <atomic>
#include <cstddef>
#include <initializer_list>

#include "platform/console/detail/pty_pipe_name.hpp"
#include "platform/files/os_string.hpp"
#include "platform/windows_api.hpp"
#include "text/utf8.hpp"

namespace platform {
namespace {

// The console's input mode while read_key has changed it.
DWORD g_saved_input_mode = 0;
std::atomic<bool> g_input_changed{false};

HANDLE stdin_handle() {
  HANDLE h = ::GetStdHandle(STD_INPUT_HANDLE);
  // A process may have no such handle (null) or the lookup may fail; both become null, so callers
  // test one value.
  return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

HANDLE stdout_handle() {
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
  // FileNameLength counts bytes and the name has no terminating null, so the length in units
  // bounds the view.
  const std::size_t units = info->FileNameLength / sizeof(WCHAR);
  if (units > kNameUnits) return false;
  return is_pty_pipe_name(text::decode_lossy(narrow(std::wstring_view(info->FileName, units))));
}

}  // namespace

bool stdout_is_terminal() {
  HANDLE h = stdout_handle();
  if (h == nullptr) return false;
  DWORD mode = 0;
  // GetConsoleMode fails for files and pipes; the name test then lets MSYS and Cygwin terminals
  // count.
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

bool stdin_is_terminal() {
  HANDLE h = stdin_handle();
  DWORD mode = 0;
  // Pseudo-terminal pipes do not count here, since read_key needs a console mode to change.
  return h != nullptr && ::GetConsoleMode(h, &mode);
}

void discard_typed_input() {
  if (HANDLE h = stdin_handle()) (void)::FlushConsoleInputBuffer(h);
}

std::optional<char32_t> read_key() {
  HANDLE h = stdin_handle();
  DWORD saved = 0;
  if (h == nullptr || !::GetConsoleMode(h, &saved)) return std::nullopt;
  g_saved_input_mode = saved;
  // Raised before the mode changes, so an interruption in between still restores; setting the
  // saved mode again does no harm.
  g_input_changed.store(true);
  // Without processed input, Ctrl-C is a key like the others.
  if (!::SetConsoleMode(h, saved & ~DWORD{ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT})) {
    g_input_changed.store(false);
    return std::nullopt;
  }
  WCHAR unit = 0;
  DWORD read = 0;
  const BOOL ok = ::ReadConsoleW(h, &unit, 1, &read, nullptr);
  // Comes before the result is examined, so a failed read also leaves the console as it was.
  restore_terminal_input();
  if (!ok || read != 1) return std::nullopt;
  return char32_t{unit};
}

void restore_terminal_input() {
  // The exchange lets only one caller restore, whether read_key or an interrupting thread gets
  // here first.
  if (!g_input_changed.exchange(false)) return;
  if (HANDLE h = stdin_handle()) (void)::SetConsoleMode(h, g_saved_input_mode);
}

}  // namespace platform
