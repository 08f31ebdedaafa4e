#include "text/diff_marks.hpp"

#include <algorithm>
#include <string>

#include "text/utf8.hpp"

namespace text {
namespace {

struct Line {
  std::size_t offset;     // of the text after the sign
  std::string_view text;  // without the sign and the line feed
};

// Lengths of the units of an escaped line: an escape ("\\", "\t", "\r",
// "\0", "\u{1b}", "\xff") or one character.
std::vector<std::size_t> units(std::string_view line) {
  std::vector<std::size_t> out;
  while (!line.empty()) {
    std::size_t length = decode_step(line).length;
    if (line[0] == '\\' && line.size() > 1) {
      if (line[1] == 'u') {
        length = std::min(line.size(), line.find('}') + 1);
      } else if (line[1] == 'x') {
        length = std::min<std::size_t>(line.size(), 4);
      } else {
        length = 2;
      }
    }
    out.push_back(length);
    line.remove_prefix(length);
  }
  return out;
}

// The trailing blanks of a line, as a length in bytes.
std::size_t trailing_blanks(std::string_view line) {
  const std::size_t kept = line.find_last_not_of(' ');
  return kept == std::string_view::npos ? line.size() : line.size() - kept - 1;
}

// Marks [from, to) of the line, when not empty, and its trailing blanks;
// the two become one stretch where they meet.
void mark(std::vector<DiffMark>& marks, const Line& line, std::size_t from, std::size_t to, bool added) {
  const std::size_t size = line.text.size();
  const std::size_t blanks_from = size - trailing_blanks(line.text);
  if (blanks_from < size) {
    if (from < to && to >= blanks_from) {
      from = std::min(from, blanks_from);
    } else {
      if (from < to) marks.push_back({line.offset + from, to - from, added});
      from = blanks_from;
    }
    to = size;
  }
  if (from < to) marks.push_back({line.offset + from, to - from, added});
}

// The changed middle of a removed line and of the added line it pairs with.
void mark_pair(std::vector<DiffMark>& marks, const Line& removed, const Line& added) {
  const std::vector<std::size_t> a = units(removed.text);
  const std::vector<std::size_t> b = units(added.text);
  std::size_t prefix = 0, prefix_bytes = 0;
  while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix] &&
         removed.text.substr(prefix_bytes, a[prefix]) == added.text.substr(prefix_bytes, b[prefix])) {
    prefix_bytes += a[prefix++];
  }
  std::size_t suffix = 0, suffix_bytes = 0;
  while (suffix < a.size() - prefix && suffix < b.size() - prefix) {
    const std::size_t la = a[a.size() - 1 - suffix], lb = b[b.size() - 1 - suffix];
    if (la != lb || removed.text.substr(removed.text.size() - suffix_bytes - la, la) !=
                        added.text.substr(added.text.size() - suffix_bytes - lb, lb)) {
      break;
    }
    suffix_bytes += la;
    ++suffix;
  }
  mark(marks, removed, prefix_bytes, removed.text.size() - suffix_bytes, false);
  mark(marks, added, prefix_bytes, added.text.size() - suffix_bytes, true);
}

}  // namespace

std::vector<DiffMark> diff_marks(std::string_view diff) {
  std::vector<DiffMark> marks;
  std::vector<Line> removed, added;
  // A run of removed lines and the added lines after it.
  auto flush = [&] {
    const std::size_t pairs = std::min(removed.size(), added.size());
    for (std::size_t i = 0; i < pairs; ++i) mark_pair(marks, removed[i], added[i]);
    for (std::size_t i = pairs; i < removed.size(); ++i) mark(marks, removed[i], 0, 0, false);
    for (std::size_t i = pairs; i < added.size(); ++i) mark(marks, added[i], 0, 0, true);
    removed.clear();
    added.clear();
  };
  std::size_t offset = 0;
  for (std::size_t number = 0; offset < diff.size(); ++number) {
    std::size_t end = diff.find('\n', offset);
    if (end == std::string_view::npos) end = diff.size();
    const std::string_view line = diff.substr(offset, end - offset);
    // The first two lines name the two sides.
    const char sign = number < 2 || line.empty() ? ' ' : line[0];
    if (sign == '-' || sign == '+') {
      if (sign == '-' && !added.empty()) flush();
      (sign == '-' ? removed : added).push_back({offset + 1, line.substr(1)});
    } else if (sign != '\\') {
      flush();
    }
    offset = end + 1;
  }
  flush();
  std::sort(marks.begin(), marks.end(), [](const DiffMark& x, const DiffMark& y) { return x.offset < y.offset; });
  return marks;
}

}  // namespace text
