#include "golden/golden_files.hpp"

#include <filesystem>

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
  if (!text::is_valid_utf8(bytes)) return false;
  auto parsed = parse_exit_code(bytes);
  return parsed && parsed.value() == code;
}

std::string_view trim_white_space(std::string_view utf8) {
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

platform::Result<std::string> read_golden(const std::filesystem::path& path) {
  // Looked at before it is opened: a FIFO would wait for a writer for ever,
  // and a device can be read without end.
  auto kind = platform::target_kind(path);
  if (!kind) return kind.error();
  if (kind.value() != platform::PathKind::Regular && kind.value() != platform::PathKind::Missing) {
    return platform::IoError::with_message(platform::IoErrorKind::InvalidInput, "it is not a regular file");
  }
  return platform::read_file(path);
}

platform::Result<std::string> read_golden_text(const std::filesystem::path& path) {
  auto bytes = read_golden(path);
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
