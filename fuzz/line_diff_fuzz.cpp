// The line diff: applied to the golden text the way patch(1) applies it
// (hunks at their stated lines, context and deleted lines checked), the
// diff gives the actual text; equal texts give no diff. Its highlighted
// stretches lie in order within the text of its changed lines, on the side
// they claim. Input: two bytes that say where the golden text ends, then
// both texts.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.hpp"
#include "text/diff_marks.hpp"
#include "text/line_diff.hpp"
#include "text/utf8.hpp"

namespace {

constexpr std::string_view kNoNewline = "\\ No newline at end of file";

std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> out;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const auto length = end == text.npos ? text.size() : end + 1;
    out.emplace_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return out;
}

// The bytes of a line as the diff shows it.
std::optional<std::string> unescape(std::string_view shown) {
  std::string out;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] != '\\') {
      out += shown[i];
      continue;
    }
    if (++i == shown.size()) return std::nullopt;
    const char e = shown[i];
    if (e == '\\' || e == 't' || e == 'r' || e == '0') {
      out += e == '\\' ? '\\' : e == 't' ? '\t' : e == 'r' ? '\r' : '\0';
    } else if (e == 'x' && i + 2 < shown.size()) {
      unsigned byte = 0;
      if (std::from_chars(&shown[i + 1], &shown[i + 3], byte, 16).ptr != &shown[i + 3]) return std::nullopt;
      out += static_cast<char>(byte);
      i += 2;
    } else if (e == 'u' && i + 1 < shown.size() && shown[i + 1] == '{') {
      const auto close = shown.find('}', i);
      unsigned code = 0;
      if (close == shown.npos || std::from_chars(&shown[i + 2], &shown[close], code, 16).ptr != &shown[close])
        return std::nullopt;
      text::append_utf8(out, static_cast<char32_t>(code));
      i = close;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// "-start[,count]": the count is 1 when left out.
bool read_range(std::string_view& header, char sign, std::size_t& start, std::size_t& count) {
  if (!header.starts_with(sign)) return false;
  header.remove_prefix(1);
  auto [end, ec] = std::from_chars(header.data(), header.data() + header.size(), start);
  if (ec != std::errc()) return false;
  header.remove_prefix(end - header.data());
  count = 1;
  if (header.starts_with(',')) {
    header.remove_prefix(1);
    auto [end2, ec2] = std::from_chars(header.data(), header.data() + header.size(), count);
    if (ec2 != std::errc()) return false;
    header.remove_prefix(end2 - header.data());
  }
  return true;
}

// The golden text with the diff applied; a diff that does not apply is a finding.
std::string apply(const std::string& diff, std::string_view golden) {
  const auto before = lines_of(golden);
  auto rows = lines_of(diff);
  FUZZ_CHECK(rows.size() >= 3 && rows[0] == "--- golden\n" && rows[1] == "+++ actual\n", diff);
  std::string out;
  std::size_t used = 0;  // lines of golden consumed
  std::size_t r = 2;
  while (r < rows.size()) {
    std::string_view header = rows[r++];
    std::size_t a_start = 0, a_count = 0, b_start = 0, b_count = 0;
    FUZZ_CHECK(header.starts_with("@@ "), diff);
    header.remove_prefix(3);
    FUZZ_CHECK(read_range(header, '-', a_start, a_count) && header.starts_with(' '), diff);
    header.remove_prefix(1);
    FUZZ_CHECK(read_range(header, '+', b_start, b_count) && header == " @@\n", diff);
    // An empty range names the line before it.
    const std::size_t first = a_count == 0 ? a_start : a_start - 1;
    FUZZ_CHECK(first >= used && first <= before.size(), diff);
    for (; used < first; ++used) out += before[used];
    std::size_t a_seen = 0, b_seen = 0;
    while (r < rows.size() && !rows[r].starts_with("@@ ")) {
      std::string_view row = rows[r++];
      FUZZ_CHECK(row.ends_with('\n') && !row.empty(), diff);
      const char mark = row[0];
      auto line = unescape(row.substr(1, row.size() - 2));
      FUZZ_CHECK(line.has_value(), diff);
      if (r < rows.size() && rows[r] == std::string(kNoNewline) + "\n") ++r;
      else *line += '\n';
      if (mark == ' ' || mark == '-') {
        FUZZ_CHECK(used < before.size() && before[used] == *line, diff);
        ++used, ++a_seen;
      }
      if (mark == ' ' || mark == '+') {
        out += *line;
        ++b_seen;
      }
      FUZZ_CHECK(mark == ' ' || mark == '-' || mark == '+', diff);
    }
    FUZZ_CHECK(a_seen == a_count && b_seen == b_count, diff);
  }
  for (; used < before.size(); ++used) out += before[used];
  return out;
}

// Each mark is not empty, after the one before it, and inside one "-" or
// "+" line of a hunk (after its sign, before its line feed) of the side it names.
void check_marks(const std::string& diff) {
  std::size_t at = diff.find('\n', diff.find('\n') + 1) + 1;  // after the two headers
  for (const text::DiffMark& mark : text::diff_marks(diff)) {
    FUZZ_CHECK(mark.length > 0 && mark.offset >= at && mark.length <= diff.size() - mark.offset, diff);
    const std::size_t line = diff.rfind('\n', mark.offset - 1) + 1;
    FUZZ_CHECK(mark.offset > line && diff[line] == (mark.added ? '+' : '-'), diff);
    FUZZ_CHECK(diff.find('\n', mark.offset) >= mark.offset + mark.length, diff);
    at = mark.offset + mark.length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view both = fuzz::bytes_of(data + 2, size - 2);
  const std::size_t split = (data[0] | data[1] << 8) % (both.size() + 1);
  const std::string_view golden = both.substr(0, split);
  const std::string_view actual = both.substr(split);
  const std::string diff = text::unified_diff(golden, actual, "golden", "actual");
  if (golden == actual) return FUZZ_CHECK(diff.empty(), diff), 0;
  FUZZ_CHECK(apply(diff, golden) == actual, diff);
  check_marks(diff);
  return 0;
}
