#pragma once
// The words of a crash report, put together without allocating or locking,
// for the fault handlers of crash_report_*.cpp.

#include <cstdint>
#include <string_view>

namespace platform {

// Writes the whole report in one write when it fits:
//   \nthread '<thread>' has overflowed its stack           (empty `fault`)
//   \nthread '<thread>' received a fatal signal: <fault> (<code>)
// then "fatal error: the test run is aborted". `code` is decimal, or
// hexadecimal as 0x and eight digits with `hex`. Not reentrant: only the
// first fault of a process may report.
void write_crash_report(std::string_view thread, std::string_view fault, std::uint32_t code, bool hex) noexcept;

}  // namespace platform
