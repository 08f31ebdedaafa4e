/*
 * Checks which standard output handles count as a terminal, and what the console attribute calls
 * do when that output is a plain file. The tests put a pipe, a file or a null handle in the
 * process-wide standard output slot, ask the platform code, then restore the saved handle. That
 * slot is shared by the whole process, so each swap must be undone before the next test.
 */
#include "platform/console/console.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/handle.hpp"
#include "platform/windows_api.hpp"
#include "test_support/scratch_dir.hpp"

namespace {

// Standard output pointed at `handle` while `probe` runs.
bool terminal_with_stdout(HANDLE handle) {
  const HANDLE saved = ::GetStdHandle(STD_OUTPUT_HANDLE);
  ::SetStdHandle(STD_OUTPUT_HANDLE, handle);
  const bool terminal = platform::stdout_is_terminal();
  ::SetStdHandle(STD_OUTPUT_HANDLE, saved);
  return terminal;
}

// The server end must exist first: opening the client end with OPEN_EXISTING finds no pipe
// otherwise. Both ends stay open while the client is examined.
bool pipe_is_terminal(const std::wstring& name) {
  const std::wstring path = L"\\\\.\\pipe\\" + name;
  platform::Handle server(::CreateNamedPipeW(path.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE, 1, 4096, 4096, 0,
                                             nullptr));
  EXPECT_TRUE(server.valid());
  platform::Handle client(
      ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  EXPECT_TRUE(client.valid());
  return terminal_with_stdout(client.get());
}

TEST(IsTerminal, MsysAndCygwinPtyPipesAreTerminals) {
  EXPECT_TRUE(pipe_is_terminal(L"msys-1888ae32e00d56aa-pty0-to-master"));
  EXPECT_TRUE(pipe_is_terminal(L"cygwin-e022582115c10879-pty1-to-master"));
  // The msys prefix alone is not enough: this name has no pty part.
  EXPECT_FALSE(pipe_is_terminal(L"msys-1888ae32e00d56aa-pipe-0x1"));
  EXPECT_FALSE(pipe_is_terminal(L"jux-other-pipe"));
}

TEST(IsTerminal, FilesAndMissingHandlesAreNot) {
  const test_support::ScratchDir dir("jux_console_");
  platform::Handle file(::CreateFileW((dir / "out.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file.valid());
  EXPECT_FALSE(terminal_with_stdout(file.get()));
  EXPECT_FALSE(terminal_with_stdout(nullptr));
}

TEST(ConsoleAttributes, NoneWithoutAConsole) {
  const test_support::ScratchDir dir("jux_console_");
  platform::Handle file(::CreateFileW((dir / "out.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  const HANDLE saved = ::GetStdHandle(STD_OUTPUT_HANDLE);
  ::SetStdHandle(STD_OUTPUT_HANDLE, file.get());
  // EXPECT rather than ASSERT, because an early return would skip restoring standard output.
  EXPECT_EQ(platform::console_text_attributes(), std::nullopt);
  platform::set_console_text_attributes(2);  // ignored
  ::SetStdHandle(STD_OUTPUT_HANDLE, saved);
}

}  // namespace
