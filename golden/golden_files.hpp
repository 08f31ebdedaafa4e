#pragma once
// The expected results kept in the golden directory, read anew on each call.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace golden {

// The golden directory joined with the case name and `extension` (".stdout"),
// noted as read by this run.
std::filesystem::path golden_file(std::string_view golden_case, std::string_view extension);

// <case>.exitcode: one decimal integer, white space around it allowed. Fails
// the test when the file cannot be read as UTF-8 text or does not parse.
std::int32_t golden_exit_code(std::string_view golden_case);
// <case>.stdout: the exact bytes. Fails the test when the file cannot be read.
std::string golden_stdout(std::string_view golden_case);

// Whether an exit-code file's bytes hold `code`, as golden_exit_code reads them.
bool holds_exit_code(std::string_view bytes, std::int32_t code);

// The text without Unicode White_Space at either end (the byte-order mark is
// not white space). `utf8` must be valid UTF-8.
std::string_view trim_white_space(std::string_view utf8);

}  // namespace golden
