#pragma once
// The expected results kept in the golden directory, read anew on each call.
// Reading gives values and errors; the suite's own steps turn an error into
// a failed test.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "platform/errors/io_error.hpp"
#include "text/parse_int.hpp"

namespace golden {

// The file's exact bytes; what is not a regular file (or a link to one) is
// refused unread.
platform::Result<std::string> read_golden(const std::filesystem::path& path);
// The same for a file that must hold UTF-8 text.
platform::Result<std::string> read_golden_text(const std::filesystem::path& path);
// "Failed to read <path>: <error>"
std::string read_failure_text(const std::filesystem::path& path, const platform::IoError& error);
// The decimal integer of an exit-code file's text, white space around it allowed.
base::Result<std::int32_t, text::ParseIntError> parse_exit_code(std::string_view text);

// Whether an exit-code file's bytes hold `code`, as parse_exit_code reads them.
bool holds_exit_code(std::string_view bytes, std::int32_t code);

// The text without Unicode White_Space at either end (the byte-order mark is
// not white space). `utf8` must be valid UTF-8.
std::string_view trim_white_space(std::string_view utf8);

}  // namespace golden
