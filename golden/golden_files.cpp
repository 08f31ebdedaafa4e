/*
 * Reads expected results from disk without letting an oversized or endless file hold up a test,
 * and judges exit-code files. A caller picks a GoldenLimit first; read_golden then looks at the
 * kind of file, reads as far as that limit allows and reports a larger one as FileTooLarge, which
 * past_limit recognises. Exit-code text passes through trim_white_space before the integer parser.
 * Nothing is kept between calls.
 */
#include "golden/golden_files.hpp"

#include <algorithm>
#include <filesystem>

#include "golden/output_match.hpp"
#include "platform/files/file_io.hpp"
#include "platform/files/path_kind.hpp"
#include "text/debug_form.hpp"
#include "text/utf8.hpp"

namespace golden {
namespace {

// Every character with the White_Space property, UTF-8 encoded.
constexpr std::string_view kWhiteSpace[] = {
    "\t", "\n", "\v", "\f", "\r", " ",
    "\u0085", "\u00A0", "\u1680",
    "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A",
    "\u2028", "\u2029", "\u202F", "\u205F", "\u3000",
};

}  // namespace

bool holds_exit_code(std::string_view bytes, std::int32_t code) {
  // trim_white_space needs valid UTF-8, so other bytes count as no match before they reach it.
  if (!text::is_valid_utf8(bytes)) return false;
  auto parsed = parse_exit_code(bytes);
  return parsed && parsed.value() == code;
}

std::string_view trim_white_space(std::string_view utf8) {
  // Repeats the table until a whole pass removes nothing, because removing one character may
  // uncover another listed earlier: with " \n7" the first pass drops the space, the second the
  // line feed, and the third ends the loop.
  auto strip = [&](auto matches, auto remove) {
    for (bool again = true; again;) {
      again = false;
      for (std::string_view space : kWhiteSpace) {
        if (matches(space)) {
          remove(space.size());
          again = true;
        }
      }
    }
  };
  strip([&](std::string_view s) { return utf8.starts_with(s); }, [&](std::size_t n) { utf8.remove_prefix(n); });
  strip([&](std::string_view s) { return utf8.ends_with(s); }, [&](std::size_t n) { utf8.remove_suffix(n); });
  return utf8;
}

GoldenLimit exit_code_limit() {
  return {kExitCodeGoldenBytes, std::nullopt,
          "more than the " + std::to_string(kExitCodeGoldenBytes) + " an exit-code file may hold"};
}

GoldenLimit output_limit(std::size_t actual_size) {
  // The larger of the two sizes, so 10 bytes of output still let a golden of up to 16 MiB be read
  // whole and shown in the failure.
  return {std::max(actual_size, kGoldenShownWhole), std::nullopt,
          "too many to match " + std::to_string(actual_size) + " bytes of output"};
}

GoldenLimit text_output_limit(std::string_view actual) {
  GoldenLimit limit = output_limit(actual.size());
  limit.weight_up_to = actual.size() + 1;
  return limit;
}

bool past_limit(const platform::IoError& error) { return error.kind() == platform::IoErrorKind::FileTooLarge; }

platform::Result<std::string> read_golden(const std::filesystem::path& path, const GoldenLimit& limit) {
  // Looked at before it is opened: a FIFO would wait for a writer for ever,
  // and a device can be read without end.
  auto kind = platform::target_kind(path);
  if (!kind) return kind.error();
  // A missing file is let through, so that the read itself gives the error for it.
  if (kind.value() != platform::PathKind::Regular && kind.value() != platform::PathKind::Missing) {
    return platform::IoError::with_message(platform::IoErrorKind::InvalidInput, "it is not a regular file");
  }
  GoldenWeight weight;
  auto read = platform::read_file_while(path, limit.whole_up_to, [&](std::uint64_t size, std::string_view bytes) {
    // Both `size` and the bytes in hand must be within the limit; once either is past it, reading
    // goes on only for a golden that has a weight limit and stays within it.
    if (size <= limit.whole_up_to && bytes.size() <= limit.whole_up_to) return true;
    return limit.weight_up_to && weight.weigh(bytes) <= *limit.weight_up_to;
  });
  if (!read) return read.error();
  if (!read.value().whole) {
    return platform::IoError::wrapped_text(platform::IoErrorKind::FileTooLarge,
                                           "it holds " + std::to_string(read.value().size) + " bytes, " + limit.past);
  }
  return std::move(read.value().bytes);
}

platform::Result<std::string> read_golden_text(const std::filesystem::path& path, const GoldenLimit& limit) {
  auto bytes = read_golden(path, limit);
  if (bytes && !text::is_valid_utf8(bytes.value())) {
    return platform::IoError::with_message(platform::IoErrorKind::InvalidData, "stream did not contain valid UTF-8");
  }
  return bytes;
}

std::string read_failure_text(const std::filesystem::path& path, const platform::IoError& error) {
  return "Failed to read " + text::display_path(path) + ": " + error.display();
}

base::Result<std::int32_t, text::ParseIntError> parse_exit_code(std::string_view text) {
  return text::parse_i32(trim_white_space(text));
}

}  // namespace golden
