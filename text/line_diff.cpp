#include "text/line_diff.hpp"

#include <dtl/dtl.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <span>
#include <vector>

#include "text/utf8.hpp"

namespace text {
namespace {

constexpr std::size_t kContext = 3;

enum class Op : signed char { Delete = -1, Common = 0, Add = 1 };

// Each line keeps its line feed, so a missing final one is a difference.
std::vector<std::string_view> split_lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    std::size_t length = end == std::string_view::npos ? bytes.size() : end + 1;
    lines.push_back(bytes.substr(0, length));
    bytes.remove_prefix(length);
  }
  return lines;
}

// Line comparisons the shortest-script search may make before it gives up.
// Outputs that differ in a few places take about one per line; the search's
// time grows with size times difference, so large and very different
// outputs would take minutes. The fixed part is a few tenths of a second.
std::uint64_t comparison_budget(std::size_t lines) { return 4'000'000 + 4 * static_cast<std::uint64_t>(lines); }

// Counts the comparisons. Once the budget is spent it calls every pair
// equal, which lets the search run straight to its end; the caller then
// throws that result away. (Leaving the search by an exception would leak
// the library's own buffer.)
class CountingCompare : public dtl::Compare<std::string_view> {
 public:
  CountingCompare(std::uint64_t* count, std::uint64_t budget) : count_(count), budget_(budget) {}
  bool impl(const std::string_view& a, const std::string_view& b) const override {
    if (*count_ >= budget_) return true;
    ++*count_;
    return a == b;
  }

 private:
  std::uint64_t* count_;
  std::uint64_t budget_;
};

// The edit script of two sequences that share neither first nor last line:
// the shortest one, deletions before additions within each change; or, when
// that is too costly to find, all of `a` deleted and all of `b` added.
std::vector<Op> middle_script(std::span<const std::string_view> a, std::span<const std::string_view> b) {
  std::vector<Op> ops;
  if (!a.empty() && !b.empty()) {
    std::uint64_t comparisons = 0;
    const std::uint64_t budget = comparison_budget(a.size() + b.size());
    dtl::Diff<std::string_view, std::vector<std::string_view>, CountingCompare> diff(
        {a.begin(), a.end()}, {b.begin(), b.end()}, /*deletesFirst=*/true, CountingCompare(&comparisons, budget));
    diff.compose();
    if (comparisons < budget) {
      const auto ses = diff.getSes().getSequence();
      ops.reserve(ses.size());
      for (const auto& [line, info] : ses) ops.push_back(static_cast<Op>(info.type));
      return ops;
    }
  }
  ops.assign(a.size(), Op::Delete);
  ops.insert(ops.end(), b.size(), Op::Add);
  return ops;
}

// Lines that both sides share, counted from the start or from the end.
struct Common {
  std::size_t bytes = 0;
  std::size_t lines = 0;
};

// The line of `bytes` that starts at `from`, with its line feed.
std::string_view line_at(std::string_view bytes, std::size_t from) {
  const std::size_t end = bytes.find('\n', from);
  return bytes.substr(from, end == std::string_view::npos ? std::string_view::npos : end + 1 - from);
}

// The last line of `bytes` (not empty), with its line feed.
std::string_view last_line(std::string_view bytes) {
  const std::size_t feed = bytes.size() < 2 ? std::string_view::npos : bytes.rfind('\n', bytes.size() - 2);
  return bytes.substr(feed == std::string_view::npos ? 0 : feed + 1);
}

Common common_start(std::string_view a, std::string_view b) {
  Common common;
  while (common.bytes < a.size()) {
    const std::string_view line = line_at(a, common.bytes);
    if (line != line_at(b, common.bytes)) break;
    common.bytes += line.size();
    ++common.lines;
  }
  return common;
}

Common common_end(std::string_view a, std::string_view b) {
  Common common;
  while (common.bytes < a.size() && common.bytes < b.size()) {
    const std::string_view line = last_line(a.substr(0, a.size() - common.bytes));
    if (line != last_line(b.substr(0, b.size() - common.bytes))) break;
    common.bytes += line.size();
    ++common.lines;
  }
  return common;
}

// Up to `count` whole lines at the end of `bytes`, first to last.
std::vector<std::string_view> last_lines(std::string_view bytes, std::size_t count) {
  std::vector<std::string_view> lines;
  for (; lines.size() < count && !bytes.empty(); bytes.remove_suffix(lines.back().size())) {
    lines.push_back(last_line(bytes));
  }
  std::reverse(lines.begin(), lines.end());
  return lines;
}

// Up to `count` whole lines at the start of `bytes`.
std::vector<std::string_view> first_lines(std::string_view bytes, std::size_t count) {
  std::vector<std::string_view> lines;
  for (; lines.size() < count && !bytes.empty(); bytes.remove_prefix(lines.back().size())) {
    lines.push_back(line_at(bytes, 0));
  }
  return lines;
}

std::size_t count_lines(std::string_view bytes) {
  return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) +
         (!bytes.empty() && !bytes.ends_with('\n'));
}

// Past this much differing text (both sides together) the diff shows a
// summary instead of the lines: the search's memory grows with the lines
// and the diff's own size with the bytes, and a reader gains little from a
// diff of millions of lines.
constexpr std::size_t kMaxSearchedBytes = 32 << 20;
constexpr std::size_t kMaxSearchedLines = 2'000'000;

// The part of the two sides that a diff shows: the lines around the first
// and the last difference, with the context that hunks can reach, and how
// they differ. Only this part is ever split into lines.
struct Window {
  std::size_t first_line = 0;  // of both sides, counted from 0
  std::size_t context_before = 0;
  std::vector<std::string_view> a, b;
  std::vector<Op> ops;
  // Too large to search: the differing middle (between the context lines)
  // is shown as one summary line.
  bool summary = false;
  std::size_t a_middle = 0, b_middle = 0;  // lines
};

Window diff_window(std::string_view before, std::string_view after) {
  const Common start = common_start(before, after);
  const Common end = common_end(before.substr(start.bytes), after.substr(start.bytes));
  const std::string_view a_middle = before.substr(start.bytes, before.size() - start.bytes - end.bytes);
  const std::string_view b_middle = after.substr(start.bytes, after.size() - start.bytes - end.bytes);
  const std::vector<std::string_view> context_before = last_lines(before.substr(0, start.bytes), kContext);
  const std::vector<std::string_view> context_after = first_lines(before.substr(before.size() - end.bytes), kContext);

  Window window;
  window.first_line = start.lines - context_before.size();
  window.context_before = context_before.size();
  window.a_middle = count_lines(a_middle);
  window.b_middle = count_lines(b_middle);
  window.summary = a_middle.size() + b_middle.size() > kMaxSearchedBytes ||
                   window.a_middle + window.b_middle > kMaxSearchedLines;
  for (auto* side : {&window.a, &window.b}) side->assign(context_before.begin(), context_before.end());
  window.ops.assign(context_before.size(), Op::Common);
  if (!window.summary) {
    const std::vector<std::string_view> a = split_lines(a_middle);
    const std::vector<std::string_view> b = split_lines(b_middle);
    const std::vector<Op> middle = middle_script(a, b);
    window.a.insert(window.a.end(), a.begin(), a.end());
    window.b.insert(window.b.end(), b.begin(), b.end());
    window.ops.insert(window.ops.end(), middle.begin(), middle.end());
  }
  for (auto* side : {&window.a, &window.b}) side->insert(side->end(), context_after.begin(), context_after.end());
  window.ops.insert(window.ops.end(), context_after.size(), Op::Common);
  return window;
}

void append_hex_byte(std::string& out, unsigned char byte) {
  char buffer[5];
  std::snprintf(buffer, sizeof buffer, "\\x%02x", byte);
  out += buffer;
}

// "@@ -start,count" in the form diff(1) uses: no count when it is 1, and the
// line before the range as its start when it is empty.
void append_range(std::string& out, char sign, std::size_t lines_before, std::size_t count) {
  out += sign;
  out += std::to_string(count == 0 ? lines_before : lines_before + 1);
  if (count != 1) out += "," + std::to_string(count);
}

void append_line(std::string& out, char mark, std::string_view line) {
  out += mark;
  bool has_feed = line.ends_with('\n');
  if (has_feed) line.remove_suffix(1);
  out += escaped_line(line);
  out += has_feed ? "\n" : "\n\\ No newline at end of file\n";
}

// Where the change starting at `first` and the changes that follow it within
// 2 * kContext common lines end, context included.
std::size_t hunk_end(const std::vector<Op>& ops, std::size_t first) {
  std::size_t last_change = first;
  std::size_t i = first + 1;
  while (i < ops.size()) {
    if (ops[i] != Op::Common) {
      last_change = i++;
      continue;
    }
    std::size_t run_end = i;
    while (run_end < ops.size() && ops[run_end] == Op::Common) ++run_end;
    if (run_end == ops.size() || run_end - i > 2 * kContext) break;
    i = run_end;
  }
  return std::min(ops.size(), last_change + 1 + kContext);
}

}  // namespace

std::string escaped_line(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  while (!line.empty()) {
    Utf8Step step = decode_step(line);
    if (!step.valid) {
      for (std::size_t i = 0; i < step.length; ++i) append_hex_byte(out, static_cast<unsigned char>(line[i]));
    } else if (step.code_point == '\\') {
      out += "\\\\";
    } else if (step.code_point == '\t') {
      out += "\\t";
    } else if (step.code_point == '\r') {
      out += "\\r";
    } else if (step.code_point == 0) {
      out += "\\0";
    } else if (step.code_point < 0x20 || (step.code_point >= 0x7F && step.code_point <= 0x9F)) {
      char buffer[9];
      std::snprintf(buffer, sizeof buffer, "\\u{%x}", static_cast<unsigned>(step.code_point));
      out += buffer;
    } else {
      out.append(line.substr(0, step.length));
    }
    line.remove_prefix(step.length);
  }
  return out;
}

namespace {

// The differing middle of a window too large to search: one hunk with the
// context lines around a line that says how many lines differ.
void append_summary_hunk(std::string& out, const Window& w) {
  const std::size_t context = w.a.size();  // only context lines are held
  out += "@@ ";
  append_range(out, '-', w.first_line, context + w.a_middle);
  out += ' ';
  append_range(out, '+', w.first_line, context + w.b_middle);
  out += " @@\n";
  for (std::size_t i = 0; i < w.context_before; ++i) append_line(out, ' ', w.a[i]);
  auto lines = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " line" : " lines"); };
  out += "\\ " + lines(w.a_middle) + " against " + lines(w.b_middle) + ", too many to compare line by line\n";
  for (std::size_t i = w.context_before; i < context; ++i) append_line(out, ' ', w.a[i]);
}

}  // namespace

std::string unified_diff(std::string_view before, std::string_view after, std::string_view before_name,
                         std::string_view after_name) {
  if (before == after) return {};
  const Window window = diff_window(before, after);
  std::string out = "--- " + escaped_line(before_name) + "\n+++ " + escaped_line(after_name) + "\n";
  if (window.summary) {
    append_summary_hunk(out, window);
    return out;
  }
  const std::vector<std::string_view>& a = window.a;
  const std::vector<std::string_view>& b = window.b;
  const std::vector<Op>& ops = window.ops;
  std::size_t ai = 0, bi = 0;  // lines of the window's a and b before ops[k]
  std::size_t k = 0;
  while (k < ops.size()) {
    if (ops[k] == Op::Common) {
      ++ai, ++bi, ++k;
      continue;
    }
    // Up to kContext common lines before the change; the previous hunk ended
    // more than that before it.
    std::size_t start = k;
    while (start > 0 && k - start < kContext && ops[start - 1] == Op::Common) --start;
    ai -= k - start;
    bi -= k - start;
    const std::size_t end = hunk_end(ops, k);
    std::size_t a_count = 0, b_count = 0;
    for (std::size_t i = start; i < end; ++i) {
      a_count += ops[i] != Op::Add;
      b_count += ops[i] != Op::Delete;
    }
    out += "@@ ";
    append_range(out, '-', window.first_line + ai, a_count);
    out += ' ';
    append_range(out, '+', window.first_line + bi, b_count);
    out += " @@\n";
    for (std::size_t i = start; i < end; ++i) {
      switch (ops[i]) {
        case Op::Common: append_line(out, ' ', a[ai]); ++ai, ++bi; break;
        case Op::Delete: append_line(out, '-', a[ai]); ++ai; break;
        case Op::Add: append_line(out, '+', b[bi]); ++bi; break;
      }
    }
    k = end;
  }
  return out;
}

}  // namespace text
