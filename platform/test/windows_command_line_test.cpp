#include "platform/process/detail/windows_command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The Microsoft C runtime's rules: blanks and tabs split unless quoted;
// 2n backslashes before a quote give n and the quote delimits, 2n+1 give n
// and a literal quote; other backslashes are literal.
TEST(WindowsCommandLine, QuotesWhatTheRuntimeWouldSplitOrEat) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "prog"},
      {{"plain", "a\\b"}, R"(prog plain a\b)"},
      {{""}, R"(prog "")"},
      {{"two words", "tab\there"}, "prog \"two words\" \"tab\there\""},
      {{"\""}, R"(prog "\"")"},
      {{"a\\\"b"}, R"(prog "a\\\"b")"},
      {{"end\\"}, R"(prog end\)"},
      {{"sp ace\\"}, R"(prog "sp ace\\")"},
      {{"sp ace\\\\"}, R"(prog "sp ace\\\\")"},
      {{"\\\\server\\share x"}, R"(prog "\\server\share x")"},
  };
  for (const auto& [args, line] : cases) EXPECT_EQ(platform::windows_command_line("prog", args), line) << line;
}

TEST(WindowsCommandLine, ProgramIsQuotedOnlyWhenItHoldsBlanks) {
  EXPECT_EQ(platform::windows_command_line("C:\\a b\\jux.exe", std::vector<std::string>{"x"}),
            R"("C:\a b\jux.exe" x)");
  EXPECT_EQ(platform::windows_command_line("C:/w/jux.exe", std::vector<std::string>{}), "C:/w/jux.exe");
}

}  // namespace
