#include "text/line_diff.hpp"

#include <dtl/dtl.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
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

// The lines both share at the start and at the end are common without a
// search; only what lies between is searched.
std::vector<Op> edit_script(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b) {
  std::size_t prefix = 0;
  while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
         a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix]) {
    ++suffix;
  }
  std::span<const std::string_view> all_a(a), all_b(b);
  std::vector<Op> ops(prefix, Op::Common);
  std::vector<Op> middle = middle_script(all_a.subspan(prefix, a.size() - prefix - suffix),
                                         all_b.subspan(prefix, b.size() - prefix - suffix));
  ops.insert(ops.end(), middle.begin(), middle.end());
  ops.insert(ops.end(), suffix, Op::Common);
  return ops;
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

std::string unified_diff(std::string_view before, std::string_view after, std::string_view before_name,
                         std::string_view after_name) {
  if (before == after) return {};
  const std::vector<std::string_view> a = split_lines(before);
  const std::vector<std::string_view> b = split_lines(after);
  const std::vector<Op> ops = edit_script(a, b);

  std::string out = "--- " + escaped_line(before_name) + "\n+++ " + escaped_line(after_name) + "\n";
  std::size_t ai = 0, bi = 0;  // lines of a and b before ops[k]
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
    append_range(out, '-', ai, a_count);
    out += ' ';
    append_range(out, '+', bi, b_count);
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
