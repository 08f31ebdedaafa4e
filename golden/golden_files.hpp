#pragma once
// The expected results kept in the golden directory, read anew on each call.
// Reading gives values and errors; the suite's own steps turn an error into
// a failed test.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "platform/errors/io_error.hpp"
#include "text/parse_int.hpp"

namespace golden {

// How much of a golden file is read. One that could match what it is held
// against, or small enough to show whole in a failure, is read whole; of a
// larger one only enough to tell, and reading it fails with FileTooLarge
// "it holds <size> bytes, <past>".
struct GoldenLimit {
  std::size_t whole_up_to = 0;  // read whole up to this size, whatever it holds
  // Beyond that, for a golden compared line by line with wildcards: read on
  // while its weight (GoldenWeight) is at most this.
  std::optional<std::size_t> weight_up_to;
  std::string past;  // why a larger one cannot match
};

// An exit-code file holds a decimal i32 (a sign and at most ten digits)
// with white space around it, and bless writes the number and a line feed:
// 4 KiB leaves room for any padding written by hand.
inline constexpr std::size_t kExitCodeGoldenBytes = 4096;
// A golden up to this size is read whole whatever it is held against, so
// that its failure shows it as it always has: only a larger one, which no
// output it is held against could match, is cut short.
inline constexpr std::size_t kGoldenShownWhole = std::size_t{16} << 20;

GoldenLimit exit_code_limit();
// For a comparison byte for byte with `actual_size` bytes of output.
GoldenLimit output_limit(std::size_t actual_size);
// For a comparison line by line, with wildcards (output_match.hpp), with
// `actual`, a carriage return before a line feed dropped from the golden.
GoldenLimit text_output_limit(std::string_view actual);
// Whether reading failed because the golden was past its limit.
bool past_limit(const platform::IoError& error);

// The file's exact bytes, within `limit`; what is not a regular file (or a
// link to one) is refused unread.
platform::Result<std::string> read_golden(const std::filesystem::path& path, const GoldenLimit& limit);
// The same for a file that must hold UTF-8 text.
platform::Result<std::string> read_golden_text(const std::filesystem::path& path, const GoldenLimit& limit);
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
