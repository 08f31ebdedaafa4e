#include "golden/output_match.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace golden {
namespace {

constexpr std::string_view kAnyText = "[..]";
constexpr std::string_view kAnyLines = "...";

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

bool has_wildcard(std::string_view line) { return line.find(kAnyText) != std::string_view::npos; }

// One line against one golden line: the pieces between its "[..]" must
// stand in order, the first at the start and the last at the end. Taking
// each middle piece where it first occurs is enough, since "[..]" takes
// anything in between.
bool line_matches(std::string_view pattern, std::string_view line) {
  std::size_t cut = pattern.find(kAnyText);
  if (cut == std::string_view::npos) return pattern == line;
  const std::string_view first = pattern.substr(0, cut);
  if (!line.starts_with(first)) return false;
  std::size_t at = first.size();
  pattern.remove_prefix(cut + kAnyText.size());
  while ((cut = pattern.find(kAnyText)) != std::string_view::npos) {
    const std::string_view piece = pattern.substr(0, cut);
    const std::size_t found = line.find(piece, at);
    if (found == std::string_view::npos) return false;
    at = found + piece.size();
    pattern.remove_prefix(cut + kAnyText.size());
  }
  return line.size() >= at + pattern.size() && line.ends_with(pattern);
}

using Lines = std::vector<std::string_view>;

// Whether the golden lines [from, to) match the actual lines starting at `at`.
bool run_matches(const Lines& golden, std::size_t from, std::size_t to, const Lines& actual, std::size_t at) {
  if (at + (to - from) > actual.size()) return false;
  for (std::size_t i = from; i < to; ++i) {
    if (!line_matches(golden[i], actual[at + i - from])) return false;
  }
  return true;
}

}  // namespace

// The golden lines between two "..." lines must stand in order, the first
// run at the start and the last at the end; as within a line, taking each
// middle run where it first matches is enough.
bool matches_golden(std::string_view golden_text, std::string_view actual_text) {
  const Lines golden = lines_of(golden_text);
  const Lines actual = lines_of(actual_text);
  std::vector<std::size_t> stars;
  for (std::size_t i = 0; i < golden.size(); ++i) {
    if (golden[i] == kAnyLines) stars.push_back(i);
  }
  if (stars.empty()) return golden.size() == actual.size() && run_matches(golden, 0, golden.size(), actual, 0);
  if (!run_matches(golden, 0, stars.front(), actual, 0)) return false;
  std::size_t at = stars.front();
  for (std::size_t s = 0; s + 1 < stars.size(); ++s) {
    const std::size_t from = stars[s] + 1, to = stars[s + 1];
    while (at + (to - from) <= actual.size() && !run_matches(golden, from, to, actual, at)) ++at;
    if (at + (to - from) > actual.size()) return false;
    at += to - from;
  }
  const std::size_t tail = golden.size() - stars.back() - 1;
  return actual.size() >= at + tail && run_matches(golden, stars.back() + 1, golden.size(), actual, actual.size() - tail);
}

// A pairing of golden lines with actual lines, found backwards over a table
// of best scores: a golden line pairs with an actual line it matches (2), a
// "..." takes any run of actual lines and counts once (2), a golden line
// that matches nothing may pair with an actual line that takes its place
// (1: a changed line, so that a "..." before it does not swallow its
// replacement), and what pairs with nothing is left out (a golden line) or
// written as it is (an actual line).
std::string keep_wildcards(std::string_view golden_text, std::string_view actual_text) {
  // The alignment below scores pairings, and among equal scores it may pair
  // an empty golden line with another line; a golden that matches as it
  // stands is written back as it stands.
  if (matches_golden(golden_text, actual_text)) return std::string(golden_text);
  const Lines golden = lines_of(golden_text);
  const Lines actual = lines_of(actual_text);
  const std::size_t g = golden.size(), a = actual.size();
  if ((g + 1) * (a + 1) > kMaxPairedCells) return std::string(actual_text);
  const std::size_t width = a + 1;
  // best[i * width + j]: the best score of golden[i..] against actual[j..].
  std::vector<std::uint32_t> best((g + 1) * width, 0);
  auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return best[i * width + j]; };
  std::vector<char> paired((g + 1) * width, 0);  // whether golden[i] matches actual[j]
  auto matched = [&](std::size_t i, std::size_t j) { return paired[i * width + j] != 0; };
  for (std::size_t i = g; i-- > 0;) {
    const bool star = golden[i] == kAnyLines;
    for (std::size_t j = a + 1; j-- > 0;) {
      std::uint32_t score = at(i + 1, j) + (star ? 2 : 0);  // the golden line left out, or "..." ends here
      if (j < a) {
        score = std::max(score, at(i, j + 1));  // an actual line written, or taken by "..."
        if (!star) {
          paired[i * width + j] = line_matches(golden[i], actual[j]) ? 1 : 0;
          score = std::max(score, at(i + 1, j + 1) + (matched(i, j) ? 2 : 1));
        }
      }
      at(i, j) = score;
    }
  }
  std::string out;
  out.reserve(actual_text.size());
  bool first = true;
  auto emit = [&](std::string_view line) {
    if (!first) out += '\n';
    out.append(line);
    first = false;
  };
  std::size_t i = 0, j = 0;
  while (i < g || j < a) {
    if (i == g) {
      emit(actual[j++]);
      continue;
    }
    const bool star = golden[i] == kAnyLines;
    if (j < a && !star && at(i, j) == at(i + 1, j + 1) + (matched(i, j) ? 2 : 1)) {
      emit(matched(i, j) && has_wildcard(golden[i]) ? golden[i] : actual[j]);
      ++i, ++j;
    } else if (star && j < a && at(i, j) == at(i, j + 1)) {
      ++j;  // taken by "..."
    } else if (star && at(i, j) == at(i + 1, j) + 2) {
      emit(kAnyLines);
      ++i;
    } else if (j < a && at(i, j) == at(i, j + 1)) {
      emit(actual[j++]);
    } else {
      ++i;  // a golden line that pairs with nothing
    }
  }
  return out;
}

std::size_t GoldenWeight::weigh(std::string_view golden) {
  for (;;) {
    const std::size_t end = std::min(golden.find('\n', scanned_), golden.size());
    const std::string_view line = golden.substr(line_start_, end - line_start_);
    std::size_t at = scanned_ - line_start_, counted_to = at;
    for (; (at = line.find(kAnyText, at)) != std::string_view::npos; counted_to = at += kAnyText.size()) ++wildcards_;
    if (end == golden.size()) {
      // More may follow: a "[..]" whose first three bytes end the line so
      // far, a carriage return before a line feed, or a short start that
      // grows into "...".
      scanned_ = line_start_ + std::max(counted_to, line.size() < 3 ? 0 : line.size() - 3);
      const std::size_t text = line.size() - kAnyText.size() * wildcards_;
      return lines_ + (line.size() > 4 ? (text > 4 ? text - 4 : 0) + 1 : 0);
    }
    std::string_view whole = line;
    if (whole.ends_with('\r')) whole.remove_suffix(1);
    if (whole != kAnyLines) lines_ += whole.size() - kAnyText.size() * wildcards_ + 1;
    line_start_ = scanned_ = end + 1;
    wildcards_ = 0;
  }
}

}  // namespace golden
