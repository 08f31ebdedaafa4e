#pragma once
// What ends a failing body, and where a check stood.

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

namespace runner {

struct SourceLocation {
  std::string_view file;  // relative to the project root
  std::uint32_t line = 0;
  std::uint32_t column = 0;

  static constexpr SourceLocation current(std::source_location l = std::source_location::current()) {
    return {l.file_name(), l.line(), l.column()};
  }
};

// Thrown by a failed check after its abort report was written. Deliberately
// not a std::exception: only the runner's failure guard catches it.
struct TestFailure {
  std::string message;
  SourceLocation location;
};

}  // namespace runner
