#pragma once
// What ends a failing body, and where a check stood.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#if !__has_builtin(__builtin_COLUMN)
#include <source_location>
#endif

namespace runner {

struct SourceLocation {
  std::string_view file;  // relative to the project root
  std::uint32_t line = 0;
  std::uint32_t column = 0;

  // The caller's position. GCC reports the column of the call's opening
  // parenthesis, clang that of the called name. clang 14 has no
  // std::source_location, but its builtins give the same facts.
#if __has_builtin(__builtin_COLUMN)
  static constexpr SourceLocation current(const char* file = __builtin_FILE(), std::uint32_t line = __builtin_LINE(),
                                          std::uint32_t column = __builtin_COLUMN()) {
    return {file, line, column};
  }
#else
  static constexpr SourceLocation current(std::source_location l = std::source_location::current()) {
    return {l.file_name(), l.line(), l.column()};
  }
#endif
};

// Bytes of a test's captured output.
struct CapturedSpan {
  std::size_t offset = 0;
  std::size_t length = 0;
};

// Thrown by a failed check after its abort report was written. Deliberately
// not a std::exception: only the runner's failure guard catches it.
struct TestFailure {
  std::string message;  // empty when it is kept in the captured output only
  SourceLocation location;
  // Where the message stands in the test's captured output, when it was made
  // there in place (a MadeMessage) and is kept nowhere else.
  std::optional<CapturedSpan> message_in_capture;
};

}  // namespace runner
